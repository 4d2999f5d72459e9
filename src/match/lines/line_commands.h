#pragma once
// The line-command grammar shared by game-server lines, replay files and the lobby's room list: a keyword, a
// blank, an integer, a semicolon and the arguments. One table pairs every keyword with a handler per reading
// mode; a row whose flags carry kLinePacked is followed by a packed block that the caller hands in next.
#include <cstddef>

enum LineMode { LINE_REPLAY = 0, LINE_NETWORK = 1, LINE_ROOM_LIST = 2, LINE_FOURTH = 3 };

constexpr int kLineBodyState = 1;   // the kind bits group the rows; only kLinePacked is read
constexpr int kLineInput = 2;
constexpr int kLineOther = 4;
constexpr int kLinePacked = 8;

constexpr std::size_t kLineLimit = 2048;   // longer lines are dropped

// (always 0, the line's integer, the arguments after the semicolon or the block, their length in bytes).
// Text arguments are terminated; a block is the raw words, N first.
using LineHandler = void (*)(int zero, int value, const char* args, std::size_t length);

struct LineCommand {
    const char* keyword;     // null ends the table
    LineHandler network;     // mode 1
    LineHandler replay;      // mode 0
    LineHandler room_list;   // mode 2
    LineHandler fourth;      // mode 3, which no reader uses
    int flags;
};

constexpr int kLineCommandCount = 93;
// The table in its fixed order, ended by a row with a null keyword.
extern const LineCommand line_commands[kLineCommandCount + 1];

// Dispatches one line (or, when *block_pending is set, the block of the packed line before it) in a mode.
// `pending` is owned by the caller; each reader keeps its own.
void parse_cmd(int mode, const char* data, std::size_t length, unsigned char* block_pending);
void parse_cmd(int mode, const char* line, unsigned char* block_pending);
// The same over another table (tests and tools).
void parse_cmd_in(const LineCommand* table, int mode, const char* data, std::size_t length,
                  unsigned char* block_pending);
// Whether the line would leave a block pending in that mode; prints and calls nothing.
bool line_wants_block(const LineCommand* table, int mode, const char* data, std::size_t length);
// The row of a keyword, or null.
const LineCommand* find_line_command(const LineCommand* table, const char* keyword);
