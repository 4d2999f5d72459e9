/*
 * Gives a test a uniquely named folder for the lifetime of one object, with helpers that write,
 * read and count files in it.
 */
#pragma once
// A fresh folder under the test output folder for one test's files, removed with everything in it afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

struct ScratchFolder {
    ScratchFolder()
    {
        std::filesystem::create_directories(ZK_TEST_OUTPUT_DIR);
        std::string pattern = std::string(ZK_TEST_OUTPUT_DIR) + "/online-XXXXXX";
        // mkdtemp overwrites the six X characters in place, so it needs the writable string; on
        // failure path stays empty.
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string file(const std::string& name) const { return path + "/" + name; }
    void put(const std::string& name, const std::string& bytes) const
    {
        // The temporary stream closes at the end of this statement, so the bytes can be read back
        // at once.
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
    std::string get(const std::string& name) const
    {
        std::ifstream in(file(name), std::ios::binary);
        if (!in) return "(missing)";
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    int count_entries() const
    {
        int n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(path)) ++n;
        return n;
    }

    std::string path;
};
