// Any bytes as the endpoint settings file: the reader takes all or nothing and never leaves a value that the
// file could not have held.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "online/endpoint_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EndpointSettings settings{};
    const int result = parse_endpoint_settings(reinterpret_cast<const char*>(data), size, settings);
    for (const char* value : {settings.lobby_host, settings.game_server, settings.login_host, settings.forum_host,
                              settings.content_host}) {
        const size_t length = strnlen(value, kEndpointValueSize);
        if (length == kEndpointValueSize) std::abort();   // unterminated
        for (size_t i = 0; i < length; ++i)
            if (static_cast<unsigned char>(value[i]) <= ' ' || static_cast<unsigned char>(value[i]) >= 0x7F ||
                value[i] == '"')
                std::abort();
        if (result != 0 && length != 0) std::abort();   // a refused text takes nothing
    }
    return 0;
}
