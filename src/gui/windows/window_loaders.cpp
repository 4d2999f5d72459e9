#include "gui/windows/window_loaders.h"

#include <cstring>
#include <string>

#include "gui/chat/chat_text.h"
#include "gui/console/console_commands.h"
#include "gui/console/console_dispatch.h"
#include "gui/console/console_handlers.h"
#include "match/flow/replay_control.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"

namespace {

constexpr int kArgUnits = 512;

// The console command's own handler with the text the command would take (UTF-8), as the user's line:
// the windows do exactly what typing the command does, server matches included.
void run_command(const char* name, const char* text)
{
    const ConsoleCommand* row = find_console_command_narrow(name, false);
    if (row == nullptr || row->handler == nullptr) return;
    char16_t word[32];
    utf8_to_utf16_bounded(word, sizeof word / sizeof word[0], name);
    char16_t args[kArgUnits];
    utf8_to_utf16_bounded(args, kArgUnits, text != nullptr ? text : "");
    row->handler(args[0] != 0 ? args : nullptr, ConsoleCall{row, word, ConsoleOrigin::user, 0});
    std::memset(args, 0, sizeof args);  // a login's password stays no longer than the call
}

}  // namespace

// The folder's own file name goes to the loader unchanged (loadreplay would pass it through the wire
// code page first, which a UTF-8 name does not survive).
int load_replay_named(const char* name) { return load_replay_by_name(name); }

void load_mod_named(const char* name) { run_command("loadmod", name); }

void reset_match() { run_command("reset", nullptr); }

void load_script_named(const char* name) { run_command("loadscript", name); }

void load_world_look_named(const char* name) { run_command("loadworldshader", name); }

const char* last_world_look() { return current_world_look_name(); }

void save_replay_named(const char* name) { run_command("savereplay", name); }

void set_rule_line(const char* line) { run_command("set", line); }

void login_to_game_server(const char* name_and_password) { run_command("login", name_and_password); }

MatchRules* rules_in_use() { return console_game_type() == 1 ? get_match_rules() : get_local_rules(); }
