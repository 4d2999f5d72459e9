/*
 * Reads key and value lines into endpoint settings, all or nothing. The file is loaded whole with
 * a size cap, split into lines, and each setting is written to a staged copy that replaces the
 * caller's struct only when no line failed. The first fault ends the reading and is reported with
 * its line number; both entry points return 0 on success and 1 on failure.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "online/endpoint_settings.h"

namespace {

constexpr std::size_t kEndpointLineLimit = 1023;
constexpr std::size_t kEndpointKeyLimit = 31;

// Walks the text line by line; the first fault stops it and stays recorded.
struct EndpointReader {
    const char* data;
    std::size_t size;
    std::size_t pos = 0;
    int line = 0;
    const char* fault = nullptr;   // sticky: once set, nothing more is read

    // Returns false so a caller can record the fault and leave in one statement.
    bool fail(const char* why)
    {
        if (fault == nullptr) fault = why;
        return false;
    }
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

const EndpointKey* find_key(const char* key, std::size_t length)
{
    // The key is a slice of the line with no terminator, so its length is compared before its
    // bytes.
    for (const EndpointKey& row : endpoint_keys)
        if (std::strlen(row.key) == length && std::memcmp(row.key, key, length) == 0) return &row;
    return nullptr;
}

// One line without its line end: a comment, a blank line, or a key, blanks and a value.
bool read_setting(EndpointReader& r, const char* text, std::size_t length, EndpointSettings& staged)
{
    std::size_t i = 0;
    while (i < length && is_blank(text[i])) ++i;
    // A # starts a comment only here, at the first non-blank; after a key it belongs to the value.
    if (i == length || text[i] == '#') return true;
    const std::size_t key_start = i;
    while (i < length && !is_blank(text[i])) ++i;
    const std::size_t key_length = i - key_start;
    const EndpointKey* row = key_length <= kEndpointKeyLimit ? find_key(text + key_start, key_length) : nullptr;
    if (row == nullptr) return r.fail("unknown key");

    while (i < length && is_blank(text[i])) ++i;
    std::size_t value_start = i;
    std::size_t value_end = length;
    while (value_end > value_start && is_blank(text[value_end - 1])) --value_end;
    if (value_end > value_start && text[value_start] == '"') {
        // Without the length check a lone quote would serve as both ends, and value_end would drop
        // below value_start and wrap the unsigned length.
        if (value_end - value_start < 2 || text[value_end - 1] != '"') return r.fail("unclosed quote");
        ++value_start;
        --value_end;
    }
    const std::size_t value_length = value_end - value_start;
    // The >= keeps one byte of the field for the terminator.
    if (value_length >= kEndpointValueSize) return r.fail("value longer than 255 characters");
    if (!endpoint_value_valid(text + value_start, value_length)) return r.fail("value holds a blank, a quote or a control character");
    // The row's member pointer picks the field, so a key given twice keeps its last value.
    char* field = staged.*(row->field);
    std::memcpy(field, text + value_start, value_length);
    field[value_length] = '\0';
    return true;
}

}  // namespace

int parse_endpoint_settings(const char* data, std::size_t size, EndpointSettings& out)
{
    EndpointReader r{data != nullptr ? data : "", data != nullptr ? size : 0};
    // Starts from the caller's values, so a key the text doesn't mention keeps its old setting.
    EndpointSettings staged = out;
    if (r.size > kEndpointFileLimit) r.fail("file longer than 16384 bytes");
    while (r.fault == nullptr && r.pos < r.size) {
        ++r.line;
        const char* start = r.data + r.pos;
        const void* newline = std::memchr(start, '\n', r.size - r.pos);
        std::size_t length = newline != nullptr ? static_cast<std::size_t>(static_cast<const char*>(newline) - start)
                                                : r.size - r.pos;
        // Steps past the line feed using the full length, before a carriage return is dropped from
        // it below.
        r.pos += length + (newline != nullptr ? 1 : 0);
        if (length > 0 && start[length - 1] == '\r') --length;
        if (length > kEndpointLineLimit) {
            r.fail("line longer than 1023 characters");
        } else if (std::memchr(start, '\0', length) != nullptr) {
            r.fail("zero byte");
        } else {
            read_setting(r, start, length, staged);
        }
    }
    if (r.fault != nullptr) {
        std::fprintf(stderr, "parse_endpoint_settings: %s at line %i; no setting taken\n", r.fault, r.line);
        return 1;
    }
    out = staged;
    return 0;
}

int read_endpoint_settings(const char* path, EndpointSettings& out)
{
    std::FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (file == nullptr) {
        if (path != nullptr && errno == ENOENT) return 0;   // no file: every feature stays off
        std::fprintf(stderr, "read_endpoint_settings: cannot open %s: %s\n", path != nullptr ? path : "(null)",
                     std::strerror(errno));
        return 1;
    }
    // One byte past the limit tells a file that is too long from one that just fits.
    std::string text(kEndpointFileLimit + 1, '\0');
    const std::size_t got = std::fread(text.data(), 1, text.size(), file);
    // Asked before fclose, after which the stream may no longer be used.
    const bool read_error = std::ferror(file) != 0;
    std::fclose(file);
    if (read_error) {
        std::fprintf(stderr, "read_endpoint_settings: cannot read %s\n", path);
        return 1;
    }
    return parse_endpoint_settings(text.data(), got, out);
}
