#include "online/web/web_hosts.h"

WebHosts web_hosts;

std::string web_address(const std::string& host, const char* path)
{
    if (host.empty()) return {};
    const bool has_scheme = host.rfind("http://", 0) == 0 || host.rfind("https://", 0) == 0;
    std::string address = has_scheme ? host : "http://" + host;
    address += path;
    return address;
}

std::string lost_password_page()
{
    const std::string page = web_address(web_hosts.forum, "/login.php");
    return page.empty() ? page : page + "?do=lostpw";
}
