#pragma once
#include <atomic>
#include <string>

// Fetching the files of an update list and putting them in place.

// GET of address into target (created new; no folders made, redirections not followed, connect
// time-out 5 s). libcurl's result code, 0 success; an empty reply writes nothing and counts as a
// failure (CURLE_GOT_NOTHING, 52). A failed transfer leaves no target. abort ends it early.
int update_download(const char* address, const char* target, const std::atomic<int>* abort);

// Mode 0: files replace the local ones; mode 1 (the version list): files are stored under their
// ".upd" names. With own_user_pass, the entries naming the remembered account come first.
// 0 when the walk ran, 1 when the list could not be used.
int update_apply_list(const char* list_path, const std::string& host, int mode, bool own_user_pass,
                      const std::atomic<int>* abort);
