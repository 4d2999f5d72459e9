#pragma once
#include <climits>
#include <cstdlib>
#include <string>
#include <unistd.h>

// Runs a test body inside a folder (as the game runs from its program folder) and goes back afterwards.
struct InFolder {
    explicit InFolder(const std::string& folder)
    {
        if (getcwd(previous, sizeof(previous)) == nullptr) previous[0] = '\0';
        ok = chdir(folder.c_str()) == 0;
    }
    ~InFolder()
    {
        if (previous[0] != '\0' && chdir(previous) != 0) std::abort();
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;
    char previous[PATH_MAX];
    bool ok;
};
