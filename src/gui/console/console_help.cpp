/*
 * Prints help into the chat by walking the command table or the rule table up to its end row,
 * counting lines on the way. Commands are filtered by the game type at the time of the call, rule
 * options are not. The count sets the chat's height, and an unknown selector prints nothing and
 * leaves that height alone.
 */
#include "gui/console/console_help.h"

#include <cstring>

#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "gui/chat/msg_type.h"
#include "gui/console/console_commands.h"
#include "gui/console/console_dispatch.h"
#include "match/world/match_rules.h"

namespace {

// Local play lists everything but server-only rows, a server match everything but local rows.
bool fits_match(const ConsoleCommand& row, int game_type)
{
    if (game_type == 0) return row.context != CMD_SERVER_MATCH;
    if (game_type == 1) return row.context != CMD_LOCAL_PLAY;
    // With any game type but 0 and 1 no command fits, so both command listings are empty.
    return false;
}

int list_commands(bool short_only)
{
    const int game_type = console_game_type();
    int lines = 0;
    for (const ConsoleCommand* row = console_commands; row->name != nullptr; ++row) {
        if ((short_only && !row->short_help) || !fits_match(*row, game_type)) continue;
        echo_format(MSGTYPE::INGAME, "/%s[/%s]  %s", row->name, row->alias, row->help);
        ++lines;
    }
    return lines;
}

int list_rule_options()
{
    int lines = 0;
    for (const RuleOption* option = RULE_OPTIONS; option->id != -1; ++option) {
        echo_format(MSGTYPE::INGAME, "%s[%s]", option->name, option->short_name);
        ++lines;
    }
    return lines;
}

}  // namespace

int print_console_help(const char* selector)
{
    int lines = 0;
    if (selector == nullptr || selector[0] == '\0')
        lines = list_commands(true);
    else if (std::strcmp(selector, "set") == 0)
        lines = list_rule_options();
    else if (std::strcmp(selector, "full") == 0)
        lines = list_commands(false);
    if (lines > 0) chat_set_lines_shown(lines);
    return lines;
}
