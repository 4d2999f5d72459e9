#pragma once

// The updater's log: the standard output until "autoupdate.log" is opened. Each line is
// "%02i-%02i-%i %02i:%02i:%02i %s\n" (local day, month, year, hour, minute, second, message),
// flushed at once; the message is written as text, never used as a format.

inline constexpr const char* kUpdateLogFile = "autoupdate.log";

// Opens "autoupdate.log" (replacing an older one): 0, or 1 with "Unable to open logfile for
// writing" on the error stream.
int update_log_open();
void update_log_close();

void update_log(const char* message);
// update_log of a message formatted from the updater's own format and values.
void update_logf(const char* format, ...) __attribute__((format(printf, 1, 2)));
