#pragma once
#include <string>

// The three web hosts of the online services and the product web site named in messages. Every
// one is empty until the user configures it, and an empty host means that service is off: the game
// never calls out on its own. A host is "name[:port]" (plain HTTP), or begins with "http://" or
// "https://"; it may carry a path prefix ("127.0.0.1:8080/test").
struct WebHosts {
    std::string login;    // "/cp/login.php": web logins
    std::string forum;    // "/gen_account.php", the full update list, the lost-password page
    std::string content;  // customisation, flame and update files
    std::string web_site; // the text shown in the registration messages
};

struct EndpointSettings;

// The settings of the running program, taken from the endpoint settings ("online.cfg", the one source of
// every host) when they are loaded, before the download thread starts (that thread works on its own copy).
extern WebHosts web_hosts;
// The web hosts an endpoint settings record names.
WebHosts web_hosts_from(const EndpointSettings& settings);

// "http://" + host + path, or host + path when the host names its scheme; empty for an empty host.
std::string web_address(const std::string& host, const char* path);

// The forum host's lost-password page ("login.php?do=lostpw"), which the Login window opens; empty
// without a forum host.
std::string lost_password_page();
