/*
 * Sends console text to the chat or, while an output file is open, into that file. Open files form
 * a stack: console_open adds one, the print functions write to the newest, and console_close
 * commits it and returns to the one before. Each successful open therefore needs its own close.
 */
#include "gui/console/console_output.h"

#include <cstring>

#include "gui/chat/chat_print.h"
#include "gui/chat/chat_text.h"
#include "gui/chat/msg_type.h"
#include "shell/base/replacing_file.h"
#include "shell/base/program_folder.h"
#include "shell/base/text16.h"

namespace {

// Slots below depth are open, and outputs[depth] is the next to use.
ReplacingFile outputs[CONSOLE_OUTPUT_DEPTH];
int depth = 0;

void write_line16(std::FILE* file, const char16_t* text)
{
    char narrow[1024];
    from_utf16(narrow, text, sizeof narrow - 1);
    std::fprintf(file, "%s\n", narrow);
}

}  // namespace

// Returns 1 for a usable relative path. Only a whole step of ".." is refused: "a/../b" fails while
// "a..b" passes.
int console_output_path_allowed(const char* path)
{
    if (path == nullptr || path[0] == '\0' || path[0] == '/') return 0;
    for (const char* p = path; *p != '\0'; ++p)
        if (static_cast<unsigned char>(*p) < 32 || *p == 127) return 0;
    // No ".." step anywhere: the file stays inside the program folder.
    for (const char* step = path; *step != '\0';) {
        const char* end = std::strchr(step, '/');
        const std::size_t length = end ? static_cast<std::size_t>(end - step) : std::strlen(step);
        if (length == 2 && step[0] == '.' && step[1] == '.') return 0;
        if (end == nullptr) break;
        step = end + 1;
    }
    return 1;
}

int console_open(const char* path)
{
    std::fprintf(stderr, "console_open %s\n", path != nullptr ? path : "");
    // The depth test must come before outputs[depth] is used, as a full stack has no such slot.
    if (path == nullptr || depth == CONSOLE_OUTPUT_DEPTH ||
        replacing_file_open(outputs[depth], map_path(path), 0644) != 0) {
        echo_format(MSGTYPE::INGAME, "Unable to open %s", path != nullptr ? path : "");
        return 1;
    }
    ++depth;
    return 0;
}

int console_close()
{
    if (depth == 0) return 1;
    // The slot is given up before the commit, so a failed write also ends this output.
    --depth;
    if (replacing_file_commit(outputs[depth]) != 0) {
        echo_format(MSGTYPE::INGAME, "Unable to write %s", outputs[depth].target.c_str());
        return 1;
    }
    return 0;
}

std::FILE* console_output()
{
    return depth > 0 ? outputs[depth - 1].file : nullptr;
}

int console_output_depth() { return depth; }

void console_print(const char* text, int type)
{
    if (text == nullptr) return;
    if (console_output() == nullptr) {
        echo_message(text, type);
        return;
    }
    // Widened so that both print functions share write_line16. The bound counts char16_t units,
    // 1024 here, not bytes.
    char16_t wide[1024];
    utf8_to_utf16_bounded(wide, sizeof wide / sizeof wide[0], text);
    write_line16(console_output(), wide);
}

void console_print16(const char16_t* text, int type)
{
    if (text == nullptr) return;
    if (console_output() == nullptr)
        echo_message16(text, type);
    else
        write_line16(console_output(), text);
}
