/*
 * Checks what a typed chat line turns into: text for the server link, a command for the local
 * console, or nothing. send_chat gets both ways out as callbacks. run_user_line notes the line and
 * then runs the real console, while RECORDING_LINK stores what would be sent and counts drops, so
 * no network is needed. The recorders write to globals that SetUp empties before each test.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/chat/chat_log.h"
#include "gui/console/chat_send.h"
#include "gui/chat/chat_tabs.h"
#include "gui/console/console_dispatch.h"
#include "gui_fixture.h"
#include "match/world/players.h"

namespace {

// One line handed to the link and the tab it came from; the equality lets whole lists be compared
// in order.
struct Sent {
    int tab;
    std::string line;
    bool operator==(const Sent&) const = default;
};
std::vector<Sent> sent;
std::vector<std::string> console_lines;
// What the recording link returns for each send; a test sets it to play a broken link.
int link_answer = 0;
int drops = 0;

int record_send(int tab, const char* line)
{
    sent.push_back({tab, line});
    return link_answer;
}
void record_drop() { ++drops; }
const ChatLink RECORDING_LINK = {record_send, record_drop};

// The real console, seen through a recorder.
int run_user_line(const char* line)
{
    console_lines.push_back(line);
    return run_console_command_utf8(line, ConsoleOrigin::user);
}

class ChatSendTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        sent.clear();
        console_lines.clear();
        link_answer = 0;
        drops = 0;
    }
};

TEST_F(ChatSendTest, ChatLinesAndUnknownWordsGoToTheLink)
{
    struct Case {
        const char* typed;
        std::vector<Sent> want;
    };
    // Plain text gets "SAY " in front, and a slash word the console does not know goes out without
    // its slash; a slash alone is plain text. A newline inside the text becomes a space, because a
    // newline ends a line on the link and "mlogin x y" would otherwise go out as a command of its
    // own. UTF-8 is turned into one byte per character, so c3 a9 leaves as e9.
    const Case cases[] = {
        {"hello all", {{0, "SAY hello all\n"}}},
        {"/", {{0, "SAY /\n"}}},
        {"/vote kick", {{0, "vote kick\n"}}},
        {"/#not a comment here", {{0, "#not a comment here\n"}}},
        {"", {}},
        {"line\nmlogin x y", {{0, "SAY line mlogin x y\n"}}},
        {"caf\xc3\xa9", {{0, "SAY caf\xe9\n"}}},
    };
    for (const Case& c : cases) {
        sent.clear();
        send_chat(0, c.typed, run_user_line, RECORDING_LINK);
        EXPECT_EQ(sent, c.want) << c.typed;
    }
}

TEST_F(ChatSendTest, KnownCommandsNeverLeaveTheProgram)
{
    // Local match: login and pass are refused (server match only), kick too, echo runs, a missing
    // parameter is refused; all of them stay here.
    const char* lines[] = {
        "/login me secret", "/lo me secret", "/pass roompass", "/pa roompass", "/kick uke",
        "/echo hi", "/chatlines", "/echo x > /etc/passwd", "/addtab x > ../out", "/set turnframes 10",
    };
    // sent is not cleared between the lines, so after one leak the later lines fail too; the first
    // failure names the culprit.
    for (const char* line : lines) {
        send_chat(0, line, run_user_line, RECORDING_LINK);
        EXPECT_TRUE(sent.empty()) << line;
    }
    // The same two secrets once more in the other kind of match, where the console no longer
    // refuses them for being local.
    get_client_state()->game_type = 1;
    send_chat(0, "/login me secret", run_user_line, RECORDING_LINK);
    send_chat(0, "/pass roompass", run_user_line, RECORDING_LINK);
    EXPECT_TRUE(sent.empty());
    for (const std::string& line : console_lines) EXPECT_NE(line[0], '/') << "the console gets the line without its slash";
}

TEST_F(ChatSendTest, SecretCommandsInOtherLetterCaseAreNotSentEither)
{
    // Shortened forms count as well: an unknown word would go to the server, and with it the
    // password typed after it.
    for (const char* line : {"/LOGIN me secret", "/Pass roompass", "/PA x", "/Lo me pw"}) {
        send_chat(0, line, run_user_line, RECORDING_LINK);
        EXPECT_TRUE(sent.empty()) << line;
    }
    EXPECT_EQ(current_lines().back(), "Console commands are lower case; nothing was sent");
}

TEST_F(ChatSendTest, APrivateTabWhispersToItsPeer)
{
    const int tab = chat_open_private_tab(4, "uke");
    chat_set_tab_kind(tab, CHAT_TAB_PRIVATE);
    send_chat(tab, "psst", run_user_line, RECORDING_LINK);
    const int room = chat_add_gui_tab("room");
    chat_set_tab_kind(room, CHAT_TAB_ROOM);
    send_chat(room, "hi room", run_user_line, RECORDING_LINK);
    // The tab's kind picks the form: a private tab addresses the name it was opened with, a room
    // tab uses SAY. Both pass their own tab number on, so the link can tell them apart.
    EXPECT_EQ(sent, (std::vector<Sent>{{tab, "whisper uke psst\n"}, {room, "SAY hi room\n"}}));
}

TEST_F(ChatSendTest, ABrokenLinkIsDropped)
{
    link_answer = -1;
    send_chat(0, "anyone?", run_user_line, RECORDING_LINK);
    EXPECT_EQ(drops, 1);
    // Any test for nonzero would drop the link here too, so the count has to stay at 1.
    link_answer = 1;
    send_chat(0, "still?", run_user_line, RECORDING_LINK);
    EXPECT_EQ(drops, 1) << "only -1 means the link broke";
}

}  // namespace
