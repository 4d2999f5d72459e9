// The buddy list and its file.
#include "online/lobby/buddies.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include "shell/base/replacing_file.h"
#include "shell/base/text_helpers.h"

namespace {

// Made once and never destroyed, like the room list: a fetch left to end alone at exit still counts buddies.
std::mutex& buddy_lock()
{
    static std::mutex* lock = new std::mutex();
    return *lock;
}
// The reference is unguarded: callers hold buddy_lock() for as long as they use it.
std::vector<std::string>& buddies()
{
    static std::vector<std::string>* names = new std::vector<std::string>();
    return *names;
}

// A raw name keeps its case and clan tag and is only cut to 63 characters.
std::string stored_form(const char* name, bool raw)
{
    if (name == nullptr) return "";
    if (!raw) return buddy_normal_name(name);
    char copy[kBuddyNameSize];
    n_strncpyz(copy, name, sizeof copy);
    return copy;
}

// Takes no lock itself: its callers already hold buddy_lock(), and a std::mutex must not be locked
// twice by one thread.
bool present(const std::string& name)
{
    const std::vector<std::string>& list = buddies();
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

std::string buddy_normal_name(const char* name)
{
    char clan[kBuddyNameSize];
    char bare[kBuddyNameSize];
    split_clan_name_lower(name != nullptr ? name : "", sizeof bare, clan, bare);
    return bare;
}

// Adds to the names already listed. The lock spans the whole text, so another thread sees none of
// its names or all of them.
void buddy_take_text(const std::string& text)
{
    std::lock_guard<std::mutex> hold(buddy_lock());
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // The first word of the line, as long as a name may be.
        const std::size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos) continue;
        // '\r' counts as a blank here, so the "\r\n" endings that buddy_save writes do not stick
        // to the names.
        const std::size_t end = line.find_first_of(" \t\r", start);
        std::string word = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Cut before normalising, so a clan tag uses up part of the 63 characters.
        if (word.size() > kBuddyNameSize - 1) word.resize(kBuddyNameSize - 1);
        const std::string name = buddy_normal_name(word.c_str());
        if (!name.empty() && !present(name)) buddies().push_back(name);
    }
}

int buddy_init(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return errno == ENOENT ? 0 : 1;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit of `text`, not of `in`, and so is not taken for a read
    // error.
    if (in.bad()) return 1;
    buddy_take_text(text.str());
    return 0;
}

int buddy_save(const char* path)
{
    std::string text;
    {
        // Held only while the text is built, so a slow disk does not hold up a thread that is
        // counting buddies.
        std::lock_guard<std::mutex> hold(buddy_lock());
        for (const std::string& name : buddies()) text += name + "\r\n";
    }
    if (write_file_atomic(path, text) != 0) {
        std::fprintf(stderr, "buddy_save %s: %s\n", path, file_failure_text(errno));
        return 1;
    }
    return 0;
}

void buddy_deinit()
{
    std::lock_guard<std::mutex> hold(buddy_lock());
    buddies().clear();
}

int buddy_add(const char* name, bool raw, bool force)
{
    const std::string stored = stored_form(name, raw);
    if (stored.empty()) return 1;
    std::lock_guard<std::mutex> hold(buddy_lock());
    // With force a name can stand in the list more than once; an empty one is refused either way.
    if (!force && present(stored)) return 2;
    buddies().push_back(stored);
    return 0;
}

int buddy_remove(const char* name, bool raw)
{
    const std::string stored = stored_form(name, raw);
    std::lock_guard<std::mutex> hold(buddy_lock());
    std::vector<std::string>& list = buddies();
    const auto at = std::find(list.begin(), list.end(), stored);
    if (at == list.end()) return 1;
    // Removes the first match only: a name forced in twice is still there once.
    list.erase(at);
    return 0;
}

bool buddy_exists(const char* name, bool raw)
{
    // The raw flag must match the one used when adding: "Bob" added raw is not found with raw
    // false, which looks for "bob".
    const std::string stored = stored_form(name, raw);
    std::lock_guard<std::mutex> hold(buddy_lock());
    return present(stored);
}

std::vector<std::string> buddy_names()
{
    std::lock_guard<std::mutex> hold(buddy_lock());
    // The copy is made before `hold` is released, so the caller can walk it without the lock.
    return buddies();
}
