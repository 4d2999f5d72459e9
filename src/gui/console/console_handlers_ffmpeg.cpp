// The ffmpeg row: a video file converted by the ffmpeg program, "data/bin/ffmpeg" when the program folder
// has one, else the one on the PATH. The program is started with an argument vector, never through a shell,
// so the file names are only ever file names.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "gui/chat/chat_print.h"
#include "gui/chat/msg_type.h"
#include "gui/console/console_handlers.h"
#include "shell/platform/shell_open.h"

namespace {

constexpr const char* kOwnProgram = "data/bin/ffmpeg";
constexpr const char* kNeedsTwo = "You need two arguments (infile, outfile) for system ffmpeg command!";

bool executable_file(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool on_path(const char* name)
{
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    const std::string folders = path;
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        if (executable_file(folder + "/" + name)) return true;
        start = end + 1;
    }
    return false;
}

// A name that starts with '-' would be read as an option: "./" keeps it a file of the program folder.
std::string as_file_argument(const std::string& name) { return name[0] == '-' ? "./" + name : name; }

}  // namespace

void cmd_ffmpeg(const char16_t* args, const ConsoleCall& call)
{
    if (call.origin == ConsoleOrigin::server) {
        echo_message("the server may not run ffmpeg", MSGTYPE::INGAME);
        return;
    }
    ConsoleArg arg;
    console_arg(args, arg);
    const char* blank = std::strchr(arg.text, ' ');
    const char* out = blank;
    while (out != nullptr && *out == ' ') ++out;
    if (blank == nullptr || *out == '\0') {
        echo_message(kNeedsTwo, MSGTYPE::INGAME);
        return;
    }
    const std::string input(arg.text, static_cast<std::size_t>(blank - arg.text));
    const std::string output = out;
    const std::string in_arg = as_file_argument(input), out_arg = as_file_argument(output);
    // The converted file is written where the console writes its own files: inside the program folder.
    const std::string out_utf8 = code_page_to_utf8(output.c_str());
    if (!console_may_write(output.c_str(), out_utf8.c_str())) return;
    const bool own = executable_file(kOwnProgram);
    if (!own && !on_path("ffmpeg")) {
        echo_message("ffmpeg was not found: put it in data/bin or on the PATH", MSGTYPE::INGAME);
        return;
    }
    const char* argv[] = {own ? kOwnProgram : "ffmpeg", "-i", in_arg.c_str(), "-sameq", "-t", "svcd",
                          "-aspect", "4:3", out_arg.c_str(), nullptr};
    if (spawn_detached(argv) != 0) echo_message("Unable to start ffmpeg", MSGTYPE::INGAME);
}
