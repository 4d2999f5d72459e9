#include "gui/console/chat_send.h"

#include <cstdio>

#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "gui/chat/chat_tabs.h"
#include "gui/chat/chat_text.h"
#include "gui/chat/msg_type.h"
#include "gui/console/command_history.h"
#include "gui/console/console_commands.h"
#include "gui/console/console_dispatch.h"
#include "gui/console/console_secrets.h"
#include "match/host.h"
#include "shell/base/text16.h"

namespace {

constexpr int TEXT_UNITS = 1024;

// A line break or other control character would end the line early and start another: each
// becomes a blank.
void blank_controls(char* text)
{
    for (char* p = text; *p != '\0'; ++p)
        if (static_cast<unsigned char>(*p) < 32 || *p == 127) *p = ' ';
}

// UTF-8 to the wire code page.
void to_wire(const char* text, char* out)
{
    char16_t wide[TEXT_UNITS];
    utf8_to_utf16_bounded(wide, TEXT_UNITS, text);
    from_utf16(out, wide, TEXT_UNITS - 1);
    blank_controls(out);
}

void send_line(int tab, const char* line, const ChatLink& link)
{
    if (link.send_to_link == nullptr) return;
    if (link.send_to_link(tab, line) == -1 && link.drop_server_link != nullptr) link.drop_server_link();
}

int run_typed_line(const char* line) { return run_console_command_utf8(line, ConsoleOrigin::user); }

// The chat-room links of the other tabs come with the lobby; until then every tab writes to the game server.
int send_to_server(int, const char* line)
{
    if (match_host()->server_link_up() == 0) return 0;
    return match_host()->send_server_line(line) == 0 ? 0 : -1;
}

void drop_server() { match_host()->close_server_link(); }

}  // namespace

void send_typed_line(const char* text)
{
    if (text == nullptr) return;
    send_chat(chat_current_tab(), text, run_typed_line, ChatLink{send_to_server, drop_server});
    history_add(text);
}

void send_chat(int tab, const char* text, ChatConsoleRun run_console, const ChatLink& link)
{
    if (text == nullptr || text[0] == '\0') return;
    char wire[TEXT_UNITS];
    char line[2 * TEXT_UNITS + CHAT_NAME_SIZE];
    if (text[0] == '/' && text[1] != '\0') {
        const char* command = text + 1;
        if (run_console != nullptr && run_console(command) != CONSOLE_UNKNOWN) return;
        // The console matches words exactly; a secret command in other letter case stays here too.
        if (console_line_is_secret(command)) {
            echo_message("Console commands are lower case; nothing was sent", MSGTYPE::INGAME);
            return;
        }
        to_wire(command, wire);
        std::snprintf(line, sizeof line, "%s\n", wire);
        send_line(tab, line, link);
        return;
    }
    to_wire(text, wire);
    if (tab > 0 && chat_get_tab_kind(tab) == CHAT_TAB_PRIVATE) {
        char name[CHAT_NAME_SIZE];
        chat_get_tab_name(tab, name, sizeof name);
        blank_controls(name);
        std::snprintf(line, sizeof line, "whisper %s %s\n", name, wire);
    } else {
        std::snprintf(line, sizeof line, "SAY %s\n", wire);
    }
    send_line(tab, line, link);
}
