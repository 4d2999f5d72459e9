#pragma once
#include <atomic>

// The update lists: lines "remote-path digest [flags]"; a line beginning with "<" (a web page such
// as a server's busy page) makes the whole list invalid, "#" begins a comment.

// One line that needs work.
struct UpdateEntry {
    int fields;        // 2 or 3
    char remote[256];  // the remote path as written in the list
    char local[256];   // the local path
    char digest[33];   // 32 lower-case hexadecimal digits, "0" or "1"
    int flags;         // the flags number when the line had three fields
};

// The entries, as an array of pointers that grows by 20 (it owns the entries).
struct PtrList {
    static constexpr int kGrowthStep = 20;

    PtrList();
    ~PtrList();
    PtrList(const PtrList&) = delete;
    PtrList& operator=(const PtrList&) = delete;

    // capacity + 20 (a new array, the pointers copied); false when memory runs out.
    bool grow();
    // Takes the entry (growing when full); false, with the entry freed, when it cannot grow.
    bool append(UpdateEntry* entry);
    // Frees every entry; the list is then empty.
    void free_items();

    UpdateEntry** items = nullptr;
    int count = 0;
    int capacity = 0;
};

// Once set, stays set for the rest of the run: later list reads read no line, later walks end at once.
extern std::atomic<int> update_stop_flag;

// 0 up to date, 1 different, 2 missing, 4 cannot be opened.
int update_compare(const char* path, const char* digest);

// Whether the updater may write the file: after lower-casing, a relative path of bare names (no
// "..", no hidden names, no backslash, no drive letter, no empty step) inside one of the program's
// data folders (data/mod, data/shader, data/textures, data/sounds, data/fonts). Never scripts,
// programs, settings, the login file or anything under "custom/".
bool update_path_allowed(const char* path);

// Reads the list into entries (emptied first): the lines whose files need work and may be
// touched. 0, or 1 when the list cannot be opened or is invalid (entries then empty).
int update_read_list(const char* list_path, PtrList& entries);

// The version list's naming: each local path becomes the remote path with its last 4 characters
// replaced by "." + ending when it holds a ".", else with "." + ending appended; clan tag removed,
// lower case.
void update_local_names(PtrList& entries, const char* ending);
