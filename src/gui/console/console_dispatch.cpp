/*
 * Holds the table of console commands and turns one line of text into a handler call.
 * run_console_command copies and trims the line, splits off its first word, looks that up, and
 * checks origin, argument and match type before it opens an output file and runs the handler. A
 * known command that fails a check gives CONSOLE_REFUSED; an unmatched word gives CONSOLE_UNKNOWN,
 * which send_chat treats as leave to send the line on unless it is secret. Word and arguments
 * point into a local copy, so a handler must not keep them after it returns.
 */
#include "gui/console/console_dispatch.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "gui/chat/chat_print.h"
#include "gui/chat/chat_text.h"
#include "gui/chat/msg_type.h"
#include "gui/console/console_appearance.h"
#include "gui/console/console_handlers.h"
#include "gui/console/console_output.h"
#include "match/world/players.h"
#include "shell/base/text16.h"

namespace {
constexpr int NONE = CMD_NO_ARGS, REQ = CMD_ARG_REQUIRED, OPT = CMD_ARG_OPTIONAL;
constexpr int SRV = CMD_SERVER_MATCH, LOC = CMD_LOCAL_PLAY, ANY = CMD_ANYWHERE;
// A row without DISPLAY is refused when the line comes from the server, so adding it to a row
// opens that command to the server.
constexpr unsigned DISPLAY = CMD_SERVER_MAY_RUN, SECRET = CMD_SECRET_ARGS;
}  // namespace

