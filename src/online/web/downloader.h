#pragma once
#include <atomic>
#include <string>

#include "online/web/zk_curl.h"

// The download thread's worker: fetches files whose local copy is missing or differs from the
// digest given with them, and a user's customisation files from the content host.
class Downloader {
public:
    explicit Downloader(const std::string& content_host);

    int downloaded = 0;  // files fetched by the last list run (and by single requests)
    int skipped = 0;     // files found up to date
    // 1 asks a running transfer and a list run to stop (the download thread is being stopped).
    std::atomic<int> abort{0};

    // 0 up to date, 1 to fetch, 2 missing, 4 cannot be opened.
    int needs_download(const char* path, const char* digest);
    // 0 fetched, 1 fetch failed or refused, 2 up to date. The path must be a custom target or
    // "data/flames.dat" and the address http or https.
    int fetch_if_changed(const char* address, const char* path, const char* digest);
    // Fetches what each line of the list names ("address path digest", "#" comments); its targets
    // must be custom targets. The number of failed fetches, or -1 when the list cannot be opened.
    int fetch_list(const char* list_path);
    // 1 when the user's list could not be fetched, 0 when the run was aborted or had no failures,
    // 2 when some fetch failed or the list could not be read.
    int fetch_user_customs(const char* name);

    const std::string& content_host() const { return content_host_; }

private:
    enum class TargetRule { request, custom_only };
    int fetch(const char* address, const char* path, const char* digest, TargetRule rule, bool* fetched);

    std::string content_host_;
    std::string list_file_ = "custom.tmp";
    zk_curl transfer_;
};
