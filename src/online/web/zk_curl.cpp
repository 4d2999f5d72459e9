/*
 * Downloads an address to a temporary file and moves the result over the target once it is
 * complete. The transfer record carries the names and the open file from the download method to
 * the write callback, which creates the file when data first arrives. After a good transfer the
 * file is closed, inflated if the address calls for it, and renamed, in that order.
 */
#include "online/web/zk_curl.h"

#include <cerrno>
#include <cstring>

#include "online/web/curl_options.h"
#include "online/web/zpipe.h"
#include "shell/base/program_folder.h"
#include "shell/base/replacing_file.h"
#include "shell/base/text_helpers.h"

namespace {

constexpr long kConnectTimeoutSeconds = 10;
constexpr std::size_t kAddressSize = 4096;

// Puts the finished temporary file in place: inflated through a second temporary for ".zlib"
// addresses, else renamed. The old target is replaced by the rename, never removed first.
int put_in_place(const char* url, const TransferRecord& record)
{
    const char* from = record.temporary;
    char inflated[kTransferPathSize];
    // The address decides, not the target's name or the data, and ".zlib" may stand anywhere in
    // it.
    const bool compressed = std::strstr(url, ".zlib") != nullptr;
    if (compressed) {
        const int length = std::snprintf(inflated, sizeof inflated, "%s.inf", record.target);
        if (length >= static_cast<int>(sizeof inflated) || inflate_file(record.temporary, inflated) != 0) {
            std::fprintf(stderr, "zk_curl : rename '%s' to '%s' error %i %s\n", record.temporary, record.target, errno,
                         std::strerror(errno));
            std::remove(inflated);
            return 1;
        }
        from = inflated;
    }
    // From here the data is either the download itself or its inflated copy, and the rename is the
    // first step that changes the target.
    if (rename_into_place(from, record.target) != 0) {
        std::fprintf(stderr, "zk_curl : rename '%s' to '%s' error %i %s\n", from, record.target, errno,
                     std::strerror(errno));
        if (compressed) std::remove(inflated);
        return 1;
    }
    // After inflation the compressed download is still on disk. Failing to remove it is only
    // reported, since the target is already in place.
    if (compressed && std::remove(record.temporary) != 0)
        std::fprintf(stderr, "remove of tmp file %s failed\n", record.temporary);
    return 0;
}

}  // namespace

// libcurl wants one cleanup for each global init; the destructor supplies it. The abort flag is
// kept by pointer, so it must outlive this object.
zk_curl::zk_curl(const std::atomic<int>* abort) : abort_(abort) { curl_global_init(CURL_GLOBAL_ALL); }

zk_curl::~zk_curl() { curl_global_cleanup(); }

std::size_t zk_curl_write_callback(char* data, std::size_t size, std::size_t count, void* raw)
{
    auto* record = static_cast<TransferRecord*>(raw);
    if (record->file == nullptr) {
        make_dirs(record->temporary, 0);
        record->file = create_exclusive(record->temporary, 0644);
        if (record->file == nullptr) {
            std::fprintf(stderr, "zk_curl: cannot create %s: %s\n", record->temporary, std::strerror(errno));
            return 0;
        }
    }
    // fwrite counts items, while libcurl expects bytes, hence the multiplication; a short count
    // makes libcurl end the transfer.
    return std::fwrite(data, size, count, record->file) * size;
}

int zk_curl::download(const char* url, const char* target)
{
    char address[kAddressSize];
    if (replace_text(address, sizeof address, url, " ", "%20") != 0) {
        std::fprintf(stderr, "zk_curl: address too long '%s'\n", url);
        return 1;
    }
    // A cut temporary name could equal the target itself, which the transfer would then overwrite.
    if (std::strlen(target) > kMaxTransferTarget) {
        std::fprintf(stderr, "zk_curl: target too long for its temporary name '%s'\n", target);
        return 1;
    }
    // Zeroed, so the null file tells the callback to create it and later shows whether any data
    // came.
    TransferRecord record{};
    n_strncpyz(record.target, target, sizeof record.target);
    // The longest target, 251 characters, plus ".tmp" and the terminator fills the 256 bytes
    // exactly.
    std::snprintf(record.temporary, sizeof record.temporary, "%s.tmp", target);

    const FetchOptions options{kConnectTimeoutSeconds, true, abort_};
    const CURLcode result = curl_fetch(address, options, zk_curl_write_callback, &record);
    if (result != CURLE_OK) {
        // The file exists only if a block arrived; it is closed and removed so no partial download
        // stays behind.
        if (record.file != nullptr) {
            std::fclose(record.file);
            std::remove(record.temporary);
        }
        std::fprintf(stderr, "curl error %d '%s' '%s'\n", static_cast<int>(result), url, target);
        return static_cast<int>(result);
    }
    // An empty reply is no file: the target stays as it was.
    if (record.file == nullptr) {
        std::fprintf(stderr, "zk_curl: no data from '%s'\n", url);
        return 1;
    }
    // Buffered bytes may fail to reach the disk only now, so the result is checked before the
    // target is replaced.
    if (close_synced(record.file) != 0) {
        std::fprintf(stderr, "zk_curl: cannot finish '%s': %s\n", record.temporary, std::strerror(errno));
        std::remove(record.temporary);
        return 1;
    }
    return put_in_place(url, record);
}