// name, alias, help, handler, args, context, short help, flags
constexpr ConsoleCommand console_commands[CONSOLE_COMMAND_COUNT + 1] = {
    {"clear", "cl", "- Clears the chat", cmd_clear, NONE, ANY, 0, DISPLAY},
    {"chatlines", "chl", "num", cmd_chatlines, REQ, ANY, 0, DISPLAY},
    {"set", "se", "<name> [value]", cmd_set, OPT, ANY, 0, 0},
    {"emote", "em", "message", cmd_server_line, REQ, SRV, 1, 0},
    {"shout", "sh", "message", cmd_shout, REQ, ANY, 1, 0},
    {"spec", "sp", "- Spectate", cmd_server_line, NONE, SRV, 1, 0},
    {"enter", "en", "- Re-join", cmd_server_line, NONE, SRV, 1, 0},
    {"addbuddy", "ab", "playername", cmd_addbuddy, REQ, ANY, 1, 0},
    {"removebuddy", "rb", "playername", cmd_removebuddy, REQ, ANY, 1, 0},
    {"listbuddy", "lb", "- Lists your buddies", cmd_listbuddy, NONE, ANY, 1, DISPLAY},
    {"list", "li", "- Lists all servers", cmd_list, NONE, ANY, 1, DISPLAY},
    {"refresh", "rf", "- Refresh servers list", cmd_refresh, NONE, ANY, 1, 0},
    {"search", "sa", "playername", cmd_search, OPT, ANY, 1, DISPLAY},
    {"download", "dl", "playername", cmd_download, REQ, ANY, 1, 0},
    {"join", "jo", "room", cmd_join, OPT, ANY, 1, 0},
    {"chat", "ch", "room", cmd_chat, REQ, ANY, 1, 0},
    {"rpg", "rp", "x y z sp e st", cmd_server_line, REQ, ANY, 1, 0},
    {"reset", "rt", "", cmd_reset, NONE, ANY, 1, 0},
    {"pass", "pa", "<password>", cmd_server_line, REQ, SRV, 0, SECRET},
    {"operator", "op", "username", cmd_server_line, REQ, SRV, 0, 0},
    {"deoperator", "deop", "username", cmd_server_line, REQ, SRV, 0, 0},
    {"login", "lo", "user pwd", cmd_login, OPT, SRV, 0, SECRET},
    {"rememberme", "rm", "", cmd_rememberme, NONE, ANY, 0, 0},
    {"forgetme", "fm", "", cmd_forgetme, NONE, ANY, 0, 0},
    {"history", "hi", "", cmd_history, NONE, ANY, 0, DISPLAY},
    {"closetab", "ct", "", cmd_closetab, NONE, ANY, 0, DISPLAY},
    {"addtab", "at", "name", cmd_addtab, REQ, ANY, 0, DISPLAY},
    {"specall", "spa", "", cmd_server_line, NONE, SRV, 0, 0},
    {"kick", "ki", "playername", cmd_server_line, REQ, SRV, 0, 0},
    {"mute", "mu", "playername", cmd_server_line, REQ, SRV, 0, 0},
    {"unmute", "un", "playername", cmd_server_line, REQ, SRV, 0, 0},
    {"whisper", "wh", "playername msg", cmd_whisper, REQ, SRV, 0, 0},
    {"scramble", "scr", "", cmd_server_line, NONE, SRV, 0, 0},
    {"nudge", "nud", "playername pos", cmd_server_line, REQ, SRV, 0, 0},
    {"nudgeup", "nu", "playername", cmd_server_line, REQ, SRV, 0, 0},
    {"nudgedown", "nd", "playername", cmd_server_line, REQ, SRV, 0, 0},
    {"fspec", "fsp", "playername", cmd_server_line, REQ, SRV, 0, 0},
    {"fenter", "fe", "playername", cmd_server_line, REQ, SRV, 0, 0},
    {"fknock", "fk", "playername", cmd_server_line, REQ, SRV, 0, 0},
    {"lockdown", "ld", "", cmd_server_line, NONE, SRV, 0, 0},
    {"knockout", "ko", "", cmd_server_line, NONE, SRV, 0, 0},
    {"loadmod", "lm", "sambo.zkm", cmd_loadmod, REQ, LOC, 1, 0},
    {"loadscript", "ls", "testlua.lua", cmd_loadscript, REQ, ANY, 0, 0},
    {"removehooks", "rh", "hook", cmd_removehooks, REQ, ANY, 0, 0},
    {"jointsound", "js", "0|1", cmd_option_toggle, OPT, ANY, 0, DISPLAY},
    {"resolution", "re", "w h", cmd_resolution, REQ, ANY, 1, 0},
    {"frameskip", "fs", "0|1", cmd_frameskip, OPT, ANY, 0, DISPLAY},
    {"option", "opt", "<key> <#>", cmd_option, REQ, ANY, 0, 0},
    {"zoomplayer", "zp", "0|1", cmd_zoomplayer, REQ, ANY, 0, DISPLAY},
    {"smoothcamera", "smc", "0|1", cmd_option_switch, OPT, ANY, 0, DISPLAY},
    {"smartcamera", "sc", "0|1", cmd_option_toggle, REQ, ANY, 0, DISPLAY},
    {"exportworld", "ew", "<file.zkm>", cmd_exportworld, REQ, ANY, 0, 0},
    {"exportrules", "er", "<file.zkm>", cmd_exportrules, REQ, ANY, 0, 0},
    {"connect", "co", "ip:port", cmd_connect, OPT, ANY, 0, 0},
    {"disconnect", "di", "", cmd_disconnect, NONE, ANY, 0, 0},
    {"reconnect", "rec", "", cmd_reconnect, NONE, ANY, 0, 0},
    {"povshot", "ps", "filename.pov", cmd_povshot, REQ, ANY, 0, 0},
    {"quit", "qu", "", cmd_quit, NONE, ANY, 0, 0},
    {"loadplayer", "lp", "0|1 <player name>", cmd_loadplayer, REQ, LOC, 0, 0},
    {"loadgui", "lg", "<player name>", cmd_loadgui, REQ, ANY, 0, 0},
    {"altimeter", "am", "0|1", cmd_option_switch, OPT, ANY, 1, DISPLAY},
    {"speedometer", "sm", "0|1", cmd_option_switch, OPT, ANY, 1, DISPLAY},
    {"benchmark", "bm", "0|1", cmd_option_switch, OPT, ANY, 0, DISPLAY},
    {"clearblood", "cb", "", cmd_clearblood, NONE, ANY, 0, DISPLAY},
    {"worldshader", "ws", "id x y z w", cmd_worldshader, REQ, ANY, 0, DISPLAY},
    {"loadworldshader", "lws", "shader.inc", cmd_loadworldshader, REQ, ANY, 0, 0},
    {"exportworldshader", "ews", "shader.inc", cmd_exportworldshader, REQ, ANY, 0, 0},
    {"loadreplay", "lr", "file", cmd_loadreplay, REQ, ANY, 0, 0},
    {"savereplay", "sr", "file", cmd_savereplay, REQ, ANY, 0, 0},
    {"loadflame", "lf", "0|1 id id id id id", cmd_loadflame, REQ, ANY, 0, 0},
    {"cacheflames", "cf", "", cmd_cacheflames, NONE, ANY, 0, 0},
    {"echo", "ec", "<type> message", cmd_echo, REQ, ANY, 0, DISPLAY},
    {"centerprint", "cp", "message", cmd_centerprint, REQ, ANY, 0, DISPLAY},
    {"exec", "ex", "<file.zks>", cmd_exec, REQ, ANY, 0, 0},
    {"ffmpeg", "ff", "infile outfile", cmd_ffmpeg, REQ, ANY, 0, 0},
    {"printrpg", "pr", "player", cmd_printrpg, REQ, ANY, 0, DISPLAY},
    {"depthoffield", "dof", "0|1", cmd_video_effect, OPT, ANY, 0, DISPLAY},
    {"anaglyphic", "an", "0|1", cmd_video_effect, OPT, ANY, 0, DISPLAY},
    {"help", "he", "", cmd_help, OPT, ANY, 0, DISPLAY},
    {"fullhelp", "fh", "", cmd_fullhelp, OPT, ANY, 1, DISPLAY},
    {nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0},
};

