// What the console handlers share: their argument in the code page and in UTF-8, printing through the
// console printer, the game server's line on the current tab, and where a written file may go.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "gui/chat/chat_print.h"
#include "gui/chat/chat_text.h"
#include "gui/chat/msg_type.h"
#include "gui/console/console_handlers.h"
#include "gui/console/console_output.h"
#include "match/host.h"
#include "shell/base/text16.h"

void console_arg_narrow(const char16_t* args, char* out, unsigned long size)
{
    if (out == nullptr || size == 0) return;
    out[0] = '\0';
    if (args != nullptr) from_utf16(out, args, size - 1);
}

void console_arg(const char16_t* args, ConsoleArg& out)
{
    console_arg_narrow(args, out.text, sizeof out.text);
    out.utf8[0] = '\0';
    if (args != nullptr) utf16_to_utf8(out.utf8, sizeof out.utf8, args);
}

std::string code_page_to_utf8(const char* text)
{
    if (text == nullptr) return "";
    const std::size_t length = std::strlen(text);
    std::u16string wide(length + 1, u'\0');
    to_utf16(wide.data(), text, length);
    std::string utf8(3 * length + 1, '\0');
    utf16_to_utf8(utf8.data(), utf8.size(), wide.c_str());
    utf8.resize(std::strlen(utf8.c_str()));
    return utf8;
}

void console_printf(int type, const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    console_print(text, type);
}

int console_send_on_tab(const std::string& line)
{
    // The game-server session writes the line and drops a broken link itself.
    if (line.empty() || match_host()->server_link_up() == 0) return 1;
    return match_host()->send_server_line(line.c_str());
}

int console_may_write(const char* path, const char* path_utf8)
{
    if (console_output_path_allowed(path)) return 1;
    echo_format(MSGTYPE::INGAME, "refusing to write %s outside the program folder", path_utf8);
    return 0;
}
