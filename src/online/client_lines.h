#pragma once
// Every line the client sends to a game server or the lobby, as pure formatting. Each line ends with a line
// feed. A text filled in goes through clean_line_text first, so no caller's text (typed, from a script, from a
// console file or a server's RUN line) can end the line early and add lines of its own.
#include <string>
#include <string_view>

constexpr int kTurnJoints = 20;   // joints listed in a JOINT line: 0..19

// The text with every carriage return, line feed and zero byte removed.
std::string clean_line_text(std::string_view text);
// The account name as the game servers take it: every character of "~!./\*&| +'/:;<>" removed, cut to 31
// characters; "Unnamed" when nothing is left.
std::string nick_from_account(std::string_view name);

std::string format_nick_line(std::string_view nick);                              // "NICK %s\n" (the nick as given)
// "mlogin %s %s\n": the user and the 32 lower-case hexadecimal digits of the MD5 digest of the password.
std::string format_mlogin(std::string_view user, std::string_view password);
std::string format_tutorial_line(std::string_view name, int beginner);           // "TUTORIAL 0;%s %i\n"
std::string format_whisper_line(std::string_view name, std::string_view text);   // "whisper %s %s\n"
std::string format_set_line(std::string_view option, std::string_view value);    // "set %s %s\n"
// "GRIP %i;%i %i\n" (batch: "B_GRIP ..."): the player, the left hand's grip (body 12) and the right hand's (body 11).
std::string format_grip_line(int player, int left, int right, int batch);
// "JOINT %i;" (batch: "B_JOINT %i;"), then " %i %i" for every joint whose state is not 0, then "\n"; the line
// stands even when no joint is listed.
std::string format_joint_line(int player, const int states[kTurnJoints], int batch);
std::string format_batch_done_line(int player);                                  // "BATCH %i;-1\n"
// "SHOUT 0;%.1f %.1f %.1f %.1f %.1f %1.f 0 0 0 %s\n" (the sixth value is written without decimals).
std::string format_shout_line(const float values[6], std::string_view text);
std::string format_rpg_line(int player, const int values[6]);                    // "RPG %i;%i %i %i %i %i %i\n"

// The lines named by a command word: "kick" with "bob" gives "kick bob\n", "spec" gives "SPEC\n". Words:
// join, say, emote, pass, op, deop, setmod, centerprint, rpg, kick, mute, unmute, nudge, nudgeup, nudgedown,
// fspec, fenter, fknock (each with a text), and enter, spec, ready, ping, quit, specall, lockdown, knockout,
// scramble, reset (without). "" for an unknown word; the text of a word that takes none is ignored.
std::string format_client_line(std::string_view command, std::string_view text = {});
