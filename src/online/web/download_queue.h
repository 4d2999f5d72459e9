#pragma once
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "shell/base/string_ring.h"
#include "shell/base/threads.h"

// The download queue between the main thread and the download thread. A request is one line:
// a file request "address path digest" (any text naming an http:// or https:// address), or a
// user name whose customisation files are fetched. The digest is 32 lower-case hexadecimal
// digits, "0" (fetch only when missing) or "1" (always fetch).

extern StringRing download_queue;
// Guards download_queue, download_running and the thread's completion texts; held only around
// a push, a pop or a look, never during a transfer. The script function get_bouts takes it too.
extern Mutex download_mutex;
// 1 until a stop is asked, 0 then, -1 once the download thread has left its loop. Written under
// download_mutex.
extern std::atomic<int> download_running;
// Raised by the download thread; the frame callback reads and clears them (take_*).
extern std::atomic<int> customs_downloaded;
extern std::atomic<int> flames_downloaded;

// When the option autoupdate is on: trims the text and queues it; "queue full" on the error stream
// and the request dropped when 128 wait already. An empty text queues nothing. 0 queued, else 1.
// The start-up step (the remembered account name), the console command download (a user name) and
// the flame request use it.
int queue_download(const char* text);

// A user's customisation files: the name's clan tag is removed and the rest lower-cased, as the
// customisation folders are named (the console command download, the remembered account at start).
// A name that is then no bare name (empty, climbing, hidden, with a separator) is refused: 1.
int queue_user_download(const char* name);

// A request a game server sent (the UGC line): a file request must name an http or https address
// and a target "custom/<name>/<file>.tga|.dat"; anything else is refused here with a line on the
// error stream. 0 queued, else 1.
int queue_server_download(const char* text);

// The flame cache: the content host's "/cp/flames.php" into "data/flames.dat" when missing.
// 1 when no content host is configured or the request was not queued.
int queue_flame_download();

// The non-empty entries of the queue in slot order 0..127, read under download_mutex (get_downloads).
std::vector<std::string> download_queue_entries();

// For the main thread's frame: the oldest completion text of the download thread ("download of %s
// complete"), for chat tab 0 as a line of type 0. 0 with buffer filled, 1 when none waits.
int take_download_message(char* buffer, std::size_t size);
// Each answers the flag and clears it.
int take_customs_downloaded();
int take_flames_downloaded();

// Used by the download thread: hands a completion text to the main thread.
void post_download_message(const char* text);
// Used by the download thread: waits (under download_mutex, which the caller holds) until a request
// is queued, a stop is asked or about 200 ms passed.
void wait_for_download_request();
// Wakes the waiting download thread (after a push or a stop request).
void wake_download_thread();
