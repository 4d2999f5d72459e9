#pragma once
#include <array>
#include <vector>

// The lists of files the browsers show: replays, scripts, mods and shader looks.

struct FileList {
    // Empties the list, then keeps each name of folder that contains part anywhere and is shorter
    // than 63 characters, in (sorted) listing order. The count, or -1 when the folder cannot be listed.
    int fill(const char* folder, const char* part);
    void clear();
    int count() const { return static_cast<int>(names.size()); }
    // The name at index, or null out of range.
    const char* name(int index) const;

    std::vector<std::array<char, 64>> names;
};

inline constexpr int kFileListCount = 6;  // lists 4 and 5 are never filled

enum FileListKind { FILE_LIST_REPLAYS = 0, FILE_LIST_SCRIPTS = 1, FILE_LIST_MODS = 2, FILE_LIST_SHADERS = 3 };

// Made by game_main at start, deleted at exit; null outside that time.
extern FileList* file_lists;
extern int replay_count, script_count, mod_count, shader_count;

void create_file_lists();
void delete_file_lists();

// Fill their list and keep the count.
int list_replays();
int list_scripts();
int list_mods();
int list_shaders();
// The list of kind 0 to 3, or null.
FileList* get_file_list(int kind);
