#include "gui/console/console_files.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "gui/chat/msg_type.h"
#include "gui/console/console_dispatch.h"
#include "gui/console/console_output.h"
#include "gui/console/console_secrets.h"
#include "shell/base/program_folder.h"
#include "shell/base/text_helpers.h"

namespace {

int lines_run = 0;  // by the outermost file and everything it runs

// Only a regular file: a pipe or a device such as /dev/zero would block or never end. The descriptor
// is opened without blocking so that a pipe without a writer cannot hold the program here.
std::FILE* open_script_file(const char* path)
{
    const int fd = open(map_path(path), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info = {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) close(fd);
    return file;
}

}  // namespace

int exec_console_file(const char* path, ConsoleOrigin origin, int depth)
{
    if (path == nullptr) return 1;
    if (origin == ConsoleOrigin::server) return 1;
    if (depth > CONSOLE_FILE_NESTING) {
        echo_format(MSGTYPE::INGAME, "%s not run: script files nest at most %d deep", path, CONSOLE_FILE_NESTING);
        return 1;
    }
    std::FILE* file = open_script_file(path);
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