namespace {

constexpr int LINE_UNITS = 256;  // 255 units of a line are looked at

// Exact compare of a UTF-16 word with an ASCII name.
bool word_is(const char16_t* word, const char* name)
{
    std::size_t i = 0;
    for (; name[i] != '\0'; ++i)
        if (word[i] != static_cast<unsigned char>(name[i])) return false;
    // The word must end where the name ends; otherwise "clearblood" would match the "clear" row.
    return word[i] == 0;
}

// For the other origins a '>' stays in the argument text as an ordinary character.
bool may_redirect(ConsoleOrigin origin)
{
    return origin == ConsoleOrigin::user || origin == ConsoleOrigin::file;
}

void print_with_word(const char* format, const char16_t* word)
{
    // A UTF-16 unit takes at most 3 bytes in UTF-8, and a surrogate pair 4 for its two units. 255
    // units therefore need at most 765 bytes and a terminator, which fits in 768.
    char narrow[LINE_UNITS * 3];
    utf16_to_utf8(narrow, sizeof narrow, word);
    echo_format(MSGTYPE::INGAME, format, narrow);
}

}  // namespace

// The first matching row wins, so a new name or alias that an earlier row already uses would never
// be reached.
const ConsoleCommand* find_console_command(const char16_t* word)
{
    if (word == nullptr) return nullptr;
    for (const ConsoleCommand* row = console_commands; row->name != nullptr; ++row)
        if (word_is(word, row->name) || word_is(word, row->alias)) return row;
    return nullptr;
}

// With any_case, "LOGIN" finds the login row, which the exact search does not.
const ConsoleCommand* find_console_command_narrow(const char* word, bool any_case)
{
    if (word == nullptr) return nullptr;
    for (const ConsoleCommand* row = console_commands; row->name != nullptr; ++row) {
        if (any_case ? (strcasecmp(word, row->name) == 0 || strcasecmp(word, row->alias) == 0)
                     : (std::strcmp(word, row->name) == 0 || std::strcmp(word, row->alias) == 0))
            return row;
    }
    return nullptr;
}

int console_game_type()
{
    return get_client_state()->game_type;
}

