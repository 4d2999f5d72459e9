// Handlers of the match, rules and file commands. A server match sends the rule changes to the room's
// game server; a local match changes the local rules and starts its matches itself.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "gui/chat/msg_type.h"
#include "gui/console/console_dispatch.h"
#include "gui/console/console_handlers.h"
#include "match/files/mod_files.h"
#include "match/flow/game_starts.h"
#include "match/flow/replay_control.h"
#include "match/host.h"
#include "match/turn/selection.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "online/client_lines.h"
#include "render/player_customs.h"
#include "shell/base/text_helpers.h"

namespace {

constexpr int SET_LISTING_ROWS = 32;  // the chat shows as many as it can (20)

bool server_match() { return console_game_type() == 1; }

// The rules the listing shows: the running match's in a server match, the local copy otherwise.
const MatchRules* rules_in_effect() { return server_match() ? get_match_rules() : get_local_rules(); }

void list_rules()
{
    chat_set_lines_shown(SET_LISTING_ROWS);
    const int game_type = console_game_type();
    const MatchRules* rules = rules_in_effect();
    for (const RuleOption* row = RULE_OPTIONS; row->id != -1; ++row) {
        const std::string value = code_page_to_utf8(get_rule_option(game_type, row->id, rules));
        console_printf(MSGTYPE::INGAME, "set %s %s", row->name, value.c_str());
    }
}

// The file of exportworld and exportrules, written by write: "<what> exported to <path>" or the failure.
void export_file(const char16_t* args, const char* what, int (*write)(const char* path))
{
    ConsoleArg path;
    console_arg(args, path);
    if (!console_may_write(path.text, path.utf8)) return;
    if (write(path.text) != 0)
        echo_format(MSGTYPE::INGAME, "unable to export to %s", path.utf8);
    else
        echo_format(MSGTYPE::INGAME, "%s exported to %s", what, path.utf8);
}

int write_world(const char* path) { return export_world(get_world_def(), path); }

// A player number from the start of the text; -1 when it names no player of the match.
int player_of(const char* text, int players)
{
    const int n = std::atoi(text);
    return n >= 0 && n < players ? n : -1;
}

}  // namespace

void cmd_set(const char16_t* args, const ConsoleCall&)
{
    if (args == nullptr) {
        list_rules();
        return;
    }
    ConsoleArg arg;
    console_arg(args, arg);
    char name[256] = "";
    char value[512] = "";
    const int read = std::sscanf(arg.text, "%255s %511[^\n]", name, value);
    if (read == 2) {
        if (server_match()) {
            console_send_on_tab(format_set_line(name, value));
            return;
        }
        set_rule_option_both(name, value, get_local_rules());
    }
    if (server_match()) return;
    const std::string shown = code_page_to_utf8(get_rule_option_by_name(name, console_game_type(), get_local_rules()));
    echo_message(shown.c_str(), MSGTYPE::INGAME);
}

void cmd_loadmod(const char16_t* args, const ConsoleCall&)
{
    ConsoleArg mod;
    console_arg(args, mod);
    if (server_match()) {
        console_send_on_tab(format_client_line("setmod", mod.text));
        return;
    }
    n_strncpyz(get_local_rules()->mod, mod.text, sizeof get_local_rules()->mod);
    begin_local_game();
}

void cmd_reset(const char16_t*, const ConsoleCall&)
{
    const int game_type = console_game_type();
    if (game_type == 1)
        console_send_on_tab(format_client_line("reset"));
    else if (game_type == 0)
        ready_or_new_game();
}

void cmd_loadreplay(const char16_t* args, const ConsoleCall&)
{
    ConsoleArg name;
    console_arg(args, name);
    load_replay_by_name(name.text);
}

void cmd_savereplay(const char16_t* args, const ConsoleCall&)
{
    ConsoleArg name;
    console_arg(args, name);
    ClientState* client = get_client_state();
    set_fight_name(name.text);
    if (client->game_type == 0 && client->replay_mode == 0) {
        // A local match is the user's own: their account is its author and the name of player 0. A replay
        // being watched keeps the names it was played with.
        const char* account = match_host()->account_name();
        set_replay_author(account != nullptr ? account : "");
        reset_player_names();
    }
    const int bout_names = client->game_type == 1 && client->replay_mode == 0 ? 1 : 0;
    std::string path;
    if (save_replay_by_name(name.text, bout_names, &path) != 0) {
        echo_message("unable to save replay", MSGTYPE::INGAME);
        return;
    }
    echo_format(MSGTYPE::INGAME, "saved %s", code_page_to_utf8(path.c_str()).c_str());
}

void cmd_exportworld(const char16_t* args, const ConsoleCall&)
{
    export_file(args, "World information", write_world);
}

void cmd_exportrules(const char16_t* args, const ConsoleCall&)
{
    export_file(args, "Game rules", export_rules);
}

void cmd_loadplayer(const char16_t* args, const ConsoleCall&)
{
    ConsoleArg arg;
    console_arg(args, arg);
    const int player = player_of(arg.text, get_world()->num_players);
    if (player < 0 || player >= MAX_PLAYERS) {
        echo_message("Player ID out of bounds", MSGTYPE::INGAME);
        return;
    }
    // The name is the word after the number, as long as a player name may be.
    const char* p = arg.text;
    while (*p == ' ' || *p == '\t') ++p;
    while (*p != '\0' && *p != ' ' && *p != '\t') ++p;
    while (*p == ' ' || *p == '\t') ++p;
    std::string name;
    while (*p != '\0' && *p != ' ' && *p != '\t' && name.size() < sizeof PlayerRecord::name - 1) name.push_back(*p++);
    if (name.empty()) {
        echo_message("Usage: /loadplayer 0|1 <player name>", MSGTYPE::INGAME);
        return;
    }
    set_player_nick_and_load(player, name.c_str());
}

void cmd_printrpg(const char16_t* args, const ConsoleCall&)
{
    ConsoleArg arg;
    console_arg(args, arg);
    const int player = player_of(arg.text, MAX_PLAYERS);
    if (player < 0) {
        echo_message("Player ID out of bounds", MSGTYPE::INGAME);
        return;
    }
    std::string strength = format_temp("RPG Strength %i;", player);
    std::string speed = format_temp("RPG Speed %i;", player);
    std::string threshold = format_temp("RPG Dismember Threshold %i;", player);
    for (int j = 0; j < NUM_JOINTS; ++j) {
        const JointDef* joint = player_joint_def(player, j);
        if (joint == nullptr) continue;
        strength += format_temp(" %0.0f", static_cast<double>(joint->strength));
        speed += format_temp(" %0.0f", static_cast<double>(joint->velocity));
        threshold += format_temp(" %i", joint->dm_threshold);
    }
    for (const std::string* line : {&strength, &speed, &threshold}) echo_message(line->c_str(), MSGTYPE::INGAME);
}

void cmd_zoomplayer(const char16_t* args, const ConsoleCall&)
{
    ConsoleArg arg;
    console_arg(args, arg);
    const int player = player_of(arg.text, get_world()->num_players);
    if (player >= 0) set_selected_player(player);
}
