#pragma once
#include <atomic>
#include <cstddef>

#include <curl/curl.h>

// Options every transfer of the online services sets on its easy handle.

// Only http and https, for the request and for every redirection, so an address or a redirect
// can never read a local file or speak another protocol; a transfer slower than one byte a second
// for 30 seconds ends (none of these transfers has an overall time limit).
void curl_web_only(CURL* handle);

// The transfer ends with CURLE_ABORTED_BY_CALLBACK soon after *abort becomes non-zero (nothing
// when abort is null), so stopping the download thread never has to wait for a stalled host.
void curl_abort_on(CURL* handle, const std::atomic<int>* abort);

// A reply kept whole in a fixed buffer: each block replaces what the buffer held, cut to size - 1
// bytes and terminated. Answers the bytes kept, so a block longer than the buffer ends the
// transfer with a write error.
std::size_t keep_reply_block(char* reply, std::size_t size, const char* data, std::size_t bytes);

// How a file transfer runs.
struct FetchOptions {
    long connect_timeout_seconds;
    bool follow_redirections;
    const std::atomic<int>* abort;  // null: nothing but the transfer itself ends it
};

using FetchWriter = std::size_t (*)(char* data, std::size_t size, std::size_t count, void* record);

// GET of address with the headers "Pragma: no-cache" and "Cache-Control: no-cache", failing on
// HTTP error replies (22), every block handed to writer with record. CURLE_FAILED_INIT when no
// handle could be made.
CURLcode curl_fetch(const char* address, const FetchOptions& options, FetchWriter writer, void* record);
