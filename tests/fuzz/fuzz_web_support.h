#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// A private working folder for the web fuzzers (the program folder and the login key's home),
// entered once per process.
void fuzz_enter_web_folder(const char* name);

// Writes the bytes to path in the working folder.
void fuzz_write_bytes(const char* path, const uint8_t* data, size_t size);
