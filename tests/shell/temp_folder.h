/*
 * Gives a test its own folder for as long as the object lives, with small helpers to write and
 * read files in it by name.
 */
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

// A fresh folder under the test output folder, removed again at the end of the test.
struct TempFolder {
    TempFolder()
    {
        std::string base = ZK_TEST_OUTPUT_DIR;
        std::system(("mkdir -p '" + base + "'").c_str());
        std::string pattern = base + "/shell-XXXXXX";
        // mkdtemp fills in the six X characters inside pattern, which then holds the real path. A
        // failure leaves path empty, and the destructor then removes nothing.
        path = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~TempFolder()
    {
        if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
    }
    void write(const std::string& name, const std::string& text = "x") const
    {
        std::FILE* f = std::fopen((path + "/" + name).c_str(), "wb");
        if (f == nullptr) return;
        // fputs ends at the first zero byte, so this suits text without one.
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    std::string read(const std::string& name) const
    {
        std::string text;
        std::FILE* f = std::fopen((path + "/" + name).c_str(), "rb");
        // A file that cannot be opened gives this marker, which differs from the empty text of an
        // empty file.
        if (f == nullptr) return "(missing)";
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) text.append(buffer, n);
        std::fclose(f);
        return text;
    }
    std::string path;
};
