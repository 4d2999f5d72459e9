// The console's connection and game-server line commands against a session whose link is one end of a socket
// pair: the exact line each command sends, what it prints, what it refuses; and the whisper a server delivers,
// into the tab of its conversation.
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <cstring>
#include <string>
#include <vector>

#include "../online/loopback.h"
#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "gui/chat/chat_server_lines.h"
#include "gui/chat/chat_tabs.h"
#include "gui/console/console_dispatch.h"
#include "gui_fixture.h"
#include "match/world/players.h"
#include "online/endpoint_settings.h"
#include "online/server_session.h"

namespace {

class ConsoleOnline : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ServerSession& s = session();
        close_link(&s.link);
        s.target = LINK_NONE;
        for (char* text : {s.last_server_address, s.account_name, s.account_password, s.login_name, s.login_password,
                           s.whisper_target})
            text[0] = '\0';
        s.stats_path = nullptr;
        reset_program_session_calls();
        // The session's own messages into the main tab, as the program has them.
        program_session_calls().print = [](const char* text, int type) { echo_message_to_tab(0, text, type); };
        saved_endpoints = endpoint_settings();
        endpoint_settings() = EndpointSettings{};
        get_client_state()->game_type = 1;
    }
    void TearDown() override
    {
        close_link(&session().link);
        reset_program_session_calls();
        endpoint_settings() = saved_endpoints;
        get_client_state()->game_type = 0;
        GuiTest::TearDown();
    }
    static ServerSession& session() { return server_session(); }
    void link_to_pair() { ASSERT_EQ(session().link.adopt(pair.ours), 0); }
    int run(const std::string& line) { return run_console_command_utf8(line.c_str(), ConsoleOrigin::user); }

    SocketPair pair;
    EndpointSettings saved_endpoints{};
};

struct SentCase {
    std::string line;
    std::string sent;
    std::vector<std::string> chat;
};

TEST_F(ConsoleOnline, EachServerCommandSendsItsLine)
{
    link_to_pair();
    const SentCase cases[] = {
        {"emote waves", "emote waves\n", {}},
        {"pass hunter2", "pass hunter2\n", {}},
        {"operator bob", "op bob\n", {}},
        {"op bob", "op bob\n", {}},
        {"deoperator bob", "deop bob\n", {}},
        {"spec", "SPEC\n", {"joining spectators"}},
        {"enter", "ENTER\n", {"enter bout list"}},
        {"specall", "specall\n", {}},
        {"lockdown", "lockdown\n", {}},
        {"knockout", "knockout\n", {}},
        {"kick bob", "kick bob\n", {}},
        {"mute bob", "mute bob\n", {}},
        {"unmute bob", "unmute bob\n", {}},
        {"scramble", "scramble\n", {}},
        {"nudge bob 2", "nudge bob 2\n", {}},
        {"nudgeup bob", "nudgeup bob\n", {}},
        {"nudgedown bob", "nudgedown bob\n", {}},
        {"fspec bob", "fspec bob\n", {}},
        {"fenter bob", "fenter bob\n", {}},
        {"fknock bob", "fknock bob\n", {}},
        {"rpg 100 100 100 100 100 100", "rpg 100 100 100 100 100 100\n", {}},
        {"whisper bob see you there", "whisper bob see you there\n", {}},
        {"whisper bob", "", {"whisper needs a name and a message"}},
        {"login", "", {"login needs a name and a password"}},
        {"login me", "", {"login needs a name and a password"}},
        {"login me secret", "mlogin me 5ebe2294ecd0e0f08eab7690d2a6ee69\n", {}},
    };
    for (const SentCase& c : cases) {
        chat_clear_all();
        chat_init_tabs();
        EXPECT_EQ(run(c.line), CONSOLE_RAN) << c.line;
        EXPECT_EQ(pair.read_all(50), c.sent) << c.line;
        EXPECT_EQ(tab_lines(0), c.chat) << c.line;
    }
    EXPECT_STREQ(session().whisper_target, "bob");
    EXPECT_STREQ(session().login_name, "me");
}

