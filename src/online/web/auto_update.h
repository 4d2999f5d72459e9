#pragma once
#include <atomic>
#include <string>

#include "online/web/web_hosts.h"

// The auto-updater, run once by the download thread before it serves any request, and only when
// the option autoupdate is on and a content host is configured. It fetches the version list
// (files stored as ".upd" beside their targets) and, with a forum host, the full file list (files
// replacing the local ones, the remembered account's first); every step goes to "autoupdate.log".
// A failure stops the updater, never the program.

// The whole run: the log, then update_run. abort (the download thread's stop) ends it early.
void update_start(const WebHosts& hosts, const std::atomic<int>* abort);

// content_host serves the version list and every file; full_list_address is the full list's
// address (empty: no full list).
void update_run(const std::string& content_host, const std::string& full_list_address,
                const std::atomic<int>* abort);
