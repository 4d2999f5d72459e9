#pragma once
// Replay files (".rpl"): text lines of the line-command grammar with a fixed header, read with the replay
// column of the line-command table; packed binary blocks may follow the packed keywords.
#include <cstddef>

constexpr const char* kReplayVersionText = "3.9-beta5";
constexpr std::size_t kReplayLineBuffer = 2048;
constexpr std::size_t kReplayMaxFileSize = 64u << 20;   // far above any real replay (256 entries)

// Writes the history and the match's header data: 0, or 1 after "Unable to open %s" (nothing half written
// stays behind: the file is written to a temporary name and renamed). A non-zero `bout_names` takes the names
// from the room's bout list.
int file_save_history(const char* path, int bout_names);

// Reads a replay into the history and the match set-up: 0, or 1 when the file cannot be opened or is corrupt.
// The whole file is checked first (block lengths, truncation, a NEWGAME line), so a bad file changes nothing.
int read_replay_file(const char* path);
// The same over bytes in memory (`name` only for the diagnostics).
int read_replay_bytes(const char* name, const unsigned char* data, std::size_t size);
// The check alone: 0 when the bytes are a readable replay; else 1 with the reason in `why` (may be null).
int check_replay_bytes(const unsigned char* data, std::size_t size, char* why, std::size_t why_size);

// The autosave name of the finished match from the players' names and results ("" when a name is unusable);
// each name is first made a bare file name, so no name can leave the autosave folder.
int autosave_replay_name(char* out, int size);
// At the end of a live match when autosaving is on: writes "autosave/<names and results>.rpl".
void autosave_replay();
