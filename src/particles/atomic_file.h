#pragma once
// Replaces a file in one step: the text goes to a temporary file created exclusively beside the target
// (so no other file, link or half-written copy is ever opened in its place), is flushed to disk, and is
// renamed over the target. A failure leaves the old file as it was and no temporary behind.
#include <string>

// 0, or 1 with errno describing the failure.
int write_file_atomic(const char* path, const std::string& text);
