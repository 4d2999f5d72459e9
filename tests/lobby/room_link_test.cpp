// The chat-room links: the lines they understand, their print slots, the keep-alive, and a join through the
// stand-in lobby that moves the link to the stand-in game server (and a move nobody vouched for refused).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../online/loopback.h"
#include "../online/scratch_folder.h"
#include "../online/stand_in_process.h"
#include "match/turn/bout_list.h"
#include "online/lobby/room_link.h"
#include "online/server_session.h"

namespace {

// One call of the tab_line hook. The text is held as a std::string, so a record stays valid after
// the buffer the link passed in has been reused.
struct TabLine {
    int slot;
    std::string text;
    int type;
};
std::vector<TabLine> tab_lines;
void record_tab_line(int slot, const char* text, int type) { tab_lines.push_back({slot, text, type}); }

long fake_now = 1000;
long fake_clock() { return fake_now; }

bool vouch_nothing(const char*) { return false; }
bool vouch_everything(const char*) { return true; }

struct RoomLinkFixture : ::testing::Test {
    void SetUp() override
    {
        tab_lines.clear();
        program_room_link_calls().tab_line = record_tab_line;
        printed = std::tmpfile();
        set_room_print_stream(printed);
        fake_now = 1000;
        link.clock_seconds = fake_clock;
        link.room_list_has = vouch_nothing;
        link.slot = 2;
        // Set from fake_now, so it must come after the clock was put back to 1000; otherwise the
        // first poll could already owe a ping.
        link.next_ping = fake_now + kRoomLinkPingSeconds;
        // The print slots are shared by every link: start with them empty.
        int value = 0;
        char args[16];
        // An INFO line prints the kept slots and empties them. The printed_text() call after it
        // throws that output away, so each test starts with an empty stream as well.
        dispatch_link_line(link, room_link_commands, "INFO 0;", &value, args, sizeof args);
        printed_text();
    }
    void TearDown() override
    {
        set_room_print_stream(nullptr);
        std::fclose(printed);
        reset_program_room_link_calls();
    }
    // Returns what was printed since the previous call and empties the file, so consecutive
    // expectations each see just their own part.
    std::string printed_text()
    {
        std::fflush(printed);
        std::rewind(printed);
        std::string text;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, printed)) > 0;) text.append(buffer, n);
        // The position goes back to the start before the file is cut to length 0. Left at the old
        // end, the next print would land there and leave a run of zero bytes in front of it.
        std::rewind(printed);
        ftruncate(fileno(printed), 0);
        return text;
    }
    // Connects the link to a socket pair and sends it lines, polling once per line.
    void receive(SocketPair& pair, const std::vector<std::string>& lines)
    {
        for (const std::string& line : lines) {
            pair.write(line + "\n");
            link.poll();
        }
    }
    std::FILE* printed = nullptr;
    RoomLink link;
};

struct DispatchCase {
    const char* line;
    int code;
    int value;
    const char* args;
};

// The integer sits between the keyword and the first semicolon, and the rest is text even if it
// holds more semicolons: "SAY 3;hello; there" gives 3 and "hello; there". A comment gives -1 and
// an unknown keyword -2; the unknown line still yields its integer, but no text.
TEST_F(RoomLinkFixture, DispatchGivesTheRowCodeTheIntegerAndTheText)
{
    const DispatchCase cases[] = {
        {"SAY 3;hello; there", ROOM_LINE_SAY, 3, "hello; there"},
        {"FORWARD 0;127.0.0.1:20184", ROOM_LINE_FORWARD, 0, "127.0.0.1:20184"},
        {"BOUT 1;5 0 0 0 0 0 bob 0", ROOM_LINE_BOUT, 1, "5 0 0 0 0 0 bob 0"},
        {"ID 7;", ROOM_LINE_ID, 7, ""},
        {"# a comment", -1, 0, ""},
        {"NOPE 1;x", -2, 1, ""},
        {"say 1;lower case is another keyword", -2, 1, ""},
        {"SAY;no integer", ROOM_LINE_SAY, 0, "no integer"},
        {"", -2, 0, ""},
    };
    for (const DispatchCase& c : cases) {
        tab_lines.clear();
        int value = -5;
        char args[64];
        EXPECT_EQ(dispatch_link_line(link, room_link_commands, c.line, &value, args, sizeof args), c.code) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
        EXPECT_STREQ(args, c.args) << c.line;
    }
    // The text is cut to the buffer.
    char small[6];
    int value = 0;
    dispatch_link_line(link, room_link_commands, "DESC 0;a long description", &value, small, sizeof small);
    EXPECT_STREQ(small, "a lon");
    printed_text();
}

