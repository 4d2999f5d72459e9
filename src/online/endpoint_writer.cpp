/*
 * Builds the whole settings text in memory, one quoted line for each endpoint_keys row, and only
 * then hands it to write_file_atomic. A refused value therefore returns before the target is
 * touched.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "online/endpoint_settings.h"
#include "shell/base/replacing_file.h"

int write_endpoint_settings(const char* path, const EndpointSettings& settings)
{
    if (path == nullptr) return 1;
    std::string text = "# Online endpoints: a host or address with an optional :port. An empty value keeps that feature off.\n";
    for (const EndpointKey& row : endpoint_keys) {
        const char* value = settings.*(row.field);
        // Bounded by the array: a value without a terminator gives 256, which endpoint_value_valid
        // refuses.
        const std::size_t length = strnlen(value, kEndpointValueSize);
        if (!endpoint_value_valid(value, length)) {
            std::fprintf(stderr, "write_endpoint_settings: the %s value cannot be stored\n", row.key);
            return 1;
        }
        text += std::string(row.key) + " \"" + std::string(value, length) + "\"\n";
    }
    if (write_file_atomic(path, text) != 0) {
        std::fprintf(stderr, "write_endpoint_settings: cannot replace %s: %s\n", path, file_failure_text(errno));
        return 1;
    }
    return 0;
}
