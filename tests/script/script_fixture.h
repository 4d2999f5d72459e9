#pragma once
// A program folder for one test: data/script holds the test scripts of tests/script/lua, and the
// test runs inside it (scripts open files relative to the program folder).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "script/script_host.h"

class ScriptFolderTest : public testing::Test {
protected:
    std::string folder;     // absolute path of this test's program folder
    std::string previous;   // the working folder before

    void SetUp() override;
    void TearDown() override;

    // Writes a file below the program folder (folders made as needed).
    void write_file(const std::string& relative, const std::string& text);
    bool file_exists(const std::string& relative) const;
    // Runs Lua source in the host's state outside any script file: "" on success, else the error.
    static std::string run_lua(ScriptHost& host, const std::string& source);
    // A global of the host's state as text ("nil" when unset).
    static std::string global_text(ScriptHost& host, const char* name);
};

// The list of failure lines the case runner leaves in TEST_FAILURES, and its case count.
std::vector<std::string> case_failures(ScriptHost& host, int* cases);
