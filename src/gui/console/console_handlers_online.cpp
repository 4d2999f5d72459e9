// Handlers of the connection, login and game-server line commands. They speak through the game-server
// session of the online layer; its senders clean every text of line ends first, and a failed write drops
// the link with its message.
#include <cstdio>
#include <cstring>
#include <string>

#include "gui/chat/chat_print.h"
#include "gui/chat/chat_tabs.h"
#include "gui/chat/msg_type.h"
#include "gui/console/console_dispatch.h"
#include "gui/console/console_handlers.h"
#include "gui/console/lobby_commands.h"
#include "online/client_lines.h"
#include "online/server_session.h"
#include "shell/base/text_helpers.h"

namespace {

constexpr unsigned long ARG_BYTES = 512;
constexpr std::size_t WHISPER_TEXT = 255;

// The rows that send one line of their own: the console row, the client line's word, whether it goes on the
// current tab's link (else on the main link) and what is printed once it went out.
struct ServerLineRow {
    const char* command;
    const char* word;
    bool on_tab;
    const char* sent;
};
constexpr ServerLineRow server_line_rows[] = {
    {"emote", "emote", true, nullptr},         {"pass", "pass", true, nullptr},
    {"operator", "op", true, nullptr},         {"deoperator", "deop", true, nullptr},
    {"spec", "spec", false, "joining spectators"}, {"enter", "enter", false, "enter bout list"},
    {"specall", "specall", false, nullptr},    {"lockdown", "lockdown", false, nullptr},
    {"knockout", "knockout", false, nullptr},  {"kick", "kick", false, nullptr},
    {"mute", "mute", false, nullptr},          {"unmute", "unmute", false, nullptr},
    {"scramble", "scramble", false, nullptr},  {"nudge", "nudge", false, nullptr},
    {"nudgeup", "nudgeup", false, nullptr},    {"nudgedown", "nudgedown", false, nullptr},
    {"fspec", "fspec", false, nullptr},        {"fenter", "fenter", false, nullptr},
    {"fknock", "fknock", false, nullptr},      {"rpg", "rpg", false, nullptr},
};

ServerSession& session() { return server_session(); }
const SessionCalls& calls() { return program_session_calls(); }
bool server_match() { return console_game_type() == 1; }

// On the current tab's link; a broken link is dropped with its message. 0 sent.
int send_on_tab(const std::string& line)
{
    const int sent = send_to_link(session(), chat_current_tab(), line);
    if (sent == -1) drop_server_link(session(), calls());
    return sent;
}

int send_on_main_link(const std::string& line) { return send_server_line(session(), line, calls()); }

// The first blank-separated word of text into word (size bytes); the rest, without its leading blanks.
const char* split_word(const char* text, char* word, std::size_t size)
{
    std::size_t n = 0;
    const char* p = text;
    for (; *p != '\0' && *p != ' '; ++p)
        if (n + 1 < size) word[n++] = *p;
    word[n] = '\0';
    while (*p == ' ') ++p;
    return p;
}

}  // namespace

void cmd_server_line(const char16_t* args, const ConsoleCall& call)
{
    if (!server_match()) return;
    const ServerLineRow* row = nullptr;
    for (const ServerLineRow& r : server_line_rows)
        if (std::strcmp(r.command, call.command->name) == 0) row = &r;
    if (row == nullptr) return;
    char text[ARG_BYTES];
    console_arg_narrow(args, text, sizeof text);
    const std::string line = format_client_line(row->word, text);
    const int sent = row->on_tab ? send_on_tab(line) : send_on_main_link(line);
    if (sent == 0 && row->sent != nullptr) echo_message(row->sent, MSGTYPE::INGAME);
}

void cmd_connect(const char16_t* args, const ConsoleCall&)
{
    char address[ARG_BYTES];
    console_arg_narrow(args, address, sizeof address);
    // Without an address the default game server of online.cfg is taken; without one the chat says so.
    connect_to_server(session(), address, calls());
}

void cmd_reconnect(const char16_t*, const ConsoleCall&)
{
    connect_to_server(session(), session().last_server_address, calls());
}

void cmd_disconnect(const char16_t*, const ConsoleCall&)
{
    // A room tab leaves its chat room; any other tab (or a room tab without its link) leaves the game server.
    if (chat_link_quit() == 0) return;
    if (!net_is_connected(session())) {
        echo_message("Not connected", MSGTYPE::INGAME);
        return;
    }
    char address[300];
    net_server_address(session(), address, sizeof address);
    close_server_link(session(), calls());
    echo_format(MSGTYPE::INGAME, "Disconnected from %s", address);
}

void cmd_login(const char16_t* args, const ConsoleCall&)
{
    if (!server_match()) return;
    char text[ARG_BYTES];
    console_arg_narrow(args, text, sizeof text);
    char name[ARG_BYTES];
    const char* password = split_word(text, name, sizeof name);
    if (name[0] == '\0' || password[0] == '\0') {
        echo_message("login needs a name and a password", MSGTYPE::INGAME);
        return;
    }
    ServerSession& s = session();
    n_strncpyz(s.login_name, name, sizeof s.login_name);
    n_strncpyz(s.login_password, password, sizeof s.login_password);
    send_mlogin(s, s.login_name, s.login_password, calls());
    std::memset(text, 0, sizeof text);   // the password goes no further than the digest
}

void cmd_whisper(const char16_t* args, const ConsoleCall&)
{
    if (!server_match()) return;
    char text[ARG_BYTES];
    console_arg_narrow(args, text, sizeof text);
    char name[ARG_BYTES];
    const char* rest = split_word(text, name, sizeof name);
    if (name[0] == '\0' || rest[0] == '\0') {
        echo_message("whisper needs a name and a message", MSGTYPE::INGAME);
        return;
    }
    const std::string message(rest, std::strlen(rest) < WHISPER_TEXT ? std::strlen(rest) : WHISPER_TEXT);
    send_whisper(session(), name, message.c_str(), calls());
}
