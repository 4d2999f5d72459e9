#pragma once
// A fake program-option store behind the settings host, and a scratch folder for files the tests write.
#include <map>
#include <string>

#include "match/files/setup_values.h"

struct FakeSetupHost {
    static std::map<std::string, int>& options();
    static int& volume();
    static int& shader_active();
    static std::string& toggles();   // the names toggled, in order, separated by blanks
    static std::string& mod_argument();
    static void install();           // resets the store to the built-in defaults and fills `setup_host`
};

// A fresh file path under the test output folder.
std::string setup_test_path(const char* name);
std::string read_whole_file(const std::string& path);
void write_whole_file(const std::string& path, const std::string& text);
