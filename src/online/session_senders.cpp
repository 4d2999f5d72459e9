/*
 * Builds the session's outgoing lines and puts them on the main link. The senders hand their lines
 * to send_server_line, which checks the length and drops the link when a send fails;
 * send_joint_states instead sends on its own, as it sets the committed flag between its two lines.
 * A return of 1 does not prove that the link was dropped: an overlong line is refused with the
 * link left up.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "online/server_session.h"
#include "shell/base/text_helpers.h"

namespace {

// With units of 4,096 bytes this is 4,095 characters, so a full line and its line feed just pass
// the length check in send_server_line.
constexpr std::size_t kStatsLineLimit = kNetUnitLimit - 1;   // characters before the line feed

// The capability report's lines, each ending with a line feed; the rest of an overlong line is dropped, so a
// line is never sent in two pieces. false when the file cannot be read (no file: no lines, true).
bool read_stats_lines(const char* path, std::string& lines, int& count)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return errno == ENOENT;
    std::string line;
    bool overlong = false;
    for (int c = std::fgetc(file);; c = std::fgetc(file)) {
        // The end of the file also closes a last line that has no line feed. Empty lines are
        // skipped: "a\r\n\r\nb" gives "a\nb\n" and adds 2 to the count.
        if (c == EOF || c == '\n') {
            if (!line.empty()) {
                lines += line + "\n";
                ++count;
            }
            line.clear();
            overlong = false;
            if (c == EOF) break;
            continue;
        }
        if (c == '\r' || c == '\0' || overlong) continue;
        // A line of exactly 4,095 characters is kept whole; one character more sets the flag, and
        // the skipping lasts until the next line feed.
        if (line.size() == kStatsLineLimit) overlong = true;
        else line += static_cast<char>(c);
    }
    // fgetc returns EOF for a read error as well as for the end of the file. Only ferror tells
    // them apart, and it has to be asked before fclose.
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

}  // namespace

int send_server_line(ServerSession& session, const std::string& line, const SessionCalls& calls)
{
    // A server reads units of at most 4,096 bytes and drops a link that sends more.
    if (line.size() > kNetUnitLimit) {
        std::fprintf(stderr, "send_server_line: a line of %zu bytes is longer than the link takes; not sent\n", line.size());
        return 1;
    }
    if (net_send_buf(session.link, line.data(), line.size()) == 0) return 0;
    drop_server_link(session, calls);
    return 1;
}

int send_nick(ServerSession& session, const SessionCalls& calls)
{
    const std::string nick = nick_from_account(session.account_name);
    n_strncpyz(session.account_name, nick.c_str(), sizeof session.account_name);
    return send_server_line(session, format_nick_line(nick), calls);
}

int send_mlogin(ServerSession& session, const char* user, const char* password, const SessionCalls& calls)
{
    // Returns before send_server_line, whose failed send would print the lost contact message for
    // a link that is already down.
    if (!session.link.is_connected()) return 1;
    return send_server_line(session, format_mlogin(user != nullptr ? user : "", password != nullptr ? password : ""),
                            calls);
}

int send_stats_and_tutorial(ServerSession& session, const SessionCalls& calls)
{
    std::string lines;
    int count = 0;
    if (session.stats_path != nullptr && !read_stats_lines(session.stats_path, lines, count))
        std::fprintf(stderr, "send_stats_and_tutorial: cannot read %s\n", session.stats_path);
    if (count > 0) {
        for (std::size_t start = 0; start < lines.size();) {
            // Each stored line ends with a line feed, so find succeeds, and the 1 added keeps that
            // feed in the piece. For "ab\ncd\n" the pieces run from 0 to 3 and from 3 to 6.
            const std::size_t end = lines.find('\n', start) + 1;
            if (send_server_line(session, lines.substr(start, end - start), calls) != 0) return 1;   // the file stays
            start = end;
        }
        std::remove(session.stats_path);
    }
    return send_server_line(session, format_tutorial_line(session.account_name, calls.beginner()), calls);
}

int send_ready(ServerSession& session, int* ready_flag, const SessionCalls& calls)
{
    if (ready_flag != nullptr) *ready_flag = 1;
    return send_server_line(session, format_client_line("ready"), calls);
}

int send_joint_states(ServerSession& session, const TurnMoves& moves, int batch, int* committed,
                      const SessionCalls& calls)
{
    const std::string lines[2] = {format_grip_line(moves.player, moves.grip_left, moves.grip_right, batch),
                                  format_joint_line(moves.player, moves.states, batch)};
    for (int i = 0; i < 2; ++i) {
        // Set after the GRIP line went out and before the JOINT line is tried: a failure of the
        // first leaves the flag as it was, a failure of the second leaves it at 1.
        if (i == 1 && committed != nullptr) *committed = 1;
        if (net_send_buf(session.link, lines[i].data(), lines[i].size()) != 0) {
            // The length less one leaves the line's own line feed out of the message.
            std::fprintf(stderr, "Unable to net_send_buf %.*s\n", static_cast<int>(lines[i].size() - 1), lines[i].c_str());
            drop_server_link(session, calls);
            return 1;
        }
    }
    return 0;
}

int send_whisper(ServerSession& session, const char* name, const char* text, const SessionCalls& calls)
{
    const std::string partner = clean_line_text(name != nullptr ? name : "");
    // Stored before the send, so the name stays the whisper target even when the line does not go
    // out.
    n_strncpyz(session.whisper_target, partner.c_str(), sizeof session.whisper_target);
    return send_server_line(session, format_whisper_line(partner, text != nullptr ? text : ""), calls);
}

void ensure_default_nick(ServerSession& session)
{
    if (session.account_name[0] == '\0') n_strncpyz(session.account_name, "uke", sizeof session.account_name);
}
