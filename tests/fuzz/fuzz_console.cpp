// Any bytes as console input: the first byte picks the match (local or server); the rest runs once as
// typed lines from every origin, once as a ".zks" file, as a received SHOUT line and as a "history.log".
// The handlers do their real work on a real match (rules, new matches, mods, replays, exported files).
// Everything happens in a private folder that is emptied after each input, so a '>' output file never
// lands in the corpus.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "gui/console/command_history.h"
#include "gui/console/console_dispatch.h"
#include "gui/console/console_files.h"
#include "gui/console/console_output.h"
#include "gui/overlay/shouts.h"
#include "match/flow/game_starts.h"
#include "match/turn/new_match.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "shell/base/program_options.h"
#include "shell/platform/video_requests.h"

namespace {

float fixed_width(const char16_t* text)
{
    float width = 0;
    for (; *text != 0; ++text) width += 7;
    return width;
}

std::string scratch;

// Files and folders the commands made (povshot makes "raytrace").
void empty_scratch()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(".", error))
        std::filesystem::remove_all(entry.path(), error);
}

void remove_scratch()
{
    empty_scratch();
    if (chdir("/") == 0) rmdir(scratch.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char pattern[] = "/tmp/zk_fuzz_console_XXXXXX";
    if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) std::abort();
    scratch = pattern;
    std::atexit(remove_scratch);
    // The ffmpeg row starts the program it finds; with none on the PATH (and no data/bin in the scratch folder,
    // whose files the console never makes executable) the fuzzer starts nothing.
    setenv("PATH", "/nonexistent", 1);
    chat_set_screen({fixed_width, 1.0f, 600});
    if (init_game() != 0) std::abort();
    begin_local_game();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    get_client_state()->game_type = data[0] & 1;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    // Typed lines: each line of the input from each origin.
    for (ConsoleOrigin origin : {ConsoleOrigin::user, ConsoleOrigin::file, ConsoleOrigin::script, ConsoleOrigin::server}) {
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(start, end - start);
            run_console_command_utf8(line.c_str(), origin);
            start = end + 1;
        }
    }

    // The same bytes as a script file; its random name keeps it from running itself.
    char path[] = "script_XXXXXX";
    const int fd = mkstemp(path);
    if (fd >= 0) {
        if (write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()))
            exec_console_file(path, data[0] & 2 ? ConsoleOrigin::script : ConsoleOrigin::user, 1);
        close(fd);
    }

    ShoutRecord shout = {};
    parse_shout(text.c_str(), &shout, 1);

    std::FILE* history = std::fopen("history.log", "wb");
    if (history != nullptr) {
        std::fwrite(text.data(), 1, text.size(), history);
        std::fclose(history);
        load_history();
    }

    if (console_output_depth() != 0) std::abort();  // every redirection ends with its command
    command_history() = StringRing();
    // The next input starts from the single-player rules and the program's options.
    apply_default_rules(0, get_local_rules());
    reset_options_to_defaults();
    pending_size = PendingSize{};
    chat_clear_all();
    chat_init_tabs();
    empty_scratch();
    return 0;
}
