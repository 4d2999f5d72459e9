#pragma once
// A fresh folder for one test under the test output folder, entered while the test runs (the program
// works relative to its own folder) and removed afterwards.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

struct ScratchFolder {
    explicit ScratchFolder(const std::string& name)
        : path(std::filesystem::path(ZK_TEST_OUTPUT_DIR) / ("particles-" + name + "-" + std::to_string(getpid())))
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        previous = std::filesystem::current_path();
        std::filesystem::current_path(path);
    }
    ~ScratchFolder()
    {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    static void write(const std::string& file, const std::string& text)
    {
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        if (!in) return "(missing)";
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path path, previous;
};