// depth is not examined here; it reaches the handler unchanged in the ConsoleCall.
int run_console_command(const char16_t* line, ConsoleOrigin origin, int depth)
{
    if (line == nullptr) return CONSOLE_UNKNOWN;
    char16_t copy[LINE_UNITS];
    std::size_t n = 0;
    // Works on a copy because the splitting below writes zeros into the text. Units after the
    // 255th are dropped without a message.
    while (n < LINE_UNITS - 1 && line[n] != 0) {
        copy[n] = line[n];
        ++n;
    }
    copy[n] = 0;
    char16_t* text = wstr_trim(copy);
    if (text[0] == 0 || text[0] == u'#') return CONSOLE_UNKNOWN;
    // Filled before the split, which puts a zero over the first blank and leaves only the word in
    // text.
    char whole_line[LINE_UNITS * 3];  // for the diagnostic of an empty argument
    utf16_to_utf8(whole_line, sizeof whole_line, text);

    char16_t* args = nullptr;
    // Only the first blank splits. "echo 4 hi > out.txt" becomes the word "echo" and the arguments
    // "4 hi > out.txt"; the redirection step then leaves "4 hi " and the name "out.txt".
    for (char16_t* p = text; *p != 0; ++p) {
        if (*p == u' ') {
            *p = 0;
            args = p + 1;
            break;
        }
    }
    const char16_t* word = text;
    const ConsoleCommand* row = find_console_command(word);
    // Returns before anything is printed or opened, so the caller can still use the line in
    // another way.
    if (row == nullptr) return CONSOLE_UNKNOWN;

    // This comes before the arguments are looked at, so a refused server line gets no further than
    // its command word.
    if (origin == ConsoleOrigin::server && !(row->flags & CMD_SERVER_MAY_RUN)) {
        std::fprintf(stderr, "run_console_command: refused %s from the server\n", row->name);
        echo_format(MSGTYPE::INGAME, "the server may not run %s", row->name);
        return CONSOLE_REFUSED;
    }

    // The output file: whatever follows a '>' in the arguments, for lines the user wrote.
    char output_path[LINE_UNITS * 3] = "";
    bool redirected = false;
    // Needs a blank after the word: "history > a.txt" redirects, while "history>a.txt" is looked
    // up as one word and not found.
    if (args != nullptr && may_redirect(origin)) {
        for (char16_t* p = args; *p != 0; ++p) {
            // The first '>' with something behind it splits, and later ones become part of the
            // file name. A '>' at the very end stays in the arguments.
            if (*p == u'>' && p[1] != 0) {
                *p = 0;
                char16_t* name = wstr_trim(p + 1);
                from_utf16(output_path, name, sizeof output_path - 1);
                redirected = true;
                break;
            }
        }
    }

    // Stays null for a row that takes no arguments, even when some were typed: "clear abc" runs
    // like "clear".
    const char16_t* handler_args = nullptr;
    if (row->args == CMD_ARG_REQUIRED) {
        // No blank followed the word. The message shows the word as typed, which may be the alias.
        if (args == nullptr) {
            print_with_word("%s needs a parameter", word);
            return CONSOLE_REFUSED;
        }
        char16_t* trimmed = wstr_trim(args);
        // Reached when the redirection took everything, as in "echo > out.txt". Returning here,
        // before console_open, leaves the output file untouched.
        if (trimmed[0] == 0) {
            std::fprintf(stderr, "load is empty for key %s\n", whole_line);
            return CONSOLE_REFUSED;
        }
        handler_args = trimmed;
    } else if (row->args == CMD_ARG_OPTIONAL && args != nullptr) {
        char16_t* trimmed = wstr_trim(args);
        // Blank arguments become null, so a handler has one test for "no argument".
        if (trimmed[0] != 0) handler_args = trimmed;
    }

    // Only rows marked CMD_SERVER_MATCH are held back, and game type 1 is the one that lets them
    // run. Rows marked CMD_LOCAL_PLAY pass this check in either case.
    if (row->context == CMD_SERVER_MATCH && console_game_type() != 1) {
        echo_message("command is only available during multiplayer", MSGTYPE::INGAME);
        return CONSOLE_REFUSED;
    }

    if (redirected) {
        // The name is held in the wire code page, so the permission check gets it in that form and
        // as UTF-8.
        if (!console_may_write(output_path, code_page_to_utf8(output_path).c_str())) return CONSOLE_REFUSED;
        // Opening comes after all the other checks, so a refused line never gets as far as the
        // file.
        if (console_open(output_path) != 0) return CONSOLE_REFUSED;
    }
    // Several rows share a handler, such as cmd_option_switch and cmd_server_line; the row and the
    // typed word let it tell which command was meant.
    const ConsoleCall call = {row, word, origin, depth};
    row->handler(handler_args, call);
    if (redirected) console_close();
    // Handlers return nothing, so this says that the handler was called, not that it succeeded.
    return CONSOLE_RAN;
}

int run_console_command_utf8(const char* line, ConsoleOrigin origin, int depth)
{
    if (line == nullptr) return CONSOLE_UNKNOWN;
    // Wider than the 255 units that are used: the shorter limit is applied later, by the copy in
    // run_console_command.
    char16_t wide[1024];
    utf8_to_utf16_bounded(wide, sizeof wide / sizeof wide[0], line);
    return run_console_command(wide, origin, depth);
}
