#pragma once
// The built program as the program tests run it: a fresh copy of its folder, and a display that takes clients.
#include <filesystem>

// Copies the program folder to `copy` (anything there before is removed), with empty replay, autosave and
// screenshot folders and no settings or history, so every run starts as a first start.
std::filesystem::path fresh_program_copy(const std::filesystem::path& copy);
// Whether the display server accepts a client: one started just before the tests may need a few moments.
bool display_ready();
