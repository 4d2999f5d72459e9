#pragma once
// The settings' fakes in the match's host (the GLSL path flag, the video toggles) over the real program
// options, sound volume and command line, and a scratch folder for files the tests write.
#include <string>

#include "match/files/setup_values.h"

struct FakeSetupHost {
    static int& option(const std::string& name);  // the program option's value in place
    static int& volume();                          // the sound volume the user set
    static int& shader_active();
    static std::string& toggles();   // the names toggled, in order, separated by blanks
    // Every option back to its built-in default, the volume 64, no command-line arguments, and the fakes in
    // the match's host.
    static void install();
};

// A fresh file path under the test output folder.
std::string setup_test_path(const char* name);
std::string read_whole_file(const std::string& path);
void write_whole_file(const std::string& path, const std::string& text);
