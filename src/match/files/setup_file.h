#pragma once
#include <cstddef>

// The setup file "default.cfg": one key a line, its value in double quotes. It is read once at start into the
// fixed key table below and rewritten whole at exit.

constexpr int kSetupValueSize = 128;   // stored values: at most 127 characters
constexpr int kSetupReadLimit = 255;   // keys and values on reading: at most 255 characters

struct SetupKey {
    const char* key;               // as it stands in the file; compared exactly; "" ends the table
    char value[kSetupValueSize];   // empty until the file or the program sets it
    int rules_flag;                // 1: a game-rule key, written only while `rememberrules` is on
};

// The table, in file order; ended by a row with an empty key.
extern SetupKey setup_keys[];

// The one setup object made before the run loop and released after it.
struct SetupConfig {
    char* path = nullptr;   // owned, 256 bytes

    // Copies the name (normally "default.cfg") and reads the file into the key table.
    explicit SetupConfig(const char* name = "default.cfg");
    ~SetupConfig();
    SetupConfig(const SetupConfig&) = delete;
    SetupConfig& operator=(const SetupConfig&) = delete;
    void release();   // frees the path buffer
};

// The object the settings functions write to; set by the SetupConfig constructor, cleared by release.
extern SetupConfig* setup_config;

// Reads the file into the table: 0, or 1 after "unable to open default.cfg" when it cannot be opened.
int load_setup(const char* name);
// Writes the table to `name` through a temporary file and a rename, so a crash never leaves half a file.
// `remember_rules` is the current `rememberrules` option. 0, or 1 after "Unable to open default.cfg".
int save_setup(const char* name, int remember_rules);

SetupKey* find_setup_key(const char* key);                 // null after "no such key %s"
int set_setup_key(const char* key, const char* text);       // 1 when the key is unknown
int get_setup_key(const char* key, char* buffer, std::size_t size);  // 1 when unknown or empty
void clear_setup_keys();                                    // every value empty again
