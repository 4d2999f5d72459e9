#include "online/web/download_daemon.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "online/web/auto_update.h"
#include "online/web/download_queue.h"
#include "online/web/download_targets.h"
#include "online/web/downloader.h"
#include "online/web/url_encode.h"
#include "shell/base/program_options.h"

namespace {

constexpr int kStopPolls = 6;
constexpr auto kStopPollInterval = std::chrono::milliseconds(200);

std::unique_ptr<Downloader> downloader;
WebHosts daemon_hosts;
bool run_updater = false;

bool stop_asked() { return download_running.load() == 0; }

bool queue_is_empty()
{
    download_mutex.lock();
    const bool empty = download_queue.count == 0;
    download_mutex.unlock();
    return empty;
}

void serve_file_request(const char* request)
{
    FileRequest fields;
    if (parse_file_request(request, fields) != 0) {
        std::fprintf(stderr, "download_daemon: not an address, a path and a digest: '%s'\n", request);
        return;
    }
    const int result = downloader->fetch_if_changed(fields.address, fields.path, fields.digest);
    if (stop_asked()) return;
    if (result == 0 || queue_is_empty()) customs_downloaded.store(1);
    // The flame windows wait for this flag, so it rises whether or not the fetch worked.
    if (std::strcmp(fields.path, kFlameCachePath) == 0) flames_downloaded.store(1);
}

void serve_user_request(const char* name)
{
    if (!is_safe_user_name(name)) {
        std::fprintf(stderr, "download_daemon: refused user name '%s'\n", name);
        return;
    }
    if (downloader->content_host().empty()) {
        std::fprintf(stderr, "download_daemon: no content host for the customs of '%s'\n", name);
        return;
    }
    downloader->fetch_user_customs(name);
    if (stop_asked()) return;
    char encoded[url_encoded_size(256)];
    url_encode_str(encoded, name, sizeof encoded);
    const std::string address = web_address(downloader->content_host(), "/cp/items.php") + "?username=" + encoded;
    const std::string item = std::string("custom/") + name + "/item.dat";
    // The empty digest matches no file: the item file is always fetched again.
    const int result = downloader->fetch_if_changed(address.c_str(), item.c_str(), "");
    if (stop_asked()) return;
    // Built here, not in the shared format buffers: this runs beside the main thread.
    post_download_message(("download of " + std::string(name) + " complete").c_str());
    if (result == 0) customs_downloaded.store(1);
}

void download_daemon(const char*)
{
    if (run_updater) update_start(daemon_hosts, &downloader->abort);
    char request[STRING_RING_TEXT];
    while (!stop_asked()) {
        download_mutex.lock();
        const int empty = download_queue.pop(request, sizeof request);
        // Idle: sleep until a request or a stop arrives, never spin.
        if (empty != 0 && !stop_asked()) wait_for_download_request();
        download_mutex.unlock();
        if (empty != 0 || request[0] == '\0') continue;
        if (names_web_address(request)) {
            serve_file_request(request);
        } else {
            serve_user_request(request);
        }
    }
    download_mutex.lock();
    download_running.store(-1);
    download_mutex.unlock();
}

}  // namespace

int start_download_daemon(zk_fork& thread, const WebHosts& hosts, const char* account_name)
{
    download_mutex.lock();
    download_running.store(1);
    download_mutex.unlock();
    daemon_hosts = hosts;
    run_updater = option_table[OPT_AUTOUPDATE].value != 0 && !hosts.content.empty();
    downloader = std::make_unique<Downloader>(hosts.content);
    if (thread.run(download_daemon, account_name) != 0) {
        std::fputs("start_download_daemon: the download thread did not start\n", stderr);
        downloader.reset();
        download_running.store(-1);
        return 1;
    }
    return 0;
}

void stop_download_demon(zk_fork& thread)
{
    download_mutex.lock();
    download_running.store(0);
    download_mutex.unlock();
    if (downloader) downloader->abort.store(1);
    wake_download_thread();
    // No thread to wait for (none started, or it already ended): nothing is left to leave its loop.
    if (thread.is_running() == 0) download_running.store(-1);
    int running = 0;
    for (int poll = 0; poll < kStopPolls; ++poll) {
        download_mutex.lock();
        running = download_running.load();
        download_mutex.unlock();
        if (running == -1) break;
        if (poll < kStopPolls - 1) std::this_thread::sleep_for(kStopPollInterval);
    }
    // Joins at once when the thread has ended; else waits up to ten seconds and then lets it go.
    thread.stop();
    download_mutex.lock();
    running = download_running.load();
    download_queue.clear();
    download_mutex.unlock();
    if (running == -1) {
        downloader.reset();
    } else {
        // Still inside a transfer after every wait: it keeps its downloader rather than lose it mid-use.
        std::fputs("stop_download_demon: the download thread has not ended; its downloader is kept\n", stderr);
        (void)downloader.release();
    }
}
