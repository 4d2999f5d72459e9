/*
 * Builds page addresses from configured hosts, with an empty string meaning the service is off.
 */
#include "online/web/web_hosts.h"

#include "online/endpoint_settings.h"

WebHosts web_hosts;

WebHosts web_hosts_from(const EndpointSettings& settings)
{
    return WebHosts{settings.login_host, settings.forum_host, settings.content_host, settings.web_site};
}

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
    // The query is added only to a real address, so callers can still test the result for empty.
    return page.empty() ? page : page + "?do=lostpw";
}
