/*
 * Keeps the one set of endpoint values in use and finds a kind's value or message by walking
 * endpoint_keys. A reload empties the set before reading, so after a failed read or with no file
 * every value is empty and none from the earlier load survives.
 */
#include "online/endpoint_settings.h"

namespace {

EndpointSettings current{};

const EndpointKey* row_of(EndpointKind kind)
{
    for (const EndpointKey& row : endpoint_keys)
        if (row.kind == kind) return &row;
    return nullptr;
}

}  // namespace

EndpointSettings& endpoint_settings() { return current; }

// A length of 0 passes, so an unset value can still be stored; 255 passes and 256 fails, which
// keeps a byte for the terminator.
bool endpoint_value_valid(const char* value, std::size_t length)
{
    if (length >= kEndpointValueSize) return false;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        if (c <= ' ' || c >= 0x7F || c == '"') return false;
    }
    return true;
}

int load_endpoint_settings(const char* path)
{
    current = EndpointSettings{};
    return read_endpoint_settings(path, current);
}

const char* endpoint_value(const EndpointSettings& settings, EndpointKind kind)
{
    const EndpointKey* row = row_of(kind);
    return row != nullptr ? settings.*(row->field) : "";
}

const char* missing_endpoint_message(EndpointKind kind)
{
    const EndpointKey* row = row_of(kind);
    return row != nullptr ? row->missing : "No host is set in online.cfg";
}
