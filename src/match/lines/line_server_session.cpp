// Game-server lines of the session, the chat and the room: the protocol version, connects and disconnects,
// chat lines and whispers, the centre message, console lines and downloads the server asks for, the money
// and equipment records, the room's fighters, members and spectators, and the fighters' looks. What acts
// above the match goes through its host; every text is bounded before it goes anywhere.
#include <cstdio>
#include <cstring>
#include <string>

#include "match/host.h"
#include "match/lines/line_network_handlers.h"
#include "match/lines/line_numbers.h"
#include "match/lines/line_text.h"
#include "match/turn/bout_list.h"
#include "match/turn/new_match.h"
#include "match/world/players.h"
#include "particles/equipment.h"
#include "shell/base/program_options.h"

namespace {

constexpr int kProtocolVersion = 30;
constexpr std::size_t kChatText = 1023;      // what a chat line keeps of a received text
constexpr std::size_t kAddressText = 255;    // an address to forward to
constexpr std::size_t kNameText = 31;        // a player's name
constexpr std::size_t kWhisperName = 32;     // WHISPER: the name as sent, its last character dropped after
constexpr int kCentreFont = 2, kCentreColour = 77, kCentreSeconds = 10;

MatchHost& host() { return *match_host(); }

void main_tab(const std::string& text, int type) { host().server_chat(0, text.c_str(), type); }

}  // namespace

void net_zelkadon(int, int value, const char*, std::size_t)
{
    if (value == kProtocolVersion) return;
    char text[320];
    std::snprintf(text, sizeof text,
                  "This game server speaks protocol %d, this game speaks %d: get the update (the content host of "
                  "online.cfg serves it) and connect again",
                  value, kProtocolVersion);
    main_tab(text, HOST_MSG_INGAME);
    host().close_server_link();
}

void net_connect(int, int, const char*, std::size_t) { main_tab("Player connected", HOST_MSG_SERVER); }

void net_disconnect(int, int value, const char* args, std::size_t)
{
    const std::string text = line_trimmed(args, kChatText);
    main_tab(text, HOST_MSG_SERVER);
    const int tab = host().chat_tab_of_client(value);
    if (tab > 0) host().server_chat(tab, text.c_str(), HOST_MSG_SERVER);
}

void net_kick(int, int value, const char* args, std::size_t)
{
    main_tab(line_trimmed(args, kChatText), HOST_MSG_SERVER);
    if (value == 1) get_client_state()->autosave_enabled = 0;
    host().close_server_link();
}

void net_forward(int, int, const char* args, std::size_t)
{
    const std::string address = line_trimmed(args);
    // An address longer than any host and port is no address; it is not cut into another one.
    if (address.empty() || address.size() > kAddressText) return;
    host().forward_server_link(address.c_str());
}

void net_say(int, int value, const char* args, std::size_t)
{
    int type = HOST_MSG_USER;
    if (value == 0) type = HOST_MSG_SERVER;
    else if (value == get_client_state()->my_client_id) type = HOST_MSG_PLAYER;
    main_tab(line_trimmed(args, kChatText), type);
}

void net_whisper(int, int value, const char* args, std::size_t)
{
    // "%i *%32s %[^\n]": the sender's id, '*' and the sender's name (its last character, a ':', dropped), text.
    const char* p = args;
    int from = 0;
    bool failed = false;
    p = read_int_token(p, &from, &failed);
    std::string name;
    if (!failed) {
        while (*p == ' ' || *p == '\t') ++p;
        if (*p == '*') {
            ++p;
            name = line_word(p, kWhisperName);
            if (!name.empty()) name.pop_back();
        }
    }
    const std::string text = line_trimmed(p, kChatText);
    const int me = get_client_state()->my_client_id;
    if (failed || name.size() < 3 || (from == me && value == me)) {
        main_tab(line_trimmed(args, kChatText), HOST_MSG_PRIVATE);
        return;
    }
    host().server_whisper(value, from, name.c_str(), text.c_str());
}

void net_centerprint(int, int, const char* args, std::size_t)
{
    const std::string text = line_trimmed(args, kChatText);
    host().centre_message(kCentreFont, kCentreColour, kCentreSeconds, text.c_str(), "", "", 0, 0);
}

void net_echo(int, int, const char* args, std::size_t length)
{
    const bool passed = length > 1500 && args[1499] == 'A' && args[1500] == '\n';
    if (passed) main_tab("echo test succeded", HOST_MSG_SERVER);
    else main_tab("echo test failed\n", HOST_MSG_INGAME);
}

void net_announce(int, int value, const char* args, std::size_t)
{
    host().announce_callback(value, line_trimmed(args, kChatText).c_str());
}

void net_run(int, int, const char* args, std::size_t)
{
    const std::string line = line_trimmed(args, kChatText);
    if (!line.empty()) host().run_server_command(line.c_str());
}

void net_shout(int, int, const char* args, std::size_t)
{
    host().add_shout(line_trimmed(args, kChatText).c_str());
}

void net_ugc(int, int value, const char* args, std::size_t)
{
    if (value == -1 || !option_table[OPT_AUTOUPDATE].value) return;
    const std::string request = line_trimmed(args, kChatText);
    if (!request.empty()) host().queue_server_download(request.c_str());
}

void net_money(int, int, const char* args, std::size_t)
{
    int v[2] = {};
    if (parse_int_list(args, 2, v) >= 1) host().store_money(v[0], v[1]);
}

void net_ghost(int, int, const char* args, std::size_t)
{
    const char* account = host().account_name();
    char folder[32];
    make_custom_folder(account != nullptr ? account : "", folder);
    take_ghost_equipment(args, folder);
}

void net_clients(int, int value, const char* args, std::size_t)
{
    if (value != 2) return;
    const char* p = args;
    while (*p == ' ') ++p;
    for (int i = 0; i < 2; ++i) {
        std::string name;
        for (; *p != '\0' && *p != '\t' && *p != '\r' && *p != '\n'; ++p)
            if (name.size() < kNameText) name.push_back(*p);
        if (!name.empty()) set_player_name(i, name.c_str());
        if (*p != '\t') break;
        ++p;
    }
}

void net_specs(int, int, const char* args, std::size_t)
{
    get_client_state()->num_specs = set_spectator_list(0, args);
}

void net_bout(int, int value, const char* args, std::size_t)
{
    BoutRaw raw;
    if (parse_bout_fields(args, &raw) != 0) return;
    bout_flag_char(raw.flags, raw.marker);
    update_bout_list(value, raw);
    if (raw.id == -1 && value >= 0 && value < MAX_BOUTS && get_client_state()->num_bouts < get_world()->num_players)
        reset_game(0);
}

