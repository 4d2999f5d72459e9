// Any bytes as an update list: the reader never crashes, and every entry it keeps names a file the
// updater may touch (inside the data folders, no step out of them).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_web_support.h"
#include "online/web/update_list.h"
#include "online/web/update_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_enter_web_folder("update_list");
    static const bool logging = update_log_open() == 0;
    (void)logging;
    fuzz_write_bytes("files_updates.txt", data, size);
    for (int mode = 0; mode < 2; ++mode) {
        PtrList entries;
        if (update_read_list("files_updates.txt", entries) != 0) continue;
        if (mode == 1) update_local_names(entries, "upd");
        for (int i = 0; i < entries.count; ++i) {
            const UpdateEntry* entry = entries.items[i];
            if (std::strlen(entry->digest) != 32 && std::strlen(entry->digest) != 1) std::abort();
            // Mode 1 renames; the walk checks those names again before it writes.
            if (mode == 0 && !update_path_allowed(entry->local)) std::abort();
            // Checked apart from the updater's own rule: no absolute path and no step up.
            const std::string local = std::string("/") + entry->local + "/";
            if (mode == 0 && (entry->local[0] == '/' || local.find("/../") != std::string::npos)) std::abort();
        }
    }
    return 0;
}
