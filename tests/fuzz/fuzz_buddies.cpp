// Any bytes as "data/buddies.txt": every name read is at most 63 characters, not empty, and there once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "online/lobby/buddies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    buddy_deinit();
    buddy_take_text(std::string(reinterpret_cast<const char*>(data), size));
    std::set<std::string> seen;
    for (const std::string& name : buddy_names()) {
        if (name.empty() || name.size() > kBuddyNameSize - 1) std::abort();
        if (!seen.insert(name).second) std::abort();
        if (!buddy_exists(name.c_str(), true)) std::abort();
    }
    return 0;
}
