#pragma once
#include <cstddef>
#include <string>
#include <vector>

// The program works with paths relative to its own folder, which it makes the working folder at start.

// The absolute folder the program runs in, once enter_program_folder succeeded; empty before.
extern std::string program_folder;

// The path of the running program file (/proc/self/exe): 0 and out set, 1 when unknown.
int program_file_path(std::string& out);
// Changes the working folder to the folder of the program file at path: 0, or 1 after
// "Unable to split path %s" / "Unable to change to dir %s".
int enter_program_folder(const char* path);

// Creates the per-user folder when the environment names one (APPDATA); nothing otherwise.
void init_data_paths();
void free_data_paths();

// Every file name the program opens passes through here; returns it unchanged.
const char* map_path(const char* path);
// 1 when the file can be opened for reading, else 0.
int file_exists(const char* path);
// 1 when the path may be written (an existing file, or a new one in a writable folder), else 0.
int is_writable(const char* path);
// Creates the folder before every "/" at or after position from; existing folders stay.
void make_dirs(const char* path, std::size_t from);
// When path does not exist: creates every folder before its last "/".
void ensure_parent_dirs(const char* path);

// A folder listing, sorted by name, "." and ".." included. A folder that cannot be listed gives
// null from dir_list_open (and so no names).
struct DirListing {
    std::vector<std::string> names;
    std::size_t next = 0;
};
DirListing* dir_list_open(const char* folder);
// The next name, or null at the end (also for a null listing).
const char* dir_list_next(DirListing* listing);
void dir_list_close(DirListing* listing);

// Writes text to path through a temporary file renamed over it: 0, or 1 with a diagnostic.
int write_file_replacing(const char* path, const std::string& text);
