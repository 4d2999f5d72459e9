#include "match/lines/line_commands.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "match/lines/line_numbers.h"

namespace {

// What a packed line leaves for its block: the row and the integer. Per thread, because the room-list worker
// dispatches its lines beside the main thread's readers.
thread_local const LineCommand* remembered_row = nullptr;
thread_local int remembered_value = 0;

LineHandler column(const LineCommand& row, int mode)
{
    switch (mode) {
    case LINE_NETWORK: return row.network;
    case LINE_REPLAY: return row.replay;
    case LINE_ROOM_LIST: return row.room_list;
    case LINE_FOURTH: return row.fourth;
    default: return nullptr;
    }
}

// The line as one diagnostic line: without its line end.
std::string shown(const char* data, std::size_t length)
{
    std::string text(data, length);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

}  // namespace

const LineCommand* find_line_command(const LineCommand* table, const char* keyword)
{
    // The first letter first: a whole comparison only for the few rows that can match.
    for (const LineCommand* row = table; row->keyword != nullptr; ++row)
        if (row->keyword[0] == keyword[0] && std::strcmp(row->keyword, keyword) == 0) return row;
    return nullptr;
}

namespace {

// One line through the grammar. With `run` false nothing is printed, called or remembered: the answer is
// only whether the line would leave a block pending (the replay reader checks a whole file this way first).
bool dispatch(const LineCommand* table, int mode, const char* data, std::size_t length,
              unsigned char* block_pending, bool run)
{
    if (data == nullptr) return false;
    if (run && block_pending != nullptr && *block_pending != 0) {
        *block_pending = 0;
        const LineCommand* row = remembered_row;
        remembered_row = nullptr;
        if (row == nullptr) return false;
        const LineHandler handler = mode == LINE_NETWORK ? row->network : (mode == LINE_REPLAY ? row->replay : nullptr);
        if (handler != nullptr) handler(0, remembered_value, data, length);
        return false;
    }
    if (run) remembered_row = nullptr;
    if (length == 0 || data[0] == '#') return false;
    if (length > kLineLimit) {
        if (run) std::fprintf(stderr, "parse_cmd line too long (%zu characters)\n", length);
        return false;
    }
    // A terminated copy: the line may come without its terminator or hold a zero byte.
    char line[kLineLimit + 1];
    std::memcpy(line, data, length);
    line[length] = '\0';

    char keyword[kLineLimit + 1];
    std::size_t k = 0;
    const char* p = line;
    while (*p == ' ' || *p == '\t') ++p;
    while (*p != '\0' && *p != ' ' && *p != '\t') keyword[k++] = *p++;
    keyword[k] = '\0';
    bool failed = k == 0;
    int value = 0;
    if (!failed) read_int_token(p, &value, &failed);
    if (failed) {
        if (run) std::fprintf(stderr, "parse_cmd wrong start %s\n", shown(line, std::strlen(line)).c_str());
        return false;
    }
    const LineCommand* row = find_line_command(table, keyword);
    if (row == nullptr) {
        if (run) std::fprintf(stderr, "parse_cmd no op found %s\n", shown(line, std::strlen(line)).c_str());
        return false;
    }
    const char* semicolon = std::strchr(line, ';');
    const char* args = semicolon != nullptr ? semicolon + 1 : "";
    const LineHandler handler = column(*row, mode);
    if (handler == nullptr) return false;
    if ((mode == LINE_REPLAY || mode == LINE_NETWORK) && (row->flags & kLinePacked) != 0) {
        if (!run) return true;
        if (block_pending != nullptr) *block_pending = 1;
        remembered_row = row;
        remembered_value = value;
        return true;
    }
    if (run) handler(0, value, args, std::strlen(args));
    return false;
}

}  // namespace

void parse_cmd_in(const LineCommand* table, int mode, const char* data, std::size_t length,
                  unsigned char* block_pending)
{
    dispatch(table, mode, data, length, block_pending, true);
}

bool line_wants_block(const LineCommand* table, int mode, const char* data, std::size_t length)
{
    return dispatch(table, mode, data, length, nullptr, false);
}

void parse_cmd(int mode, const char* data, std::size_t length, unsigned char* block_pending)
{
    parse_cmd_in(line_commands, mode, data, length, block_pending);
}

void parse_cmd(int mode, const char* line, unsigned char* block_pending)
{
    if (line == nullptr) return;
    parse_cmd_in(line_commands, mode, line, std::strlen(line), block_pending);
}
