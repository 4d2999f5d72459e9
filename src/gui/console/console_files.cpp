#include "gui/console/console_files.h"

#include <cstdio>

#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "gui/chat/msg_type.h"
#include "gui/console/console_dispatch.h"
#include "gui/console/console_output.h"
#include "gui/console/console_secrets.h"
#include "shell/base/program_folder.h"
#include "shell/base/regular_file.h"
#include "shell/base/text_helpers.h"

namespace {

int lines_run = 0;  // by the outermost file and everything it runs

}  // namespace

int exec_console_file(const char* path, ConsoleOrigin origin, int depth)
{
    if (path == nullptr) return 1;
    if (origin == ConsoleOrigin::server) return 1;
    if (depth > CONSOLE_FILE_NESTING) {
        echo_format(MSGTYPE::INGAME, "%s not run: script files nest at most %d deep", path, CONSOLE_FILE_NESTING);
        return 1;
    }
    // Only a regular file: a pipe or a device such as /dev/zero would block or never end.
    std::FILE* file = open_regular_file(map_path(path));
    if (file == nullptr) {
        echo_format(MSGTYPE::INGAME, "Unable to open %s", path);
        return 1;
    }
    if (depth <= 1) lines_run = 0;
    const ConsoleOrigin lines_origin = origin == ConsoleOrigin::script ? ConsoleOrigin::script : ConsoleOrigin::file;
    char line[CONSOLE_LINE_BYTES];
    while (lines_run <= CONSOLE_FILE_LINE_BUDGET && std::fgets(line, sizeof line, file) != nullptr) {
        // Files that run themselves several times grow by a power of the nesting: the budget ends them.
        if (++lines_run > CONSOLE_FILE_LINE_BUDGET) {
            echo_format(MSGTYPE::INGAME, "%s stopped: script files ran %d lines", path, CONSOLE_FILE_LINE_BUDGET);
            break;
        }
        const char* text = text_trim(line);
        char shown[CONSOLE_LINE_BYTES];
        console_mask_line(text, shown, sizeof shown);
        console_print(shown, MSGTYPE::INGAME);
        run_console_command_utf8(text, lines_origin, depth);
    }
    std::fclose(file);
    return 0;
}

void run_profile_script()
{
    exec_console_file("profile.zks", ConsoleOrigin::file, 1);
    chat_clear_all();
}
