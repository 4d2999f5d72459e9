#pragma once
// Where a player's customisation lives: "custom/<folder>", the folder being the player's name with its
// clan tag removed, in lower case. A folder name becomes a path only when the project's safe-name helper
// would leave it as it is, so no name from a peer, a replay or a file can reach outside "custom".
#include <cstddef>
#include <string>

inline constexpr const char* CUSTOMS_ROOT = "custom";
constexpr std::size_t CUSTOMS_FOLDER_SIZE = 32;  // so a folder name keeps 31 characters

// The folder of a player name: the text from the first '[' to the first ']' after it removed, A..Z lower-cased,
// at most 31 characters kept; empty when the result is no bare name (it would climb, hide or hold a separator
// or a control character) or when nothing is left. The match keeps it as the player's customisation folder.
void customs_folder_name(const char* player_name, char (&out)[CUSTOMS_FOLDER_SIZE]);

// A..Z lower-cased, as every texture and customisation path is before a file is opened.
std::string lower_case_path(const char* path);

// "custom/<folder>" (lower-cased) for a folder name that is already bare; 1 with "<function> refused folder
// name" when it is not (null, empty, or anything the safe-name helper would change).
int customs_folder_path(const char* function, const char* folder, std::string& dir);
// "custom/<folder>/<file>" for a bare folder and a fixed file name; 1 as above.
int customs_file_path(const char* function, const char* folder, const char* file, std::string& path);
// customs_file_path, creating "custom" and "custom/<folder>" when they are missing, for a file about to be
// written: 0, or 1 with path empty (refused, or "<function> cannot create <folder>: <reason>").
int prepare_customs_file(const char* function, const char* folder, const char* file, std::string& path);
