#pragma once
// The console's command table: one row per command word, read by the dispatcher, the help listings,
// the origin checks and the secret-argument masking.

// What running a line came to. Only an unknown word may be sent on to the server as a chat command.
enum ConsoleResult : int {
    CONSOLE_RAN = 0,
    CONSOLE_UNKNOWN = 1,  // a comment, an empty line or no command
    CONSOLE_REFUSED = 2,  // a known command that did not run: missing argument, wrong match, origin, output file
};

// Where a line comes from. The game server's lines run only the display commands flagged for them;
// '>' redirection is honoured only for the user's own lines and console script files.
enum class ConsoleOrigin : int { user, file, script, server };

enum ConsoleArgs : int { CMD_NO_ARGS = 0, CMD_ARG_REQUIRED = 1, CMD_ARG_OPTIONAL = 2 };
// 1 only in a server match; 2 meant for local play (hidden from the listings in a server match);
// 3 everywhere.
enum ConsoleContext : int { CMD_SERVER_MATCH = 1, CMD_LOCAL_PLAY = 2, CMD_ANYWHERE = 3 };
enum ConsoleFlag : unsigned {
    CMD_SERVER_MAY_RUN = 1u,  // display only: writes no file, opens no connection, runs nothing
    CMD_SECRET_ARGS = 2u,     // arguments never stored in the history nor echoed
};

struct ConsoleCommand;
// One run of a handler: the row, the word as typed, the line's origin and its script-file nesting.
struct ConsoleCall {
    const ConsoleCommand* command;
    const char16_t* word;
    ConsoleOrigin origin;
    int depth;
};
// The argument text, trimmed, or null (no argument, or the row takes none).
using ConsoleHandler = void (*)(const char16_t* args, const ConsoleCall& call);

struct ConsoleCommand {
    const char* name;   // null in the end row
    const char* alias;
    const char* help;   // argument hint or description for the listings
    ConsoleHandler handler;
    int args;           // ConsoleArgs
    int context;        // ConsoleContext
    int short_help;     // 1: in the short listing
    unsigned flags;     // ConsoleFlag bits
};

constexpr int CONSOLE_COMMAND_COUNT = 80;
extern const ConsoleCommand console_commands[CONSOLE_COMMAND_COUNT + 1];

// The row whose name, else alias, equals the word exactly (case matters); null for none.
const ConsoleCommand* find_console_command(const char16_t* word);
// The same for an 8-bit word; any_case also takes other letter case.
const ConsoleCommand* find_console_command_narrow(const char* word, bool any_case);
