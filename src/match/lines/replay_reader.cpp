#include "match/lines/replay_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "match/lines/line_commands.h"
#include "match/lines/line_numbers.h"
#include "match/lines/line_replay_handlers.h"
#include "match/world/players.h"
#include "shell/base/regular_file.h"
#include "shell/base/replacing_file.h"

namespace {

constexpr int32_t kMaxBlockWords = static_cast<int32_t>(kReplayLineBuffer / 4);

// One unit of the file: a text line (its line feed still in it) or the block after a packed line.
struct ReplayItem {
    std::size_t offset;
    std::size_t length;
};

// Walks the bytes as the reader sees them; the first fault ends the walk with its reason.
struct ReplayScan {
    std::vector<ReplayItem> items;
    bool has_newgame = false;
    std::string error;
};

ReplayScan scan_replay(const unsigned char* data, std::size_t size)
{
    ReplayScan scan;
    std::size_t pos = 0;
    bool pending = false;
    while (pos < size) {
        if (pending) {
            pending = false;
            if (size - pos < 4) {
                scan.error = "truncated: a block has no length";
                return scan;
            }
            const int32_t n = block_word(data + pos, 0);
            if (n < 1) {
                scan.error = "corrupt: block length " + std::to_string(n) + " is below 1";
                return scan;
            }
            if (n > kMaxBlockWords) {
                scan.error = "corrupt: block length " + std::to_string(n) + " is longer than the buffer";
                return scan;
            }
            const std::size_t bytes = static_cast<std::size_t>(n) * 4;
            if (size - pos < bytes) {
                scan.error = "truncated: a block is cut short";
                return scan;
            }
            scan.items.push_back({pos, bytes});
            pos += bytes;
            continue;
        }
        std::size_t end = pos;
        while (end < size && data[end] != '\n' && data[end] != '\0') ++end;
        if (end == size) {
            scan.error = "truncated: the last line has no line end";
            return scan;
        }
        // The line feed stays with the line; a zero byte ends it without being part of it.
        std::size_t length = end - pos + (data[end] == '\n' ? 1 : 0);
        // What does not fit the line buffer is dropped; the rest of the line never becomes a line of its own.
        if (length > kReplayLineBuffer) length = kReplayLineBuffer;
        const char* line = reinterpret_cast<const char*>(data + pos);
        if (length > 0 && !(length == 1 && line[0] == '\n')) {
            scan.items.push_back({pos, length});
            if (length >= 8 && std::strncmp(line, "NEWGAME", 7) == 0 && (line[7] == ' ' || line[7] == '\t'))
                scan.has_newgame = true;
            pending = line_wants_block(line_commands, LINE_REPLAY, line, length);
        }
        pos = end + 1;
    }
    if (pending) scan.error = "truncated: the block after the last line is missing";
    else if (!scan.has_newgame) scan.error = "not a replay: it holds no NEWGAME line";
    return scan;
}

}  // namespace

int check_replay_bytes(const unsigned char* data, std::size_t size, char* why, std::size_t why_size)
{
    const ReplayScan scan = scan_replay(data, size);
    if (why != nullptr && why_size > 0) std::snprintf(why, why_size, "%s", scan.error.c_str());
    return scan.error.empty() ? 0 : 1;
}

int read_replay_bytes(const char* name, const unsigned char* data, std::size_t size)
{
    const ReplayScan scan = scan_replay(data, size);
    if (!scan.error.empty()) {
        std::fprintf(stderr, "read_replay_file %s: %s\n", name != nullptr ? name : "", scan.error.c_str());
        return 1;
    }
    // From here on the match is a replay: its NEWGAME values are then locked against the defaults that a
    // match start applies, so the replay runs on the rules it was recorded with.
    ClientState* client = get_client_state();
    if (client->replay_mode == 0) client->replay_mode = 1;
    replay_reader_begin();
    unsigned char pending = 0;
    for (std::size_t i = 0; i < scan.items.size(); ++i) {
        const ReplayItem& item = scan.items[i];
        parse_cmd(LINE_REPLAY, reinterpret_cast<const char*>(data + item.offset), item.length, &pending);
    }
    replay_reader_end();
    return 0;
}

int read_replay_file(const char* path)
{
    // Only a regular file: a FIFO or a device named as a replay would hold the program or never end.
    std::FILE* file = path != nullptr ? open_regular_file(path) : nullptr;
    if (file == nullptr) {
        std::fprintf(stderr, "Unable to open %s: %s\n", path != nullptr ? path : "", file_failure_text(errno));
        return 1;
    }
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    bool too_large = false;
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        if (bytes.size() + n > kReplayMaxFileSize) {
            too_large = true;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (too_large || failed) {
        std::fprintf(stderr, "read_replay_file %s: %s\n", path, too_large ? "too large to be a replay" : "read error");
        return 1;
    }
    return read_replay_bytes(path, bytes.data(), bytes.size());
}
