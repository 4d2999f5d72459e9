/*
 * Converts wire text to UTF-16 for the chat printer and picks the tab for a whisper.
 * show_received_whisper works out the partner, then tries the tab bound to it, a new private tab
 * and the main tab; the helpers give each outcome its own prefix and message type.
 */
#include "gui/chat/chat_server_lines.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "gui/chat/chat_tabs.h"
#include "gui/chat/msg_type.h"
#include "match/world/players.h"
#include "shell/base/text16.h"

namespace {

constexpr std::size_t kTextUnits = 1024;

void conversation_line(int tab, const char* name, const char* text)
{
    const std::string line = std::string(name) + ": " + text;
    echo_wire_to_tab(tab, line.c_str(), MSGTYPE::USER);
    // A tab fresh from chat_add_gui_tab still has the user kind.
    chat_set_tab_kind(tab, CHAT_TAB_PRIVATE);
}

void main_tab_line(const char* name, const char* text)
{
    const std::string line = std::string("*") + name + " " + text;
    echo_wire_to_tab(0, line.c_str(), MSGTYPE::PRIVATE);
}

// A private tab for the partner under the caption, with the line; the main tab when none is free.
void open_conversation(int partner, const char* caption, const char* name, const char* text)
{
    const int tab = chat_open_private_tab(partner, caption);
    if (tab > 0) conversation_line(tab, name, text);
    else main_tab_line(name, text);
}

}  // namespace

void echo_wire_to_tab(int tab, const char* text, int type)
{
    if (text == nullptr) return;
    char16_t wide[kTextUnits] = {};
    std::size_t length = std::strlen(text);
    if (length > kTextUnits - 1) length = kTextUnits - 1;
    to_utf16(wide, text, length);
    echo_wrapped(tab, wide, type, 0);
}

void show_received_whisper(int to, int from, const char* name, const char* text, char* whisper_target)
{
    if (name == nullptr || text == nullptr) return;
    const int me = get_client_state()->my_client_id;
    // The partner is the other side in both directions: as client 3, a whisper from 3 to 5 and one
    // from 5 to 3 both give 5.
    const int partner = from == me ? to : from;
    const int bound = chat_find_tab(partner);
    if (bound > 0) {
        conversation_line(bound, name, text);
        return;
    }
    if (to != me) {
        open_conversation(partner, name, name, text);
        return;
    }
    if (whisper_target == nullptr || whisper_target[0] == '\0') {
        main_tab_line(name, text);
        return;
    }
    open_conversation(partner, whisper_target, name, text);
    // Used up even when no tab was free; while it stays empty, whispers to this client from
    // unbound partners go to the main tab.
    whisper_target[0] = '\0';
}
