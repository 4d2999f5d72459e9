/*
 * Runs blocking libcurl transfers with one set of limits. curl_fetch makes a handle for the call,
 * has curl_web_only and curl_abort_on set their options on it, then waits in curl_easy_perform,
 * during which libcurl hands data to the writer and asks abort_progress whether to go on. The
 * handle and its header list are released before it returns.
 */
#include "online/web/curl_options.h"

#include <cstring>

namespace {

constexpr long kLowSpeedBytesPerSecond = 1;
constexpr long kLowSpeedSeconds = 30;
constexpr long kMaxRedirections = 10;

// libcurl calls this throughout a transfer, even while no data arrives, and gives up on a non-zero
// answer.
int abort_progress(void* client, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* abort = static_cast<const std::atomic<int>*>(client);
    return abort->load() != 0 ? 1 : 0;
}

}  // namespace

void curl_web_only(CURL* handle)
{
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerSecond);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
    // No signals from the resolver: the transfers run on the download thread as well.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
}

void curl_abort_on(CURL* handle, const std::atomic<int>* abort)
{
    if (abort == nullptr) return;
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, abort_progress);
    // libcurl takes a plain void pointer, hence the cast; abort_progress only reads the flag,
    // which must outlive the transfer.
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, const_cast<std::atomic<int>*>(abort));
    // Progress callbacks are off by default; without this line abort_progress would never run.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
}

std::size_t keep_reply_block(char* reply, std::size_t size, const char* data, std::size_t bytes)
{
    // One byte is kept for the terminator: with size 8, a block of 10 bytes keeps 7. size must be
    // at least 1, or size - 1 wraps around.
    const std::size_t kept = bytes < size - 1 ? bytes : size - 1;
    std::memcpy(reply, data, kept);
    reply[kept] = '\0';
    return kept;
}

CURLcode curl_fetch(const char* address, const FetchOptions& options, FetchWriter writer, void* record)
{
    CURL* handle = curl_easy_init();
    if (handle == nullptr) return CURLE_FAILED_INIT;
    curl_slist* headers = curl_slist_append(nullptr, "Pragma: no-cache");
    if (headers != nullptr) {
        curl_slist* both = curl_slist_append(headers, "Cache-Control: no-cache");
        // A failed append leaves the old list allocated, so it is freed here and the request goes
        // out with neither header.
        if (both == nullptr) curl_slist_free_all(headers);
        headers = both;
    }
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(handle, CURLOPT_URL, address);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, options.connect_timeout_seconds);
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, writer);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, record);
    if (options.follow_redirections) {
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirections);
    }
    curl_web_only(handle);
    curl_abort_on(handle, options.abort);
    const CURLcode result = curl_easy_perform(handle);
    curl_easy_cleanup(handle);
    // libcurl does not copy the list, so it has to stay allocated until the transfer is over.
    curl_slist_free_all(headers);
    return result;
}