TEST_F(RoomLinkFixture, SaySpecsAndThePrintSlots)
{
    SocketPair pair;
    ASSERT_EQ(link.link.adopt(pair.ours), 0);
    // The percent signs would be read as conversions if the text were ever used as a print format.
    // The SAY line carries a 4, yet the tab gets 2, the link's own slot.
    receive(pair, {"SAY 4;100% of %s and %n stay text", "SPECS 0;ann\tbob", "DESC 0;the room", "CLIENTS 2;a\tb"});
    ASSERT_EQ(tab_lines.size(), 1u);
    EXPECT_EQ(tab_lines[0].slot, 2);
    EXPECT_EQ(tab_lines[0].text, "100% of %s and %n stay text");
    EXPECT_EQ(tab_lines[0].type, 0);
    EXPECT_STREQ(get_spectator_list(2)->names[0], "ann");
    EXPECT_STREQ(get_spectator_list(2)->names[1], "bob");
    EXPECT_EQ(printed_text(), "") << "nothing is printed before an INFO line";
    // DESC arrived before CLIENTS but prints after it, so the slot order decides and not the
    // arrival. The second INFO repeats neither, because the first one emptied the slots.
    receive(pair, {"INFO 3;50% 8", "ZELKADON 30;", "INFO 4;x"});
    EXPECT_EQ(printed_text(), "INFO 3; 50% 8\nCLIENTS 2; a\tb\nDESC 0; the room\nZELKADON 30\nINFO 4; x\n")
        << "every kept text in slot order, as it stands";
    for (int i = 0; i < kRoomPrintSlots; ++i) EXPECT_STREQ(room_print_slot(i), "");
}

TEST_F(RoomLinkFixture, AnIdleLinkPingsEveryTwentySeconds)
{
    SocketPair pair;
    ASSERT_EQ(link.link.adopt(pair.ours), 0);
    link.next_ping = fake_now + kRoomLinkPingSeconds;
    std::string sent;
    // The first ping is due at 1020 and goes out at the first poll past it, 1021. That sets the
    // next to 1041, sent at 1042, and the third would fall after the loop's last second, 1045.
    for (int second = 0; second <= 45; ++second) {
        fake_now = 1000 + second;
        link.poll();
    }
    sent = pair.read_all();
    EXPECT_EQ(sent, "PING\nPING\n") << "at 21 and 42 seconds";
    EXPECT_EQ(printed_text(), "PING\nPING\n");
}

TEST_F(RoomLinkFixture, QuitAndSendOnALinkThatIsNotConnected)
{
    EXPECT_EQ(link.quit(), 1);
    EXPECT_EQ(link.send_line("SAY x\n"), 1);
    SocketPair pair;
    ASSERT_EQ(link.link.adopt(pair.ours), 0);
    EXPECT_EQ(link.quit(), 0);
    EXPECT_EQ(pair.read_all(), "QUIT\nQUIT\n") << "the quit line, then the close's own";
    EXPECT_EQ(link.is_connected(), 0);
    EXPECT_EQ(link.connect("127.0.0.1:1"), 1);
}

TEST_F(RoomLinkFixture, AMoveIsFollowedOnlyWhereTheLobbyOrTheRoomListVouches)
{
    Listener elsewhere("127.0.0.3");
    ASSERT_GE(elsewhere.fd, 0);
    const std::string target = "127.0.0.3:" + std::to_string(elsewhere.port);
    SocketPair pair;
    ASSERT_EQ(link.link.adopt(pair.ours), 0);
    // Adopting a socket skips connect, so the host the move is compared with has to be filled in
    // by hand.
    std::strcpy(link.lobby_host, "127.0.0.1");
    receive(pair, {"FORWARD 0;" + target});
    EXPECT_EQ(link.is_connected(), 1) << "refused: the link stays where it is";
    EXPECT_FALSE(elsewhere.accept_one(200));
    ASSERT_EQ(tab_lines.size(), 1u);
    EXPECT_NE(tab_lines[0].text.find("Ignored a move to " + target), std::string::npos);
    link.room_list_has = vouch_everything;
    std::strcpy(link.user, "bob");
    std::strcpy(link.password_digest, "5eb65d433a752f20d1da4eb86c784c8a");
    receive(pair, {"FORWARD 0;" + target});
    ASSERT_TRUE(elsewhere.accept_one());
    EXPECT_EQ(elsewhere.read_accepted(), "mlogin bob 5eb65d433a752f20d1da4eb86c784c8a\nSPEC\n");
    // One QUIT here against two in the test of quit(): a move just closes the old link, and the
    // close sends its own.
    EXPECT_EQ(pair.read_all(), "QUIT\n") << "the old link is closed";
}

