#pragma once
#include <cstddef>

// Where downloads named by game servers, customisation lists and requests may go. Nothing outside
// these forms is ever written, so no server can place scripts, programs, the console profile, the
// settings or the login file.

inline constexpr const char* kFlameCachePath = "data/flames.dat";

// "custom/<name>/<file>" where name and file are bare names (safe_bare_name leaves them unchanged)
// and the file ends in ".tga" or ".dat". The path is compared in lower case, as the game opens it.
// 0 with the lower-case path in out (size bytes), else 1.
int custom_download_target(const char* path, char* out, std::size_t size);

// A custom target, or exactly "data/flames.dat" (the flame cache request): 0 with out set, else 1.
int request_download_target(const char* path, char* out, std::size_t size);

// A file request or list line: "address path digest", separated by blanks or tabs.
struct FileRequest {
    char address[256];
    char path[256];
    char digest[33];
};
// 0 when the text holds the three fields, each within its size (further fields are ignored), else 1.
int parse_file_request(const char* text, FileRequest& request);

// 1 when the address begins with "http://" or "https://" (any letter case), else 0.
int is_web_address(const char* address);

// 1 when the text holds a web address anywhere (a file request rather than a user name), else 0.
int names_web_address(const char* text);

// 1 when name is usable as a customisation folder and query value: a non-empty bare name.
int is_safe_user_name(const char* name);
