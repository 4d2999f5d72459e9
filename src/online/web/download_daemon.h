#pragma once
#include "online/web/web_hosts.h"
#include "shell/base/threads.h"

// The download thread: runs the auto-updater once (when the option autoupdate is on and a content
// host is configured), then serves download_queue until it is stopped. It touches no chat, match or
// display state: it raises customs_downloaded and flames_downloaded and posts its completion texts.

// Starts the thread on thread with its own copy of the hosts; account_name is its text (unused).
// 0, or 1 when the thread could not be started.
int start_download_daemon(zk_fork& thread, const WebHosts& hosts, const char* account_name);

// Asks the thread to stop, which also ends a transfer in progress; polls download_running up to six
// times 200 ms apart, then waits for the thread (zk_fork::stop). Requests still queued are dropped.
// A thread that still has not ended keeps its downloader (it is never freed under it).
void stop_download_demon(zk_fork& thread);
