// The client's lines, text for text, and texts that try to end a line early.
#include <string>

#include <gtest/gtest.h>

#include "online/client_lines.h"

namespace {

// The made line is a std::string and is compared by its full length, so a zero byte left inside it
// would show as a difference from the expected text.
struct LineCase {
    std::string made;
    const char* expected;
};

TEST(ClientLines, ExactFormats)
{
    // A joint with 0 is left out of the line. From the second array come the pairs 0 1, 4 3 and 19
    // 4, index before state, and an array of zeros gives a line with no pairs at all.
    const int no_joints[kTurnJoints] = {};
    int some_joints[kTurnJoints] = {};
    some_joints[0] = 1;
    some_joints[4] = 3;
    some_joints[19] = 4;
    // The first five numbers are written with one decimal and the sixth as a whole number. 1.25
    // lies exactly between two results and goes to the even one, 1.2; 3.04 becomes 3.0 and 2.6
    // becomes 3.
    const float shout[6] = {1.25f, -2.0f, 3.04f, 0.5f, 1.0f, 2.6f};
    const int rpg[6] = {1, 2, 3, 4, 5, 6};
    // For grips and joints the last argument chooses the batch form with B_ in front. In
    // format_client_line some words change on the way out, such as say to SAY and setmod to "set
    // mod", while others pass unchanged. A command without an argument drops any text given to it,
    // and an unknown one gives an empty string with no line feed, so nothing is sent by mistake.
    const LineCase cases[] = {
        {format_nick_line("abc"), "NICK abc\n"},
        {format_mlogin("zelk", "secret"), "mlogin zelk 5ebe2294ecd0e0f08eab7690d2a6ee69\n"},
        {format_mlogin("zelk", ""), "mlogin zelk d41d8cd98f00b204e9800998ecf8427e\n"},
        {format_tutorial_line("zelk", 1), "TUTORIAL 0;zelk 1\n"},
        {format_grip_line(0, 1, 0, 0), "GRIP 0;1 0\n"},
        {format_grip_line(1, 2, 1, 1), "B_GRIP 1;2 1\n"},
        {format_joint_line(0, no_joints, 0), "JOINT 0;\n"},
        {format_joint_line(1, some_joints, 0), "JOINT 1; 0 1 4 3 19 4\n"},
        {format_joint_line(1, some_joints, 1), "B_JOINT 1; 0 1 4 3 19 4\n"},
        {format_batch_done_line(1), "BATCH 1;-1\n"},
        {format_whisper_line("uke", "see you"), "whisper uke see you\n"},
        {format_set_line("matchframes", "500"), "set matchframes 500\n"},
        {format_shout_line(shout, "hey"), "SHOUT 0;1.2 -2.0 3.0 0.5 1.0 3 0 0 0 hey\n"},
        {format_rpg_line(0, rpg), "RPG 0;1 2 3 4 5 6\n"},
        {format_client_line("join", "room1"), "join room1\n"},
        {format_client_line("say", "hello all"), "SAY hello all\n"},
        {format_client_line("emote", "waves"), "emote waves\n"},
        {format_client_line("pass", "pw"), "pass pw\n"},
        {format_client_line("op", "uke"), "op uke\n"},
        {format_client_line("deop", "uke"), "deop uke\n"},
        {format_client_line("setmod", "aikido.zkm"), "set mod aikido.zkm\n"},
        {format_client_line("centerprint", "round 2"), "centerprint round 2\n"},
        {format_client_line("rpg", "str 3"), "rpg str 3\n"},
        {format_client_line("kick", "uke"), "kick uke\n"},
        {format_client_line("mute", "uke"), "mute uke\n"},
        {format_client_line("unmute", "uke"), "unmute uke\n"},
        {format_client_line("nudge", "uke 3"), "nudge uke 3\n"},
        {format_client_line("nudgeup", "uke"), "nudgeup uke\n"},
        {format_client_line("nudgedown", "uke"), "nudgedown uke\n"},
        {format_client_line("fspec", "uke"), "fspec uke\n"},
        {format_client_line("fenter", "uke"), "fenter uke\n"},
        {format_client_line("fknock", "uke"), "fknock uke\n"},
        {format_client_line("enter"), "ENTER\n"},
        {format_client_line("spec", "ignored"), "SPEC\n"},
        {format_client_line("ready"), "READY\n"},
        {format_client_line("ping"), "PING\n"},
        {format_client_line("quit"), "QUIT\n"},
        {format_client_line("specall"), "specall\n"},
        {format_client_line("lockdown"), "lockdown\n"},
        {format_client_line("knockout"), "knockout\n"},
        {format_client_line("scramble"), "scramble\n"},
        {format_client_line("reset"), "reset\n"},
        {format_client_line("no such command", "x"), ""},
        {format_client_line("SAY", "x"), ""},   // command words are compared exactly
    };
    for (const LineCase& c : cases) EXPECT_EQ(c.made, c.expected);
}

TEST(ClientLines, ATextWithLineBreaksStaysOneLine)
{
    // The length is given because the text contains a zero byte, at which a string made from the
    // pointer alone would end. It is 2 + 2 + 8 + 1 + 1 + 4 = 18 characters.
    const std::string hostile = std::string("hi\r\nkick bob\n\0QUIT", 18);
    const float shout[6] = {};
    // Line breaks and zero bytes are removed and nothing is put in their place, so the words
    // around them run together. Both arguments of a line are treated this way, the name as well as
    // the text.
    const LineCase cases[] = {
        {format_client_line("say", hostile), "SAY hikick bobQUIT\n"},
        {format_client_line("kick", "bob\nop me"), "kick bobop me\n"},
        {format_whisper_line("u\nke", "a\rb"), "whisper uke ab\n"},
        {format_set_line("mod\n", "x\ny"), "set mod xy\n"},
        {format_tutorial_line("ze\nlk", 0), "TUTORIAL 0;zelk 0\n"},
        {format_mlogin("ze\nlk", "pw"), "mlogin zelk 8fe4c11451281c094a6578e6ddbf5eed\n"},
        {format_nick_line("a\nb"), "NICK ab\n"},
        {format_shout_line(shout, "x\ny"), "SHOUT 0;0.0 0.0 0.0 0.0 0.0 0 0 0 0 xy\n"},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(c.made, c.expected);
        // find gives the first line feed, so finding it at the last position proves that there is
        // no other. The server would read anything after an earlier one as a second command.
        EXPECT_EQ(c.made.find('\n'), c.made.size() - 1) << c.made;
        EXPECT_EQ(c.made.find('\r'), std::string::npos) << c.made;
        EXPECT_EQ(c.made.find('\0'), std::string::npos) << c.made;
    }
    // The count of 7 covers a, zero, b, carriage return, c, line feed and d; only the four letters
    // remain.
    EXPECT_EQ(clean_line_text(std::string("a\0b\rc\nd", 7)), "abcd");
}

TEST(ClientLines, NickFromAccountName)
{
    // Characters that a nick may not have are dropped, not replaced, and brackets are kept. If
    // nothing remains, the nick is "Unnamed". Longer names are cut: 40 letters leave 31.
    const struct {
        std::string account;
        const char* nick;
    } cases[] = {
        {"a.b c", "abc"},
        {"", "Unnamed"},
        {"~!./\\*&| +'/:;<>", "Unnamed"},
        {"[clan]zelk", "[clan]zelk"},
        {"ze\nlk", "zelk"},
        {std::string(40, 'n'), "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"},   // 31 characters
    };
    for (const auto& c : cases) EXPECT_EQ(nick_from_account(c.account), c.nick) << c.account;
}

}  // namespace
