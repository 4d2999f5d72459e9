/*
 * Downloads the files named in an update list and puts them in place. update_apply_list reads the
 * list into entries and passes them one by one to apply_entry, which compares digests, fetches
 * into a temporary name with update_download, checks the result and renames it. The Step returned
 * decides whether the walk goes on. update_stop_flag is shared with the list reader: once it is
 * set, both end early, and nothing here clears it.
 */
#include "online/web/update_apply.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <curl/curl.h>

#include "online/web/curl_options.h"
#include "online/web/file_digest.h"
#include "online/web/login_file.h"
#include "shell/base/replacing_file.h"
#include "online/web/update_list.h"
#include "online/web/update_log.h"
#include "online/web/web_hosts.h"
#include "shell/base/program_folder.h"
#include "shell/base/text_helpers.h"

namespace {

constexpr long kConnectTimeoutSeconds = 5;
constexpr std::size_t kAddressSize = 4096;
constexpr std::size_t kPathSize = 256;

// Passed to the write callback. target must stay valid for the whole transfer, and file stays null
// until the first data arrives.
struct UpdateTransfer {
    const char* target;
    std::FILE* file;
};

std::size_t update_write_callback(char* data, std::size_t size, std::size_t count, void* raw)
{
    auto* transfer = static_cast<UpdateTransfer*>(raw);
    // Creating the file on the first block means that a reply without data leaves no file behind.
    if (transfer->file == nullptr) {
        transfer->file = create_exclusive(transfer->target, 0644);
        if (transfer->file == nullptr) {
            std::fprintf(stderr, "update_download: cannot create %s: %s\n", transfer->target, std::strerror(errno));
            // libcurl takes any count other than the one it handed over as a write error and ends
            // the transfer.
            return 0;
        }
    }
    return std::fwrite(data, size, count, transfer->file) * size;
}

// How the walk goes on after an entry.
enum class Step { next, fetched, stop };

// The remote path as the address uses it: clan tag removed, lower case.
void remote_for_address(const char* remote, char (&out)[kPathSize])
{
    n_strncpyz(out, remote, sizeof out);
    strip_clan_tag(out);
    text_lower(out);
}

// The temporary name: the local path with its last 4 characters replaced by ".tmp" (or ".tmp"
// appended when that would name the local file itself). 1 when it does not fit.
int temporary_name(const char* local, char (&out)[kPathSize])
{
    // "data/mod/a.cfg" gives "data/mod/a.tmp", while "data/mod/a.tmp" would give itself and so
    // becomes "data/mod/a.tmp.tmp".
    n_strncpyz(out, local, sizeof out);
    cut_tail(out, 4);
    if (std::strlen(out) + 4 >= sizeof out) return 1;
    std::strcat(out, ".tmp");
    if (std::strcmp(out, local) == 0) {
        if (std::strlen(local) + 4 >= sizeof out) return 1;
        std::snprintf(out, sizeof out, "%s.tmp", local);
    }
    return 0;
}

Step apply_entry(const UpdateEntry& entry, const std::string& host, int fetched, const std::atomic<int>* abort)
{
    // Checked again although update_read_list has done so, because update_local_names may have
    // changed the local path since. An entry it left without a local path is skipped here too.
    if (!update_path_allowed(entry.local)) {
        update_logf("skipping %s", entry.remote);
        return Step::next;
    }
    const int state = update_compare(entry.local, entry.digest);
    if (state == kDigestUpToDate) return Step::next;
    if (state == kDigestUnreadable) {
        update_logf("The file %s cannot be opened (errno=%i).", entry.local, errno);
        return Step::stop;
    }
    char temporary[kPathSize];
    if (temporary_name(entry.local, temporary) != 0) {
        update_logf("skipping %s", entry.remote);
        return Step::next;
    }
    update_logf(state == kDigestDiffers ? "Downloading %s - Updated file" : "Downloading %s - New file", entry.local);
    // The folders must exist before the download, as update_download makes none.
    make_dirs(entry.local, 0);
    char remote[kPathSize];
    remote_for_address(entry.remote, remote);
    // The current time as the query makes the address differ between runs, so a cache that goes by
    // the full address does not answer with an old copy.
    const std::string address =
        web_address(host, "/cp/") + remote + "?" + std::to_string(static_cast<long>(std::time(nullptr)));
    const int result = update_download(address.c_str(), temporary, abort);
    // An HTTP error concerns this one file, so the walk goes on. A time-out is passed over only
    // when an earlier file has arrived, which shows that the host can be reached; as the first
    // result it stops the update, as any other failure does.
    if (result == CURLE_HTTP_RETURNED_ERROR || (result == CURLE_OPERATION_TIMEDOUT && fetched > 0)) {
        update_logf("Failed to download file: %s. Continuing.", remote);
        return Step::next;
    }
    if (result != 0) {
        update_logf("Failed to download file: %s. Aborting.", remote);
        return Step::stop;
    }
    // The digest "1" accepts whatever arrived. For other digests a mismatch removes the temporary
    // file, and the local file stays as it was.
    if (update_compare(temporary, entry.digest) != kDigestUpToDate && std::strcmp(entry.digest, "1") != 0) {
        update_logf("Wrong checksum in downloaded file: %s. Deleted.", entry.local);
        std::remove(temporary);
        return Step::next;
    }
    // The rename replaces the old file in one step; it is never deleted first.
    if (rename_into_place(temporary, entry.local) != 0) {
        update_logf("Failed to rename %s to %s. Aborting.", temporary, entry.local);
        return Step::stop;
    }
    return Step::fetched;
}

// The remembered account's name, clan tag removed, in lower case; empty without one.
std::string own_user_pattern()
{
    char name[kPathSize];
    char password[kPathSize];
    // This call also sets the logged-in flag and may rewrite an old login file in its protected
    // form.
    if (load_saved_login(name, sizeof name, password, sizeof password) != 0) return {};
    // Only the name is needed. explicit_bzero is used because a plain memset of an array that is
    // not read again may be optimised away.
    explicit_bzero(password, sizeof password);
    strip_clan_tag(name);
    text_lower(name);
    return name;
}

}  // namespace

