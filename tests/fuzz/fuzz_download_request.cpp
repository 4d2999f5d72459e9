// Any bytes as a download request from a game server (the UGC line) and as a target path: a target
// that passes is always "custom/<bare name>/<bare file>.tga|.dat" in lower case.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "online/web/download_queue.h"
#include "online/web/download_targets.h"
#include "shell/base/program_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string line = text.substr(0, text.find('\0'));
    char target[256];
    if (custom_download_target(line.c_str(), target, sizeof target) == 0) {
        const std::string t = target;
        // Two dots inside a name are a name; no step may be "." or "..", or hidden.
        if (t.rfind("custom/", 0) != 0 || t.find("/.") != std::string::npos || t.find('\\') != std::string::npos ||
            std::count(t.begin(), t.end(), '/') != 2)
            std::abort();
        const std::string ending = t.size() >= 4 ? t.substr(t.size() - 4) : "";
        if (ending != ".tga" && ending != ".dat") std::abort();
        for (char c : t)
            if (c >= 'A' && c <= 'Z') std::abort();
    }
    option_table[OPT_AUTOUPDATE].value = 1;
    download_queue.clear();
    queue_server_download(line.c_str());
    download_queue.clear();
    return 0;
}
