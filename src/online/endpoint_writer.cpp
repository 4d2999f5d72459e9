#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "online/endpoint_settings.h"

namespace {

// Writes the text beside the target into a temporary file that did not exist before (so no file or link
// planted under that name is ever written through), flushes it to disk and renames it over the target.
// A failure leaves the target as it was and no temporary behind. 0, or 1.
int replace_file(const char* path, const std::string& text)
{
    std::string temporary = std::string(path) + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        std::fprintf(stderr, "write_endpoint_settings: cannot create a file beside %s: %s\n", path, std::strerror(errno));
        return 1;
    }
    bool ok = fchmod(fd, 0644) == 0;
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        ok = wrote > 0;
        if (ok) done += static_cast<std::size_t>(wrote);
    }
    ok = ok && fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path) != 0) {
        std::fprintf(stderr, "write_endpoint_settings: cannot replace %s: %s\n", path, std::strerror(errno));
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int write_endpoint_settings(const char* path, const EndpointSettings& settings)
{
    if (path == nullptr) return 1;
    std::string text = "# Online endpoints: a host or address with an optional :port. An empty value keeps that feature off.\n";
    for (const EndpointKey& row : endpoint_keys) {
        const char* value = settings.*(row.field);
        const std::size_t length = strnlen(value, kEndpointValueSize);
        if (!endpoint_value_valid(value, length)) {
            std::fprintf(stderr, "write_endpoint_settings: the %s value cannot be stored\n", row.key);
            return 1;
        }
        text += std::string(row.key) + " \"" + std::string(value, length) + "\"\n";
    }
    return replace_file(path, text);
}