TEST_F(ConsoleOnline, OutsideAServerMatchTheyDoNothing)
{
    link_to_pair();
    get_client_state()->game_type = 0;
    EXPECT_EQ(run("kick bob"), CONSOLE_REFUSED);
    EXPECT_EQ(run("rpg 1 2 3 4 5 6"), CONSOLE_RAN) << "the row runs anywhere, the line only in a server match";
    EXPECT_EQ(pair.read_all(50), "");
}

TEST_F(ConsoleOnline, ConnectReconnectDisconnect)
{
    get_client_state()->game_type = 0;
    // No address and no default game server: the chat says so and nothing happens.
    EXPECT_EQ(run("connect"), CONSOLE_RAN);
    std::string shown;
    for (const std::string& row : tab_lines(0)) shown += (shown.empty() ? "" : " ") + row;   // wrapped to the chat
    EXPECT_EQ(shown, missing_endpoint_message(ENDPOINT_GAME_SERVER));
    EXPECT_EQ(run("disconnect"), CONSOLE_RAN);
    EXPECT_EQ(tab_lines(0).back(), "Not connected");

    Listener server;
    const std::string address = "127.0.0.1:" + std::to_string(server.port);
    std::strcpy(endpoint_settings().game_server, address.c_str());
    chat_clear_all();
    EXPECT_EQ(run("connect"), CONSOLE_RAN);
    ASSERT_TRUE(server.accept_one());
    EXPECT_EQ(server.read_accepted().substr(0, 13), "NICK Unnamed\n");
    EXPECT_EQ(tab_lines(0).back(), "Connected to " + address);
    EXPECT_EQ(run("disconnect"), CONSOLE_RAN);
    EXPECT_EQ(tab_lines(0).back(), "Disconnected from " + address);
    EXPECT_EQ(server.read_accepted(), "QUIT\n");

    Listener again;
    const std::string second = "127.0.0.1:" + std::to_string(again.port);
    EXPECT_EQ(run("co " + second), CONSOLE_RAN);
    ASSERT_TRUE(again.accept_one());
    close_link(&session().link);
    again.read_accepted();
    EXPECT_EQ(run("reconnect"), CONSOLE_RAN);
    ASSERT_TRUE(again.accept_one());
    EXPECT_EQ(again.read_accepted().substr(0, 4), "NICK");
}

TEST_F(ConsoleOnline, AReceivedWhisperFindsItsConversation)
{
    get_client_state()->my_client_id = 5;
    char target[32] = "";
    // To oneself from someone without a tab while no whisper target is set: the main tab, as a private line.
    show_received_whisper(5, 6, "bob", "hello", target);
    EXPECT_EQ(tab_lines(0), (std::vector<std::string>{"*bob hello"}));
    EXPECT_EQ(chat_find_tab(6), -1);
    // With a whisper target, the conversation opens under its name and the target is used up.
    std::strcpy(target, "bob");
    show_received_whisper(5, 6, "bob", "again", target);
    const int bob = chat_find_tab(6);
    ASSERT_GT(bob, 0);
    EXPECT_EQ(chat_get_tab_kind(bob), CHAT_TAB_PRIVATE);
    EXPECT_STREQ(target, "");
    // The conversation's tab takes its next lines, the own whisper echoed back too (partner: the line's
    // integer).
    show_received_whisper(5, 6, "bob", "more", target);
    show_received_whisper(6, 5, "me", "hi bob", target);
    EXPECT_EQ(tab_lines(bob), (std::vector<std::string>{"bob: again", "bob: more", "me: hi bob"}));
    // Any other whisper opens a tab for its partner under the name it carries.
    show_received_whisper(7, 5, "me", "to eve", target);
    const int eve = chat_find_tab(7);
    ASSERT_GT(eve, 0);
    EXPECT_EQ(tab_lines(eve), (std::vector<std::string>{"me: to eve"}));
    // Every tab taken: the main tab.
    for (int id = 100; chat_open_private_tab(id, "x") > 0; ++id) {
    }
    show_received_whisper(9, 8, "zed", "no room", target);
    EXPECT_EQ(tab_lines(0).back(), "*zed no room");
    // Server texts come in the wire code page.
    echo_wire_to_tab(0, "caf\xe9", 1);
    EXPECT_EQ(tab_lines(0).back(), "caf\xc3\xa9");
    get_client_state()->my_client_id = 0;
}

}  // namespace
