/*
 * Runs the content update as two passes, first over the version list and then over the full file
 * list. update_start keeps the log open around the whole run, and update_run sends both passes
 * through fetch_and_apply, which saves a list to a local file and applies it in the mode of that
 * pass. A failed download is logged and ends only its own pass, so the second is still tried.
 */
#include "online/web/auto_update.h"

#include <ctime>

#include "online/web/update_apply.h"
#include "online/web/update_log.h"

namespace {

constexpr const char* kVersionList = "ver_updates.txt";
constexpr const char* kFullList = "files_updates.txt";

// Fetches one list (with the time appended, so no cache answers) and applies it.
void fetch_and_apply(const char* announcement, const std::string& list_address, const char* list_file,
                     const std::string& content_host, int mode, bool own_user_pass, const std::atomic<int>* abort)
{
    // Read once, so the logged address and the requested one carry the same time.
    const long now = static_cast<long>(std::time(nullptr));
    update_logf("%s %s?%li", announcement, list_address.c_str(), now);
    const std::string address = list_address + "?" + std::to_string(now);
    if (update_download(address.c_str(), list_file, abort) != 0) {
        update_logf("Unable to download %s .", address.c_str());
        return;
    }
    update_apply_list(list_file, content_host, mode, own_user_pass, abort);
}

}  // namespace

void update_start(const WebHosts& hosts, const std::atomic<int>* abort)
{
    if (hosts.content.empty()) return;
    if (update_log_open() != 0) return;
    update_log("Initializing ZelkUpdate");
    update_run(hosts.content, web_address(hosts.forum, "/zelkadon/allfiles.php"), abort);
    update_log_close();
}

void update_run(const std::string& content_host, const std::string& full_list_address,
                const std::atomic<int>* abort)
{
    fetch_and_apply("Fetching version updates...", web_address(content_host, "/cp/ver_updates.php"),
                    kVersionList, content_host, 1, false, abort);
    // Without a full list address the run ends after the version pass.
    if (full_list_address.empty()) return;
    fetch_and_apply("Fetching files updates froM", full_list_address, kFullList, content_host, 0, true, abort);
}
