/*
 * Downloads files through one transfer object, after checking where each may be written. Single
 * requests and list lines both end in fetch, which checks target and address, compares the digest
 * and only then transfers. fetch_user_customs first downloads a user's list into list_file_, then
 * has fetch_list work through it. The abort flag is shared with the transfer and also looked at
 * between list lines.
 */
#include "online/web/downloader.h"

#include <cstdio>
#include <cstring>

#include "online/web/download_targets.h"
#include "online/web/file_digest.h"
#include "online/web/list_lines.h"
#include "online/web/url_encode.h"
#include "online/web/web_hosts.h"

namespace {

constexpr std::size_t kFieldSize = 256;

}  // namespace

// Members are built in declaration order, so abort exists before transfer_ receives its address.
Downloader::Downloader(const std::string& content_host) : content_host_(content_host), transfer_(&abort) {}

int Downloader::needs_download(const char* path, const char* digest) { return compare_file_digest(path, digest); }

// One checked fetch. Result as fetch_if_changed; *fetched tells whether a file arrived.
int Downloader::fetch(const char* address, const char* path, const char* digest, TargetRule rule, bool* fetched)
{
    *fetched = false;
    char target[kTransferPathSize];
    const int refused = rule == TargetRule::request ? request_download_target(path, target, sizeof target)
                                                    : custom_download_target(path, target, sizeof target);
    if (refused != 0) {
        std::fprintf(stderr, "Downloader::fetch: refused target '%s'\n", path);
        return 1;
    }
    if (!is_web_address(address)) {
        std::fprintf(stderr, "Downloader::fetch: refused address '%s'\n", address);
        return 1;
    }
    // Checks the approved lower-case target rather than the path as given, so the file compared is
    // the one the download is aimed at. A differing, missing or unreadable file goes on to the
    // transfer.
    if (needs_download(target, digest) == kDigestUpToDate) {
        ++skipped;
        return 2;
    }
    if (transfer_.download(address, target) != 0) return 1;
    ++downloaded;
    *fetched = true;
    return 0;
}

int Downloader::fetch_if_changed(const char* address, const char* path, const char* digest)
{
    bool fetched;
    return fetch(address, path, digest, TargetRule::request, &fetched);
}

int Downloader::fetch_list(const char* list_path)
{
    downloaded = 0;
    skipped = 0;
    std::FILE* list = std::fopen(list_path, "r");
    if (list == nullptr) return -1;
    int failures = 0;
    char line[kFieldSize];
    int kind;
    while ((kind = read_list_line(list, line, sizeof line)) != kListEnd) {
        // A line holds at most 255 characters; a longer one counts as a failure, and reading goes
        // on with the next.
        if (kind == kListLineTooLong) {
            std::fprintf(stderr, "Downloader::fetch_list: line too long in %s, skipped\n", list_path);
            ++failures;
            continue;
        }
        if (line[0] == '#' || line[0] == '\0') continue;
        // Tested before each entry, so a stop starts no further transfer; the failures counted so
        // far are still returned.
        if (abort.load() != 0) break;
        FileRequest request;
        if (parse_file_request(line, request) != 0) {
            std::fprintf(stderr, "Downloader::fetch_list: not an address, a path and a digest: '%s'\n", line);
            ++failures;
            continue;
        }
        bool fetched;
        // Only 1 is a failure, since 2 means up to date: entries answering 0, 2 and 1 add one.
        if (fetch(request.address, request.path, request.digest, TargetRule::custom_only, &fetched) == 1) ++failures;
    }
    std::fclose(list);
    return failures;
}

int Downloader::fetch_user_customs(const char* name)
{
    char encoded[url_encoded_size(kFieldSize)];
    url_encode_str(encoded, name, sizeof encoded);
    const std::string address = web_address(content_host_, "/cp/textures.php") + "?username=" + encoded;
    // The host test must come first: with no content host the address is unusable, and no transfer
    // is tried.
    if (content_host_.empty() || transfer_.download(address.c_str(), list_file_.c_str()) != 0) return 1;
    if (abort.load() != 0) return 0;
    return fetch_list(list_file_.c_str()) == 0 ? 0 : 2;
}
