/*
 * Turns address text into a host and a port, and a link's stored address back into text. Both
 * directions share split_net_address, so a configured default server passes the same checks as an
 * address given to Network::init.
 */
#include "online/network.h"

#include <cstdio>
#include <cstring>

#include "online/endpoint_settings.h"

int split_net_address(const char* address, char* host, std::size_t host_size, int* port, char* error,
                      std::size_t error_size)
{
    if (address == nullptr) address = "";
    const char* colon = std::strchr(address, ':');
    // Only the first colon splits, so a second one lands among the port digits and is refused.
    const std::size_t host_length = colon != nullptr ? static_cast<std::size_t>(colon - address) : std::strlen(address);
    // A host cut to fit would be some other host: refuse it.
    if (host_length == 0 || host_length >= host_size) {
        std::snprintf(error, error_size, "invalid host in %s", address);
        return 1;
    }
    int value = kDefaultGamePort;
    if (colon != nullptr) {
        const char* digits = colon + 1;
        value = 0;
        // A port the socket cannot take (none, a sign, letters, above 65535) is no port; never wrap it.
        bool valid = *digits != '\0';
        // The check after each digit keeps value small enough never to overflow: "70000" runs 7,
        // 70, 700, 7000, 70000 and stops there. Leading zeros pass, so "080" is 80.
        for (const char* p = digits; valid && *p != '\0'; ++p) {
            if (*p < '0' || *p > '9') valid = false;
            else if ((value = value * 10 + (*p - '0')) > 65535) valid = false;
        }
        if (!valid || value < 1) {
            std::snprintf(error, error_size, "invalid port in %s", address);
            return 1;
        }
    }
    // Outputs are written only after every check, so a failed call leaves the caller's host and
    // port as they were.
    std::memcpy(host, address, host_length);
    host[host_length] = '\0';
    *port = value;
    return 0;
}

int Network::address_text(char* buffer, std::size_t size) const
{
    if (buffer == nullptr || size == 0) return 1;
    buffer[0] = '\0';
    if (host[0] != '\0') {
        std::snprintf(buffer, size, "%s:%i", host, port);
        return 0;
    }
    char default_host[256];
    char ignored[512];
    int default_port = 0;
    // The parser's message is discarded; the caller sees only result 1 and the text emptied above.
    if (split_net_address(endpoint_settings().game_server, default_host, sizeof default_host, &default_port, ignored,
                          sizeof ignored) != 0) {
        return 1;
    }
    std::snprintf(buffer, size, "%s:%i", default_host, default_port);
    return 0;
}
