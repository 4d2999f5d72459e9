/*
 * Gives a web fuzzer a folder of its own, named by target and process id, and writes input there.
 * Relative paths land in that folder only after it has been entered, and later names are ignored.
 */
#include "fuzz_web_support.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

void fuzz_enter_web_folder(const char* name)
{
    static bool entered = false;
    if (entered) return;
    entered = true;
    const std::string folder = "/tmp/zk_fuzz_" + std::string(name) + "_" + std::to_string(getpid());
    mkdir(folder.c_str(), 0700);
    if (chdir(folder.c_str()) != 0) std::abort();
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
}

void fuzz_write_bytes(const char* path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}
