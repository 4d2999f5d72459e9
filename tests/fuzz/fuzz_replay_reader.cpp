// Any bytes as a replay file: the reader must refuse what is broken with a diagnostic and never crash.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "match/lines/replay_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_start_match();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    read_replay_bytes("fuzz", data, size);
    return 0;
}
