#pragma once
// Files rewritten in one step. The new text goes to a temporary file created exclusively in the
// target's own folder (mkstemp: O_CREAT | O_EXCL, so no link or earlier file planted at the name is
// ever followed), is flushed to disk and renamed over the target. A failure leaves the old file as
// it was and no temporary behind; temporaries a killed run left are removed by later rewrites.
//
// A new file gets `mode` less the umask; a rewritten one keeps its own permissions, never wider than
// `mode`. A link at the target is replaced by the new file, never written through, unless the file is
// the user's own (kUserFile): then the link is kept and the file it names is rewritten in that file's
// folder, and a target that is not a regular file, or that its user made read-only, is refused.
//
// Every function returns 0, or 1 with errno telling why (EINVAL: the target is no regular file); the
// caller reports the failure in its own words, with file_failure_text(errno).
#include <cstdio>
#include <string>

#include <sys/types.h>

struct ReplacingFile {
    std::FILE* file = nullptr;  // open for writing while the replacement is under way
    std::string temporary;
    std::string target;         // the file the rename replaces (the named file where target was a link)
};

enum ReplaceFlags : unsigned {
    kReplaceAny = 0,
    kUserFile = 1,  // the user's own file (the settings): their links and read-only marks are respected
};

int replacing_file_open(ReplacingFile& out, const char* target, mode_t mode, unsigned flags = kReplaceAny);
// Flushes the temporary to disk, closes it and renames it over the target; on any failure (a write
// that failed before included) the temporary is removed and the target stays as it was.
int replacing_file_commit(ReplacingFile& file);
// Closes and removes the temporary; the target stays as it was.
void replacing_file_abandon(ReplacingFile& file);
// The whole text at once.
int write_file_atomic(const char* target, const std::string& text, mode_t mode = 0644, unsigned flags = kReplaceAny);

// A temporary under a fixed name that others rely on (a transfer's "<target>.tmp"): whatever stands
// at the name already, a file an earlier run left or a link planted there, is removed (never
// followed) and the file is created new with O_CREAT | O_EXCL | O_NOFOLLOW. Null with errno on failure.
std::FILE* create_exclusive(const char* path, mode_t mode);
// Flushes a file written for a rename to disk and closes it (also after an earlier write failed,
// which it reports). 0, or 1 with errno.
int close_synced(std::FILE* file);
// Renames a finished temporary over target and makes the rename itself durable. 0, or 1 with errno.
int rename_into_place(const char* temporary, const char* target);

// The words for a failure of these functions and of open_regular_file: "not a regular file" for
// EINVAL, the system's text otherwise.
const char* file_failure_text(int error);
