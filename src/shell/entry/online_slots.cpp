// The online layer's answers: the game-server session as the match and the renderer reach it, the session's
// own record of what it needs from the match and the chat (SessionCalls), and what the game server's lines do
// above the match: chat lines and whispers, console lines, a move to another server, downloads, the money
// record and shouts.
#include "gui/chat/chat_log.h"
#include "gui/chat/chat_server_lines.h"
#include "gui/chat/chat_tabs.h"
#include "gui/console/console_dispatch.h"
#include "gui/overlay/shouts.h"
#include "match/flow/game_starts.h"
#include "match/host.h"
#include "match/lines/line_commands.h"
#include "match/turn/bout_list.h"
#include "match/turn/new_match.h"
#include "match/turn/server_game_info.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "online/lobby/room_link.h"
#include "online/lobby/server_list.h"
#include "online/server_session.h"
#include "online/web/download_queue.h"
#include "render/host.h"
#include "shell/base/program_options.h"
#include "shell/base/text16.h"
#include "shell/entry/slots.h"

#include <cstring>
#include <string>

namespace {

ServerSession& session() { return server_session(); }
const SessionCalls& calls() { return program_session_calls(); }

// --- what the session asks of the match and the chat ---

void print_in_main_tab(const char* text, int type) { echo_wire_to_tab(0, text, type); }

void prepare_server_match()
{
    clear_bout_list();
    get_client_state()->num_bouts = 0;
    match_host()->clear_all_customs();
    new_match(1, 0, get_local_rules(), 0);
    chat_set_tab_kind(0, CHAT_TAB_SERVER);
    room_links()[0].quit();
}

void bout_list_cleared()
{
    clear_bout_list();
    get_client_state()->num_bouts = 0;
}

void dispatch_line(int mode, const char* data, std::size_t length, unsigned char* pending)
{
    parse_cmd(mode, data, length, pending);
}

int clock_now() { return match_host()->clock_ms(); }

int beginner_option() { return option_table[OPT_BEGINNER].value; }

// --- the match's online slots ---

int link_up() { return net_is_connected(session()); }

int send_line(const char* line) { return send_server_line(session(), line != nullptr ? line : "", calls()); }

void ready() { send_ready(session(), &get_server_game_info()->ready, calls()); }

// The own player's moves of the turn: every pending joint state, and each hand's grip (its pending change, else
// the grip it holds).
void joint_states(int batch)
{
    ClientState* c = get_client_state();
    PlayerRecord* own = c->my_player >= 0 && c->my_player < MAX_PLAYERS ? get_player(c->my_player) : nullptr;
    if (own == nullptr) return;
    TurnMoves moves{};
    moves.player = c->my_player;
    moves.grip_left = own->pending_grip_left != 0 ? own->pending_grip_left : own->grip_left;
    moves.grip_right = own->pending_grip_right != 0 ? own->pending_grip_right : own->grip_right;
    for (int j = 0; j < kTurnJoints && j < NUM_JOINTS; ++j) moves.states[j] = own->pending_joint_state[j];
    send_joint_states(session(), moves, batch, &own->turn_committed, calls());
}

void poll_link() { poll_server_link(session(), calls()); }

void close_link_now() { close_server_link(session(), calls()); }

void chat_line(int tab, const char* text, int type) { echo_wire_to_tab(tab, text, type); }

int tab_of_client(int client_id)
{
    const int tab = chat_find_tab(client_id);
    return tab > 0 ? tab : -1;
}

void whisper(int to, int from, const char* name, const char* text)
{
    show_received_whisper(to, from, name, text, session().whisper_target);
}

// A RUN line: the console with the server's origin, which runs only the display commands of its allow-list.
void server_command(const char* line)
{
    char16_t wide[1024] = {};
    std::size_t length = line != nullptr ? std::strlen(line) : 0;
    if (length > 1023) length = 1023;
    to_utf16(wide, line != nullptr ? line : "", length);
    run_console_command(wide, ConsoleOrigin::server);
}

void forward(const char* address)
{
    // The lobby's own host and the game servers of its room list vouch for an address.
    follow_forward(session(), address, calls(), [](const char* target) { return server_list().has_address(target); });
}

void download(const char* request) { queue_server_download(request); }

void money_line(int money, int second) { store_money(session(), money, second); }

void shout_line(const char* data)
{
    ShoutRecord record{};
    if (parse_shout(data, &record, get_client_state()->frame_tick) == 0) add_shout_record(record);
}

// --- the renderer's ---

int money_shown(int* amount)
{
    const MoneyRecord& money = session().money;
    if (!money.valid) return 0;
    *amount = money.money;
    return 1;
}

}  // namespace

void fill_online_slots(const Hosts& hosts)
{
    SessionCalls& s = program_session_calls();
    s.print = print_in_main_tab;
    s.prepare_server_match = prepare_server_match;
    s.start_mp_game = start_mp_game;
    s.clear_bout_list = bout_list_cleared;
    s.dispatch = dispatch_line;
    s.clock_ms = clock_now;
    s.beginner = beginner_option;

    MatchHost& m = *hosts.match;
    m.server_link_up = link_up;
    m.send_server_line = send_line;
    m.send_ready = ready;
    m.send_joint_states = joint_states;
    m.poll_server_link = poll_link;
    m.close_server_link = close_link_now;
    m.server_chat = chat_line;
    m.chat_tab_of_client = tab_of_client;
    m.server_whisper = whisper;
    m.run_server_command = server_command;
    m.forward_server_link = forward;
    m.queue_server_download = download;
    m.store_money = money_line;
    m.add_shout = shout_line;

    RenderHost& r = *hosts.render;
    r.server_link_up = link_up;
    r.money = money_shown;
}
