#include "gui/windows/window_loaders.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "gui/chat/chat_print.h"
#include "gui/chat/msg_type.h"
#include "gui/console/console_dispatch.h"
#include "match/flow/game_starts.h"
#include "match/flow/replay_control.h"
#include "match/host.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "render/world_look.h"
#include "shell/base/safe_name.h"
#include "shell/base/text_helpers.h"

namespace {

constexpr std::size_t kLookNameSize = 129;  // the last look's name keeps 128 characters
char last_look[kLookNameSize] = "";

bool server_match() { return get_client_state()->game_type == 1; }

// The server side of these commands (sending the change to the game server) comes with online play.
void server_match_later(const char* what)
{
    echo_format(MSGTYPE::INGAME, "%s in a server match comes with online play", what);
}

}  // namespace

int load_replay_named(const char* name) { return load_replay_by_name(name); }

int load_mod_named(const char* name)
{
    if (server_match()) {
        server_match_later("Changing the mod");
        return 1;
    }
    n_strncpyz(get_local_rules()->mod, name != nullptr ? name : "", sizeof get_local_rules()->mod);
    begin_local_game();
    return 0;
}

void reset_match()
{
    const int type = get_client_state()->game_type;
    if (type == 1) {
        server_match_later("Restarting");
    } else if (type == 0) {
        ready_or_new_game();
    }
}

void load_script_named(const char* name)
{
    // The console's loadscript runs it (it fires leave_game first); the name is a file name, so no '>'
    // in it may redirect anything.
    const std::string line = std::string("loadscript ") + (name != nullptr ? name : "");
    run_console_command_utf8(line.c_str(), ConsoleOrigin::script);
}

int load_world_look_named(const char* name)
{
    std::string path;
    if (safe_path_in("data/shader", name, path) != 0 || import_world_params(path.c_str()) != 0) {
        echo_format(MSGTYPE::INGAME, "unable to load data/shader/%s", name != nullptr ? name : "");
        return 1;
    }
    n_strncpyz(last_look, name, sizeof last_look);
    return 0;
}

const char* last_world_look() { return last_look; }

int save_replay_named(const char* name)
{
    set_fight_name(name);
    ClientState* client = get_client_state();
    if (client->game_type == 0) {
        const char* account = match_host()->account_name();
        set_replay_author(account != nullptr ? account : "");
        reset_player_names();
    }
    const int bout_names = client->game_type == 1 && client->replay_mode == 0 ? 1 : 0;
    std::string path;
    if (save_replay_by_name(name, bout_names, &path) != 0) {
        echo_message("unable to save replay", MSGTYPE::INGAME);
        return 1;
    }
    echo_format(MSGTYPE::INGAME, "saved %s", path.c_str());
    return 0;
}

int set_rule_line(const char* line)
{
    char name[256] = "", value[256] = "";
    if (line == nullptr || std::sscanf(line, "%255s %255[^\n]", name, value) != 2) return 1;
    if (server_match()) {
        server_match_later("Changing the rules");
        return 1;
    }
    const int result = set_rule_option_both(name, value, get_local_rules());
    echo_message(get_rule_option_by_name(name, 0, get_local_rules()), MSGTYPE::INGAME);
    return result;
}

MatchRules* rules_in_use() { return server_match() ? get_match_rules() : get_local_rules(); }
