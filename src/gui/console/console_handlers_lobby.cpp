// Handlers of the lobby rows: joining rooms, chat-room links, the room list's refresh, listing and search, and
// the buddy list.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "gui/chat/chat_tabs.h"
#include "gui/chat/msg_type.h"
#include "gui/console/console_handlers.h"
#include "gui/console/lobby_commands.h"
#include "online/client_lines.h"
#include "online/endpoint_settings.h"
#include "online/lobby/buddies.h"
#include "online/lobby/room_link.h"
#include "online/lobby/server_list.h"
#include "online/server_session.h"

namespace {

ServerSession& session() { return server_session(); }
const char* lobby_host() { return endpoint_settings().lobby_host; }

// Null counts as empty text. Each byte goes through unsigned char because std::tolower is
// undefined for the negative values a plain char can hold.
std::string lower(const char* text)
{
    std::string s = text != nullptr ? text : "";
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Joins through the server session and passes on the result of connect_to_lobby; a null room is
// sent as "". The current tab's chat-room link is not touched here, chat_link_join does that.
int cmd_join_room(const char* room)
{
    return connect_to_lobby(session(), lobby_host(), room != nullptr ? room : "", program_session_calls());
}

// Connects the current tab's own room link with the session's account name and password, then asks
// for the room. Returns 1 when the tab has no room link or the connection fails, 0 otherwise.
int chat_link_join(const char* address, const char* room)
{
    const int tab = chat_current_tab();
    RoomLink* link = room_link_of_tab(tab);
    if (link == nullptr) return 1;
    link->slot = tab;
    if (link->connect_as(address, session().account_name, session().account_password) != 0) return 1;
    link->send_line(format_client_line("join", room != nullptr ? room : ""));
    // The title and kind change only after the connection is made, so a failed join leaves the tab
    // looking as it did.
    chat_set_gui_tab_title(tab, room != nullptr ? room : "");
    chat_set_tab_kind(tab, CHAT_TAB_ROOM);
    return 0;
}

// Gives the link's own result, or 1 when the current tab has no room link. cmd_disconnect relies
// on this: anything but 0 makes it go on to the game server.
int chat_link_quit()
{
    RoomLink* link = room_link_of_tab(chat_current_tab());
    return link != nullptr ? link->quit() : 1;
}

// Returns 1 when no refresh was started by this call. Only the missing lobby host is reported in
// the chat; the other refusals are silent.
int refresh_room_list()
{
    if (lobby_host()[0] == '\0') {
        echo_message(missing_endpoint_message(ENDPOINT_LOBBY), MSGTYPE::INGAME);
        return 1;
    }
    // This test comes before set_lobby_host so that the host is not changed while a worker is
    // still running.
    if (server_list_worker_running()) return 1;
    if (server_list().set_lobby_host(lobby_host()) != 0) return 1;
    return start_server_list_refresh();
}

void cmd_join(const char16_t* args, const ConsoleCall&)
{
    char room[512];
    console_arg_narrow(args, room, sizeof room);
    cmd_join_room(room);
}

void cmd_chat(const char16_t* args, const ConsoleCall&)
{
    char room[512];
    console_arg_narrow(args, room, sizeof room);
    // The link is tested before the address is built, so a tab without a room link ends silently,
    // even when no lobby host is set.
    if (room_link_of_tab(chat_current_tab()) == nullptr) return;
    char address[300];
    if (lobby_address(lobby_host(), kLobbyJoinPort, address, sizeof address) != 0) {
        echo_message(missing_endpoint_message(ENDPOINT_LOBBY), MSGTYPE::INGAME);
        return;
    }
    chat_link_join(address, room);
}

void cmd_refresh(const char16_t*, const ConsoleCall&)
{
    echo_message("refreshing server list", MSGTYPE::INGAME);
    refresh_room_list();
}

// Prints one line for each entry it can read, then the sum of the players. Only entries with a
// server count towards the sum: rooms with 3 and 5 players and one entry without a server give 8.
void cmd_list(const char16_t*, const ConsoleCall&)
{
    ServerList& list = server_list();
    const int count = list.count();
    int total = 0;
    for (int i = 0; i < count; ++i) {
        ServerEntry e;
        if (!list.get_entry(i, e)) continue;
        if (e.has_server) {
            console_printf(MSGTYPE::INGAME, "%s %i/%i %s", code_page_to_utf8(e.name).c_str(), e.players, e.max_players,
                           code_page_to_utf8(e.description).c_str());
            total += e.players;
        } else {
            // The number shown starts at 1, so the entry at index 0 is printed as #1.
            console_printf(MSGTYPE::INGAME, "#%i %s %i/%i No Connection..", i + 1, code_page_to_utf8(e.address).c_str(),
                           e.players, e.max_players);
        }
    }
    console_printf(MSGTYPE::INGAME, "# concurrent users : %i", total);
    chat_set_lines_shown(count);
}

// Looks for the argument anywhere in a player's name, ignoring case: "ab" finds "xABc". An empty
// argument or "*" matches every name. A room is printed once per matching player, so three matches
// in one room take three lines.
void cmd_search(const char16_t* args, const ConsoleCall&)
{
    ConsoleArg arg;
    console_arg(args, arg);
    console_printf(MSGTYPE::INGAME, "searching for %s", arg.utf8);
    // The search uses arg.text, which is compared with the names as the list holds them; arg.utf8
    // serves only for the chat.
    const std::string wanted = lower(arg.text);
    const bool everyone = wanted.empty() || wanted == "*";
    ServerList& list = server_list();
    int matches = 0;
    for (int i = 0; i < list.count(); ++i) {
        ServerEntry e;
        if (!list.get_entry(i, e) || !e.has_server) continue;
        // The names end at the first empty one or at kRoomClientNames. The index is tested first,
        // so a full array is not read past its end.
        for (int k = 0; k < kRoomClientNames && e.client_names[k][0] != '\0'; ++k) {
            if (!everyone && lower(e.client_names[k]).find(wanted) == std::string::npos) continue;
            console_printf(MSGTYPE::INGAME, "%s %s", code_page_to_utf8(e.name).c_str(),
                           code_page_to_utf8(e.client_names[k]).c_str());
            ++matches;
        }
    }
    // Two rows more than the matches, one of them for the "searching for" line: 5 matches show 7
    // rows. Without a match the chat keeps its height.
    if (matches > 0) chat_set_lines_shown(matches + 2);
}

void cmd_addbuddy(const char16_t* args, const ConsoleCall&)
{
    ConsoleArg arg;
    console_arg(args, arg);
    // 2 means the name is already listed and 0 that it was added. Only an addition is saved; other
    // results print nothing.
    const int added = buddy_add(arg.text, false);
    if (added == 2) {
        echo_format(MSGTYPE::INGAME, "%s is already in your buddies list.", arg.utf8);
    } else if (added == 0) {
        echo_format(MSGTYPE::INGAME, "%s was added to your buddies list.", arg.utf8);
        buddy_save();
    }
}

void cmd_removebuddy(const char16_t* args, const ConsoleCall&)
{
    ConsoleArg arg;
    console_arg(args, arg);
    // A name that is not in the list returns before buddy_save, so the list is saved only after a
    // real change.
    if (buddy_remove(arg.text, false) != 0) {
        echo_format(MSGTYPE::INGAME, "%s is not in your buddies list.", arg.utf8);
        return;
    }
    echo_format(MSGTYPE::INGAME, "%s was removed from your buddies list.", arg.utf8);
    buddy_save();
}

void cmd_listbuddy(const char16_t*, const ConsoleCall&)
{
    const std::vector<std::string> names = buddy_names();
    if (names.empty()) {
        echo_message("You didn't add any buddy yet. Use /addbuddy or /ab to add one.", MSGTYPE::INGAME);
        echo_message("e.g.: /addbuddy uke", MSGTYPE::INGAME);
        return;
    }
    echo_message("Your buddies:", MSGTYPE::INGAME);
    for (const std::string& name : names) echo_message(code_page_to_utf8(name.c_str()).c_str(), MSGTYPE::INGAME);
    // One row more for the heading: 3 buddies need 4 rows. The chat is only ever made taller here,
    // so a larger view stays as it is.
    const int lines = static_cast<int>(names.size()) + 1;
    if (chat_get_visible_rows() < lines) chat_set_lines_shown(lines);
}
