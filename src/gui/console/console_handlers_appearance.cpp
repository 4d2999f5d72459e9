// The flame cache and a player's five flames from it.
#include "gui/console/console_appearance.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "gui/chat/chat_print.h"
#include "gui/chat/msg_type.h"
#include "gui/console/console_handlers.h"
#include "match/lines/line_numbers.h"
#include "match/world/players.h"
#include "online/web/download_queue.h"
#include "particles/customs_record.h"
#include "particles/flame_cache.h"

namespace {

constexpr unsigned long ARG_BYTES = 512;
constexpr long kCacheLifeSeconds = 86400;
constexpr const char* kUsage = "Usage: /loadflame 0|1 <flameid> <flameid> <flameid> <flameid> <flameid>";
constexpr const char* kDownloading = "Downloading flames cache.. please wait";
constexpr const char* kUnable = "Unable to load data/flames.dat. Please try again later.";

// What loadflame was last given, applied again when the cache arrives.
struct LoadedFlames {
    bool remembered = false;
    int player = 0;
    int ids[CUSTOMS_FLAMES] = {};
};
LoadedFlames last_loaded;

// The cache file as it was when it was last read, so that a file changed since (a download, a hand edit) is
// read again.
struct CacheStamp {
    bool read = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed = {};
};
CacheStamp cache_stamp;

bool cache_file_exists(long* age_seconds, struct stat* out = nullptr)
{
    struct stat info;
    if (stat(FLAME_CACHE_PATH, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    *age_seconds = static_cast<long>(std::time(nullptr) - info.st_mtime);
    if (out != nullptr) *out = info;
    return true;
}

CacheStamp stamp_of(const struct stat& info) { return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim}; }

bool same_file(const CacheStamp& stamp, const struct stat& info)
{
    return stamp.read && stamp.device == info.st_dev && stamp.inode == info.st_ino && stamp.size == info.st_size &&
           stamp.changed.tv_sec == info.st_mtim.tv_sec && stamp.changed.tv_nsec == info.st_mtim.tv_nsec;
}

// A stale cache is fetched again only while the download thread runs and the request is queued: the old
// file steps aside first (so the request, which fetches a missing file, takes it) and comes back when nothing
// was queued, so a machine without a content host keeps the cache it has.
bool refresh_stale_cache()
{
    const std::string aside = std::string(FLAME_CACHE_PATH) + ".old";
    if (download_running.load() != 1 || std::rename(FLAME_CACHE_PATH, aside.c_str()) != 0) return false;
    if (queue_flame_download() == 0) {
        std::remove(aside.c_str());
        return true;
    }
    std::rename(aside.c_str(), FLAME_CACHE_PATH);
    return false;
}

// The cache is read once and kept, until the file changes.
int read_cache_once()
{
    long age = 0;
    struct stat info;
    const bool exists = cache_file_exists(&age, &info);
    if (exists && same_file(cache_stamp, info)) return 0;
    cache_stamp = CacheStamp{};
    std::string message;
    if (cache_flames(message) != 0) {
        echo_message(message.c_str(), MSGTYPE::INGAME);
        return 1;
    }
    if (exists) cache_stamp = stamp_of(info);
    return 0;
}

void apply_flame_ids(int player, const int ids[CUSTOMS_FLAMES])
{
    PlayerRecord* p = get_player(player);
    if (p == nullptr) return;
    for (int k = 0; k < CUSTOMS_FLAMES; ++k) {
        const FlameSettings* cached = ids[k] > 0 ? cached_flame(ids[k]) : nullptr;
        p->customs.flames[k] = cached != nullptr ? *cached : FlameSettings{};
    }
}

}  // namespace

int loaded_flame_count() { return cache_stamp.read ? flame_cache_count() : 0; }

int flames_to_choose_from()
{
    long age = 0;
    if (!cache_file_exists(&age) || read_cache_once() != 0) return 0;
    return flame_cache_count();
}

int cmd_load_flame(const char* text)
{
    long age = 0;
    if (cache_file_exists(&age) && age > kCacheLifeSeconds && refresh_stale_cache()) {
        echo_message(kDownloading, MSGTYPE::INGAME);
        cache_stamp = CacheStamp{};
        return 1;
    }
    int numbers[1 + CUSTOMS_FLAMES] = {};
    parse_int_list(text != nullptr ? text : "", 1 + CUSTOMS_FLAMES, numbers);
    const int player = numbers[0];
    if (player != 0 && player != 1) {
        echo_message(kUsage, MSGTYPE::INGAME);
        return 1;
    }
    last_loaded.remembered = true;
    last_loaded.player = player;
    for (int k = 0; k < CUSTOMS_FLAMES; ++k) last_loaded.ids[k] = numbers[1 + k];
    if (!cache_file_exists(&age)) {
        echo_message("Flames cache not found", MSGTYPE::INGAME);
        echo_message(queue_flame_download() == 0 ? kDownloading : kUnable, MSGTYPE::INGAME);
        cache_stamp = CacheStamp{};
        return 1;
    }
    if (read_cache_once() != 0) return 1;
    // Records are numbered 0 .. count - 1; an id of 0 or less empties its slot.
    const int count = flame_cache_count();
    for (int id : last_loaded.ids) {
        if (id >= count) {
            echo_message(kUsage, MSGTYPE::INGAME);
            echo_format(MSGTYPE::INGAME, "Flameid ranges from 1 to %i", count - 1);
            return 1;
        }
    }
    apply_flame_ids(player, last_loaded.ids);
    return 0;
}

int reapply_loaded_flames()
{
    cache_stamp = CacheStamp{};
    if (!last_loaded.remembered) return 1;
    char text[64];
    const int* ids = last_loaded.ids;
    std::snprintf(text, sizeof text, "%i %i %i %i %i %i", last_loaded.player, ids[0], ids[1], ids[2], ids[3], ids[4]);
    return cmd_load_flame(text);
}

void cmd_cacheflames(const char16_t*, const ConsoleCall&)
{
    // Read whenever asked: the cache is kept for loadflame only when it loaded.
    cache_stamp = CacheStamp{};
    std::string message;
    const int failed = cache_flames(message);
    echo_message(message.c_str(), MSGTYPE::INGAME);
    long age = 0;
    struct stat info;
    if (failed == 0 && cache_file_exists(&age, &info)) cache_stamp = stamp_of(info);
}

void cmd_loadflame(const char16_t* args, const ConsoleCall&)
{
    char text[ARG_BYTES];
    console_arg_narrow(args, text, sizeof text);
    cmd_load_flame(text);
}
