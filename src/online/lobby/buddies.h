#pragma once
// The user's buddy list, kept in "data/buddies.txt" (one name a line). The room-list worker counts buddies in
// each room while the main thread edits the list, so one lock guards every access.
//
// Names are stored normalised unless the caller says a name is raw: the clan tag in brackets removed and the
// rest in lower case, at most 63 characters; names compare exactly.
#include <string>
#include <vector>

constexpr const char* kBuddiesFile = "data/buddies.txt";
constexpr std::size_t kBuddyNameSize = 64;

// Reads the file into the list: the first word of each line, normalised, each name once. A missing file
// leaves the list as it is. 0, or 1 when the file could not be read.
int buddy_init(const char* path = kBuddiesFile);
// buddy_init of a file's text.
void buddy_take_text(const std::string& text);
// Rewrites the file with the list, each name followed by "\r\n" (an empty list gives an empty file), through
// a temporary file renamed over it. 0, or 1.
int buddy_save(const char* path = kBuddiesFile);
void buddy_deinit();
// 0 added, 2 already there (unless force), 1 for a name that is empty once normalised.
int buddy_add(const char* name, bool raw, bool force = false);
// 0 removed, 1 not there.
int buddy_remove(const char* name, bool raw);
bool buddy_exists(const char* name, bool raw);
// A copy of the names in list order (the console listing).
std::vector<std::string> buddy_names();
// The normal form of a name (clan tag removed, lower case, at most 63 characters).
std::string buddy_normal_name(const char* name);