TEST_F(RoomLinkFixture, JoinThroughTheStandInLobbyAndMoveToItsGameServer)
{
    ScratchFolder game_folder;
    // The game server starts first because the lobby is told its address on the command line. Port
    // 0 lets the system pick a free port, which address() then reports.
    StandIn game(game_folder.path, {"--listen", "127.0.0.1:0", "--time-limit", "20"});
    const std::string game_address = game.address();
    ASSERT_FALSE(game_address.empty());
    ScratchFolder lobby_folder;
    StandIn lobby(lobby_folder.path, {"--game", game_address, "--time-limit", "20", "--room-say", "hi room"},
                  "lobby.py");
    const std::string join = lobby.join_address();
    ASSERT_FALSE(join.empty());
    ASSERT_EQ(link.connect_as(join.c_str(), "bob", "secret"), 0);
    EXPECT_STREQ(link.lobby_host, "127.0.0.1");
    ASSERT_EQ(link.send_line("join dojo\n"), 0);
    const int game_port = std::stoi(game_address.substr(game_address.find(':') + 1));
    // The move happens inside poll(), so the loop polls until the link's port is the game
    // server's, for at most 300 rounds of 10 ms, about three seconds.
    for (int i = 0; i < 300 && link.link.port != game_port; ++i) {
        link.poll();
        usleep(10000);
    }
    EXPECT_EQ(link.is_connected(), 1);
    EXPECT_EQ("127.0.0.1:" + std::to_string(link.link.port), game_address);
    ASSERT_FALSE(tab_lines.empty());
    EXPECT_EQ(tab_lines[0].text, "hi room");
    for (int i = 0; i < 20; ++i) {
        link.poll();
        usleep(10000);
    }
    link.quit();
    EXPECT_EQ(lobby.lines_from(1), (std::vector<std::string>{"mlogin bob [digest withheld]", "SPEC", "join dojo", "QUIT"}));
    EXPECT_EQ(game.wait_exit(5000), 0);
    const std::vector<std::string> at_game = game.lines_from(1);
    ASSERT_GE(at_game.size(), 2u);
    EXPECT_EQ(at_game[0], "mlogin bob [digest withheld]");
    EXPECT_EQ(at_game[1], "SPEC");
    printed_text();
}

TEST_F(RoomLinkFixture, EachChatTabSpeaksOnItsOwnLink)
{
    SocketPair main_pair;
    // The main link belongs to the program and outlives this fixture, so the test closes it again
    // at its end.
    ASSERT_EQ(server_session().link.adopt(main_pair.ours), 0);
    SocketPair room_pair;
    RoomLink& room = room_links()[1];
    ASSERT_EQ(room.link.adopt(room_pair.ours), 0);
    EXPECT_EQ(send_to_link(server_session(), 1, "SAY in the room\n"), 0);
    EXPECT_EQ(send_to_link(server_session(), 0, "SAY on the server\n"), 0);
    EXPECT_EQ(send_to_link(server_session(), 5, "SAY tab five\n"), 0) << "tabs without room links use the main link";
    EXPECT_EQ(room_pair.read_all(50), "SAY in the room\n");
    EXPECT_EQ(main_pair.read_all(50), "SAY on the server\nSAY tab five\n");
    // A room link that broke is closed by itself; the main link stays up.
    room_pair.close_peer();
    // A send to a peer that has gone can still succeed before the break shows, so it is tried up
    // to five times.
    for (int i = 0; i < 5 && room.is_connected(); ++i) send_to_link(server_session(), 1, "SAY lost\n");
    EXPECT_EQ(room.is_connected(), 0);
    EXPECT_EQ(server_session().link.is_connected(), 1);
    EXPECT_EQ(send_to_link(server_session(), 1, "SAY back on the main link\n"), 0);
    EXPECT_EQ(main_pair.read_all(50), "SAY back on the main link\n");
    close_link(&server_session().link);
}

}  // namespace
