#include "online/web/download_queue.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <pthread.h>

#include "online/web/download_targets.h"
#include "online/web/web_hosts.h"
#include "shell/base/program_options.h"
#include "shell/base/text_helpers.h"

StringRing download_queue;
Mutex download_mutex;
std::atomic<int> download_running{1};
std::atomic<int> customs_downloaded{0};
std::atomic<int> flames_downloaded{0};

namespace {

constexpr long kIdleWaitNanoseconds = 200L * 1000 * 1000;

// Completion texts on their way to the chat; the oldest is dropped when the main thread falls behind.
StringRing download_messages;

// Signalled on every push and stop; waits on download_mutex's handle, timed on the monotonic clock.
// Made in place (a condition variable may not be copied) and never destroyed: a download thread
// left running at exit may still wait on it.
struct Wakeup {
    Wakeup()
    {
        pthread_condattr_t attributes;
        pthread_condattr_init(&attributes);
        pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
        pthread_cond_init(&condition, &attributes);
        pthread_condattr_destroy(&attributes);
    }
    pthread_cond_t condition;
};

pthread_cond_t* download_wakeup()
{
    static Wakeup wakeup;
    return &wakeup.condition;
}

}  // namespace

int queue_download(const char* text)
{
    if (option_table[OPT_AUTOUPDATE].value == 0) return 1;
    std::string request = text;
    const char* trimmed = text_trim(request.data());
    if (trimmed[0] == '\0') return 1;
    // A longer request would be cut into a different one: refuse it whole.
    if (std::strlen(trimmed) >= STRING_RING_TEXT) {
        std::fputs("queue_download: request too long\n", stderr);
        return 1;
    }
    download_mutex.lock();
    const int full = download_queue.push(trimmed);
    download_mutex.unlock();
    if (full != 0) {
        std::fputs("queue full\n", stderr);
        return 1;
    }
    wake_download_thread();
    return 0;
}

int queue_user_download(const char* name)
{
    char clan[STRING_RING_TEXT];
    char lower[STRING_RING_TEXT];
    if (std::strlen(name) >= sizeof lower) return 1;
    split_clan_name_lower(name, sizeof lower, clan, lower);
    // The name becomes a customisation folder and a query value: a name that is no bare name is refused here.
    if (!is_safe_user_name(lower)) return 1;
    return queue_download(lower);
}

int queue_server_download(const char* text)
{
    if (names_web_address(text)) {
        FileRequest request;
        char target[256];
        if (parse_file_request(text, request) != 0 || !is_web_address(request.address) ||
            custom_download_target(request.path, target, sizeof target) != 0) {
            std::fprintf(stderr, "queue_server_download: refused '%s'\n", text);
            return 1;
        }
    } else if (!is_safe_user_name(text)) {
        std::fprintf(stderr, "queue_server_download: refused user '%s'\n", text);
        return 1;
    }
    return queue_download(text);
}

int queue_flame_download()
{
    const std::string address = web_address(web_hosts.content, "/cp/flames.php");
    if (address.empty()) return 1;
    return queue_download((address + " " + kFlameCachePath + " 0").c_str());
}

std::vector<std::string> download_queue_entries()
{
    std::vector<std::string> entries;
    download_mutex.lock();
    for (const auto& entry : download_queue.entries)
        if (entry[0] != '\0') entries.emplace_back(entry);
    download_mutex.unlock();
    return entries;
}

int take_download_message(char* buffer, std::size_t size)
{
    download_mutex.lock();
    const int empty = download_messages.pop(buffer, size);
    download_mutex.unlock();
    return empty;
}

int take_customs_downloaded() { return customs_downloaded.exchange(0); }
int take_flames_downloaded() { return flames_downloaded.exchange(0); }

void post_download_message(const char* text)
{
    download_mutex.lock();
    download_messages.pushOverwrite(text);
    download_mutex.unlock();
}

void wait_for_download_request()
{
    timespec until;
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_nsec += kIdleWaitNanoseconds;
    if (until.tv_nsec >= 1000000000L) {
        until.tv_nsec -= 1000000000L;
        ++until.tv_sec;
    }
    pthread_cond_timedwait(download_wakeup(), &download_mutex.handle, &until);
}

void wake_download_thread() { pthread_cond_broadcast(download_wakeup()); }
