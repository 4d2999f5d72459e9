/*
 * Loads the endpoints, then rebuilds web_hosts from them even after a failed read.
 */
#include "online/host_settings.h"

#include "online/web/web_hosts.h"

int load_host_settings(const char* path)
{
    const int result = load_endpoint_settings(path);
    web_hosts = web_hosts_from(endpoint_settings());
    return result;
}
