#pragma once
#include <atomic>
#include <cstddef>
#include <cstdio>

// Fetches one web address into a local file for the download thread. The reply goes to a temporary
// file beside the target and replaces the target (by rename) only once the whole transfer
// succeeded; an address naming a ".zlib" file is inflated into a second temporary file first.
class zk_curl {
public:
    // abort, when given, ends a running transfer as soon as it becomes non-zero.
    explicit zk_curl(const std::atomic<int>* abort = nullptr);
    ~zk_curl();
    zk_curl(const zk_curl&) = delete;
    zk_curl& operator=(const zk_curl&) = delete;

    // 0 success; libcurl's result code when the transfer failed (22 for an HTTP error reply, 1 for
    // a scheme other than http or https); 1 when the reply was empty, the target too long for its
    // temporary names, or the file could not be put in place. A failure never touches the target.
    int download(const char* url, const char* target);

private:
    const std::atomic<int>* abort_;
};

// The longest target: its temporary names (target + ".tmp", target + ".inf") must fit 255 characters.
inline constexpr std::size_t kTransferPathSize = 256;
inline constexpr std::size_t kMaxTransferTarget = kTransferPathSize - 1 - 4;

// One transfer, handed to the write callback.
struct TransferRecord {
    char target[kTransferPathSize];
    char temporary[kTransferPathSize];
    std::FILE* file;  // the open temporary file, null until the first data block arrives
};

// Creates the missing folders and the temporary file on the first block, then appends every block.
// Answers the bytes written; anything less (0 when the file cannot be made) aborts the transfer.
std::size_t zk_curl_write_callback(char* data, std::size_t size, std::size_t count, void* record);
