/*
 * Turns commands and values into lines of text ending in a line feed, without sending anything or
 * keeping state. Fixed command words come from a table, numbers go through snprintf or to_string,
 * and text from the caller is cleaned of line ends or, for the password, hashed, so one call gives
 * at most one line. An unknown command word gives an empty string.
 */
#include "online/client_lines.h"

#include <cstdint>
#include <cstdio>

#include <md5.h>

#include "shell/base/text_helpers.h"

namespace {

// A command word and the line it starts; `text` 1 when the caller's text follows after a blank.
struct ClientLine {
    const char* command;
    const char* line;
    int text;
};

// Matched by exact, case-sensitive comparison; the word sent can differ from the one looked up, as
// setmod goes out as "set mod".
constexpr ClientLine client_line_table[] = {
    {"join", "join", 1},       {"say", "SAY", 1},           {"emote", "emote", 1},       {"pass", "pass", 1},
    {"op", "op", 1},           {"deop", "deop", 1},         {"setmod", "set mod", 1},    {"centerprint", "centerprint", 1},
    {"rpg", "rpg", 1},         {"kick", "kick", 1},         {"mute", "mute", 1},         {"unmute", "unmute", 1},
    {"nudge", "nudge", 1},     {"nudgeup", "nudgeup", 1},   {"nudgedown", "nudgedown", 1}, {"fspec", "fspec", 1},
    {"fenter", "fenter", 1},   {"fknock", "fknock", 1},
    {"enter", "ENTER", 0},     {"spec", "SPEC", 0},         {"ready", "READY", 0},       {"ping", "PING", 0},
    {"quit", "QUIT", 0},       {"specall", "specall", 0},   {"lockdown", "lockdown", 0}, {"knockout", "knockout", 0},
    {"scramble", "scramble", 0}, {"reset", "reset", 0},
};

// The blank is added even before an empty text: "kick" with nothing gives "kick " and a line feed.
// Parts that a caller has cleaned already lose nothing in the second pass.
std::string joined(std::string_view head, std::string_view text)
{
    std::string line(head);
    line += ' ';
    line += clean_line_text(text);
    line += '\n';
    return line;
}

}  // namespace

std::string clean_line_text(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        if (c != '\r' && c != '\n' && c != '\0') out += c;
    return out;
}

std::string nick_from_account(std::string_view name)
{
    char nick[32];
    // At most 255 bytes are taken, so the cleaned name and its terminator fit the 256 of whole.
    const std::string cleaned = clean_line_text(name.substr(0, 255));
    char whole[256];
    n_strncpyz(whole, cleaned.c_str(), sizeof whole);
    sanitize_nick(whole);
    // The cut to 31 comes after the sanitizing, so removed characters don't use up room: 40
    // characters of which 10 are removed keep the other 30.
    n_strncpyz(nick, whole, sizeof nick);
    return nick[0] != '\0' ? std::string(nick) : std::string("Unnamed");
}

std::string format_nick_line(std::string_view nick) { return joined("NICK", nick); }

std::string format_mlogin(std::string_view user, std::string_view password)
{
    char digest[MD5_DIGEST_STRING_LENGTH];
    // The digest is taken over the password's raw bytes, line ends and zeros included; cleaning
    // them out first would change the digest.
    MD5Data(reinterpret_cast<const uint8_t*>(password.data()), password.size(), digest);
    return joined("mlogin", std::string(clean_line_text(user)) + " " + digest);
}

std::string format_tutorial_line(std::string_view name, int beginner)
{
    return "TUTORIAL 0;" + clean_line_text(name) + " " + std::to_string(beginner) + "\n";
}

std::string format_whisper_line(std::string_view name, std::string_view text)
{
    return joined("whisper", clean_line_text(name) + " " + clean_line_text(text));
}

std::string format_set_line(std::string_view option, std::string_view value)
{
    return joined("set", clean_line_text(option) + " " + clean_line_text(value));
}

std::string format_grip_line(int player, int left, int right, int batch)
{
    char line[96];
    std::snprintf(line, sizeof line, "%sGRIP %i;%i %i\n", batch != 0 ? "B_" : "", player, left, right);
    return line;
}

std::string format_joint_line(int player, const int states[kTurnJoints], int batch)
{
    std::string line = (batch != 0 ? "B_JOINT " : "JOINT ") + std::to_string(player) + ";";
    // With only states[3] = 1 and states[7] = 2, player 0 gives "JOINT 0; 3 1 7 2".
    for (int j = 0; j < kTurnJoints; ++j)
        if (states[j] != 0) line += " " + std::to_string(j) + " " + std::to_string(states[j]);
    return line + "\n";
}

std::string format_batch_done_line(int player) { return "BATCH " + std::to_string(player) + ";-1\n"; }

std::string format_shout_line(const float values[6], std::string_view text)
{
    char head[512];   // six floats at their widest still fit
    std::snprintf(head, sizeof head, "SHOUT 0;%.1f %.1f %.1f %.1f %.1f %1.f 0 0 0 ", values[0], values[1], values[2],
                  values[3], values[4], values[5]);
    // Appended outside the buffer, so a long text is not cut at head's 512 bytes.
    return head + clean_line_text(text) + "\n";
}

std::string format_rpg_line(int player, const int values[6])
{
    char line[160];
    std::snprintf(line, sizeof line, "RPG %i;%i %i %i %i %i %i\n", player, values[0], values[1], values[2], values[3],
                  values[4], values[5]);
    return line;
}

std::string format_client_line(std::string_view command, std::string_view text)
{
    for (const ClientLine& row : client_line_table) {
        if (command != row.command) continue;
        return row.text != 0 ? joined(row.line, text) : std::string(row.line) + "\n";
    }
    // No known word gives an empty result, since even one without text ends in a line feed.
    return {};
}
