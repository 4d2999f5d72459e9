// Any bytes as "default.cfg": the reader keeps every value within its row and never crashes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "match/files/setup_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/zk_fuzz_setup_" + std::to_string(getpid()) + ".cfg";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    clear_setup_keys();
    load_setup(path.c_str());
    char value[kSetupValueSize];
    for (const SetupKey* row = setup_keys; row->key[0] != '\0'; ++row) get_setup_key(row->key, value, sizeof value);
    return 0;
}