int update_download(const char* address, const char* target, const std::atomic<int>* abort)
{
    char escaped[kAddressSize];
    // Each blank grows to three characters, so an address can outgrow the buffer. It is then
    // refused before libcurl is started.
    if (subst_text(escaped, sizeof escaped, address, " ", "%20") != 0) {
        update_logf("curl error %d '%s' '%s'", static_cast<int>(CURLE_URL_MALFORMAT), address, target);
        return CURLE_URL_MALFORMAT;
    }
    char kept_target[kPathSize];
    n_strncpyz(kept_target, target, sizeof kept_target);
    // Points to the local copy, which lasts until the file is closed and, on failure, removed.
    UpdateTransfer transfer{kept_target, nullptr};
    curl_global_init(CURL_GLOBAL_ALL);
    const FetchOptions options{kConnectTimeoutSeconds, false, abort};
    int result = curl_fetch(escaped, options, update_write_callback, &transfer);
    // A transfer can succeed without calling the callback, and then there is no file to rename.
    if (result == CURLE_OK && transfer.file == nullptr) result = CURLE_GOT_NOTHING;
    if (result != CURLE_OK) update_logf("curl error %d '%s' '%s'", result, address, kept_target);
    // The order of the tests matters: close_synced runs for each open file, also after a failed
    // transfer, and its own failure counts only when nothing failed before.
    if (transfer.file != nullptr && close_synced(transfer.file) != 0 && result == CURLE_OK) result = CURLE_WRITE_ERROR;
    // Comes after the close, so a file that could not be written out fully is removed as well.
    if (result != CURLE_OK && transfer.file != nullptr) std::remove(kept_target);
    curl_global_cleanup();
    return result;
}

int update_apply_list(const char* list_path, const std::string& host, int mode, bool own_user_pass,
                      const std::atomic<int>* abort)
{
    PtrList entries;
    if (update_read_list(list_path, entries) != 0) return 1;
    // Must come before the walk, since apply_entry compares and stores by the local name.
    if (mode == 1) update_local_names(entries, "upd");
    const std::string pattern = own_user_pass ? own_user_pattern() : std::string();
    int fetched = 0;
    // With a remembered account, a first walk takes only the entries naming it, and the second the
    // others (an entry with the digest "1" would otherwise be fetched twice).
    for (int walk = pattern.empty() ? 1 : 0; walk < 2 && update_stop_flag.load() == 0; ++walk) {
        for (int i = 0; i < entries.count; ++i) {
            // Carries the caller's abort over into the shared flag, which ends both loops.
            if (abort != nullptr && abort->load() != 0) update_stop_flag.store(1);
            if (update_stop_flag.load() != 0) break;
            const UpdateEntry& entry = *entries.items[i];
            if (!pattern.empty()) {
                char remote[kPathSize];
                remote_for_address(entry.remote, remote);
                // A plain substring test on the whole path: the name "bob" also matches
                // "data/mod/bobby.cfg".
                const bool own = std::strstr(remote, pattern.c_str()) != nullptr;
                // Walk 0 skips the entries without the name and walk 1 those with it, so an entry
                // is tried in just one of them. Without a pattern, walk 1 runs alone and takes
                // them all.
                if (own != (walk == 0)) continue;
            }
            const Step step = apply_entry(entry, host, fetched, abort);
            if (step == Step::stop) update_stop_flag.store(1);
            if (step == Step::fetched) ++fetched;
        }
    }
    entries.free_items();
    update_logf(update_stop_flag.load() != 0 ? "Update terminated - %i new files downloaded."
                                             : "Update done - %i new files downloaded.",
                fetched);
    return 0;
}
