#pragma once

// Hands web addresses and documents to the desktop ("open"). Only "http://" and "https://"
// addresses and existing files inside the program folder are opened; the opener is started with
// an argument vector, never through a shell.

// 0 when the opener was started, 1 when the path was refused or the opener could not start, 3 for
// an absent path. Leaves full screen first.
int open_with_shell(const char* path);

// 1 when the path may be handed to the opener; resolved receives what is handed (the address, or
// the file's real path).
int shell_open_allowed(const char* path, char* resolved, unsigned long size);

// Starts argv[0] (looked up in PATH) with argv, not waiting for it; 0 when it started. The child is
// reaped at once, so no zombie is left.
int spawn_detached(const char* const* argv);

// The launcher open_with_shell calls with the checked path; tests replace it.
extern int (*shell_open_launcher)(const char* target);
