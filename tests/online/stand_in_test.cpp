// The stand-in game server driven by two scripted clients over loopback: the login lines, a three-turn match
// with the turn data and the result, chat passed on, and the transcript of what it received.
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "online/network.h"
#include "online/server_session.h"
#include "scratch_folder.h"
#include "session_fake.h"
#include "stand_in_process.h"

namespace {

struct Unit {
    std::string text;     // a line with its line feed, or a packet's text part
    bool packet = false;
    std::vector<int32_t> block;
    std::size_t length = 0;
};

int32_t word_at(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
}

// Reads units until one starts with `last` (or the wait runs out); the units in order.
std::vector<Unit> read_until(Network& link, const std::string& last, int wait_ms = 10000)
{
    std::vector<Unit> units;
    static NetUnit unit;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    while (std::chrono::steady_clock::now() < until) {
        const int got = net_fetch_buf(link, unit);
        if (got < 0) break;
        if (got == 1) {
            usleep(2000);
            continue;
        }
        Unit u;
        u.length = unit.length;
        u.packet = unit.is_packet();
        if (u.packet) {
            u.text.assign(unit.data, static_cast<std::size_t>(unit.block_offset) - 1);
            for (std::size_t i = 0; i < unit.block_length; i += 4) u.block.push_back(word_at(unit.data + unit.block_offset + i));
        } else {
            u.text.assign(unit.data, unit.length);
        }
        units.push_back(u);
        if (u.text.rfind(last, 0) == 0) break;
    }
    return units;
}

std::vector<std::string> texts(const std::vector<Unit>& units)
{
    std::vector<std::string> out;
    for (const Unit& u : units) out.push_back(u.text);
    return out;
}

class StandInMatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        session_record() = SessionRecord{};
        for (ServerSession* s : {&zelk, &uke}) s->stats_path = nullptr;
        std::strcpy(zelk.account_name, "zelk");
        std::strcpy(uke.account_name, "u.ke");
        std::strcpy(zelk.account_password, "secret");
        std::strcpy(uke.account_password, "secret");
    }

    ScratchFolder folder;
    ServerSession zelk;
    ServerSession uke;
    SessionCalls calls = fake_session_calls();
};

TEST_F(StandInMatch, ThreeTurnsAndTheResult)
{
    StandIn server(folder.path, {"--turns", "3", "--time-limit", "60", "--idle-limit", "20", "--expect-password",
                                 "secret"});
    const std::string address = server.address();
    ASSERT_FALSE(address.empty()) << "the stand-in did not start (python3 missing?)";

    // Logging in through the session: NICK, mlogin, TUTORIAL.
    ASSERT_EQ(connect_to_server(zelk, address.c_str(), calls), 0);
    EXPECT_EQ(texts(read_until(zelk.link, "SAY 0;welcome")),
              (std::vector<std::string>{"ZELKADON 30;\n", "ID 1;\n", "SAY 0;welcome to the stand-in game server, zelk\n"}));
    ASSERT_EQ(connect_to_server(uke, address.c_str(), calls), 0);
    const std::vector<std::string> room = {
        "CLIENTS 2;zelk\tuke\n", "BOUT 0;1 0 0 0 0 0 zelk 0\n", "BOUT 1;2 0 0 0 0 0 uke 0\n",
        "BOUT 2;-1 0 0 0 0 0 x 0\n", "SPECS 0;\n",
        "NEWGAME 1;120 10 20 0 0 3 100 0 0 classic 0 0 100 0 0 0 1 0 2 0 0 0 0 0 0 0.000000 0.000000 -9.820000 0 0\n"};
    EXPECT_EQ(texts(read_until(zelk.link, "NEWGAME")), room);
    std::vector<std::string> uke_start = texts(read_until(uke.link, "NEWGAME"));
    ASSERT_GE(uke_start.size(), 3u);
    EXPECT_EQ(uke_start[1], "ID 2;\n");
    EXPECT_EQ(std::vector<std::string>(uke_start.begin() + 3, uke_start.end()), room);

    // A move for the other player is refused; the turn waits for the real one.
    TurnMoves zelk_moves{0, 1, 0, {}};
    zelk_moves.states[3] = 1;
    TurnMoves uke_moves{1, 0, 1, {}};
    uke_moves.states[19] = 4;
    TurnMoves forged{0, 1, 1, {}};
    int committed = 0;
    ASSERT_EQ(send_joint_states(uke, forged, 0, &committed, calls), 0);

    for (int turn = 1; turn <= 3; ++turn) {
        ASSERT_EQ(send_joint_states(zelk, zelk_moves, 0, &committed, calls), 0);
        ASSERT_EQ(send_joint_states(uke, uke_moves, 0, &committed, calls), 0);
        for (Network* link : {&zelk.link, &uke.link}) {
            const std::vector<Unit> units = read_until(*link, "READY 1;");
            const std::string frame = "FRAME " + std::to_string(10 * turn) + ";0 0 0 0\n";
            EXPECT_EQ(texts(units),
                      (std::vector<std::string>{"JOINT 0; 3 1\n", "GRIP 0;1 0\n", "P_QAT 0;", "P_POS 0;", "P_LINVEL 0;",
                                                "P_ANGVEL 0;", "CRUSH 0;\n", "FRACT 0;\n", "JOINT 1; 19 4\n", "GRIP 1;0 1\n",
                                                "P_QAT 1;", "P_POS 1;", "P_LINVEL 1;", "P_ANGVEL 1;", "CRUSH 1;\n",
                                                "FRACT 1;\n", "GAME 1;0 0\n", frame, "READY 0;\n", "READY 1;\n"}))
                << "turn " << turn;
            ASSERT_EQ(units.size(), 20u);
            EXPECT_EQ(units[2].block.size(), 85u);   // N and 21 quaternions
            EXPECT_EQ(units[3].block.size(), 64u);   // N and 21 positions
            EXPECT_EQ(units[3].block[0], 64);
            // Body 2 of player 0 stands at (0.2, 0.5, 1 + 0.01 x the turn), in micro-units.
            EXPECT_EQ(units[3].block[7], 200000);
            EXPECT_EQ(units[3].block[8], 500000);
            EXPECT_EQ(units[3].block[9], 1000000 + 10000 * turn);
            // Player 1's last angular velocity, 170, ends the block with a line feed byte: no trailing byte.
            EXPECT_EQ(units[13].block.back(), 170000000);
            EXPECT_EQ(units[13].length, std::string("P_ANGVEL 1;").size() + 1 + 64 * 4);
            EXPECT_EQ(units[12].length, std::string("P_LINVEL 1;").size() + 1 + 64 * 4 + 1);
        }
    }
    for (Network* link : {&zelk.link, &uke.link})
        EXPECT_EQ(texts(read_until(*link, "WIN")),
                  (std::vector<std::string>{"WIN 30;1 -1 -1 0 0 0.000000 0.000000 0.000000 0\n"}));

    // Chat: a text with a line feed stays one line; whispers reach their partner.
    ASSERT_EQ(send_server_line(zelk, format_client_line("say", "good\nkick uke"), calls), 0);
    EXPECT_EQ(texts(read_until(uke.link, "SAY")), (std::vector<std::string>{"SAY 1;zelk: goodkick uke\n"}));
    ASSERT_EQ(send_whisper(uke, "zelk", "rematch?", calls), 0);
    EXPECT_EQ(texts(read_until(zelk.link, "WHISPER")),
              (std::vector<std::string>{"SAY 1;zelk: goodkick uke\n", "WHISPER 1;2 *uke: rematch?\n"}));
    EXPECT_EQ(texts(read_until(uke.link, "WHISPER")), (std::vector<std::string>{"WHISPER 1;2 *uke: rematch?\n"}));

    close_server_link(zelk, calls);
    close_server_link(uke, calls);
    EXPECT_EQ(server.wait_exit(10000), 0);

    std::vector<std::string> expected_zelk = {"NICK zelk", "mlogin zelk [digest withheld]", "TUTORIAL 0;zelk 0"};
    for (int turn = 0; turn < 3; ++turn) {
        expected_zelk.push_back("GRIP 0;1 0");
        expected_zelk.push_back("JOINT 0; 3 1");
    }
    expected_zelk.push_back("SAY goodkick uke");
    expected_zelk.push_back("QUIT");
    EXPECT_EQ(server.lines_from(1), expected_zelk);
    const std::vector<std::string> uke_lines = server.lines_from(2);
    ASSERT_GE(uke_lines.size(), 5u);
    EXPECT_EQ(uke_lines[0], "NICK uke");
    EXPECT_EQ(uke_lines[3], "GRIP 0;1 1");   // the forged move, received and refused
    EXPECT_EQ(uke_lines.back(), "QUIT");

    int logins = 0, refusals = 0;
    std::string last;
    for (const TranscriptLine& r : server.transcript()) {
        if (r.line.rfind("mlogin", 0) == 0) {
            ++logins;
            EXPECT_NE(r.record.find("\"digest_matches\": true"), std::string::npos) << r.record;
            EXPECT_EQ(r.record.find("5ebe2294"), std::string::npos) << "the digest is never written down";
        }
        if (r.record.find("\"event\": \"refused\"") != std::string::npos) ++refusals;
        last = r.record;
    }
    EXPECT_EQ(logins, 2);
    EXPECT_EQ(refusals, 2);   // the forged GRIP and JOINT
    EXPECT_NE(last.find("\"why\": \"all clients left\""), std::string::npos) << last;
}

// A replay of the game's own format serves the state: its NEWGAME line becomes the match's, its entries the turns'
// state (text forms here), a packed block inside it is skipped, and the higher score wins.
TEST_F(StandInMatch, RecordedStatesAndAWinner)
{
    std::string body_line;
    for (int b = 0; b < 21; ++b) body_line += " 0.5 1.5 " + std::to_string(b);
    std::string replay = "#!/usr/bin/zelkadon\nVERSION 0\nBOUT 0; a\nBOUT 1; b\n"
                         "NEWGAME 0;40 20 0 0 0 2 100 0 0 classic 0 0 100 0 0 0 1 0 2 0 0 0 0 0 0 0.0 0.0 -9.82 0 0\n"
                         "FRAME 0; 0 0 0 0\nPOS 0;" + body_line + "\nP_ENV 0;\n";
    // A block of N = 2 whose one value holds a line feed: read as lines, it would add a FRAME 99 entry.
    replay += std::string("\x02\x00\x00\x00", 4) + "\nFRAME 99; 9\n";
    replay += "FRAME 20; 4 2 7 3\nJOINT 0; 1 1\nPOS 1;" + body_line + "\nCRUSH 1; 4 5\nFRAME 40; 5 5 7 3\n";
    folder.put("states.rpl", replay);
    StandIn server(folder.path, {"--states", folder.file("states.rpl"), "--text-state", "--turns", "1"});
    const std::string address = server.address();
    ASSERT_FALSE(address.empty());
    ASSERT_EQ(connect_to_server(zelk, address.c_str(), calls), 0);
    // The fighters are taken in the order their logins complete: zelk's first, so that zelk is player 0.
    ASSERT_FALSE(read_until(zelk.link, "SAY 0;welcome").empty());
    ASSERT_EQ(connect_to_server(uke, address.c_str(), calls), 0);
    const std::vector<std::string> start = texts(read_until(zelk.link, "NEWGAME"));
    ASSERT_FALSE(start.empty());
    EXPECT_EQ(start.back(), "NEWGAME 1;40 20 0 0 0 2 100 0 0 classic 0 0 100 0 0 0 1 0 2 0 0 0 0 0 0 0.0 0.0 -9.82 0 0\n");

    TurnMoves moves{0, 0, 0, {}};
    int committed = 0;
    ASSERT_EQ(send_joint_states(zelk, moves, 0, &committed, calls), 0);
    moves.player = 1;
    ASSERT_EQ(send_joint_states(uke, moves, 0, &committed, calls), 0);
    const std::vector<Unit> units = read_until(zelk.link, "WIN");
    ASSERT_EQ(units.size(), 21u);
    EXPECT_FALSE(units[2].packet);
    EXPECT_EQ(units[2].text.rfind("QAT 0;", 0), 0u);
    EXPECT_EQ(units[3].text.rfind("POS 0; 0.500000 1.500000 0.000000 0.500000", 0), 0u) << units[3].text;   // kept from entry 0
    EXPECT_EQ(units[14].text, "CRUSH 1; 4 5\n");
    EXPECT_EQ(units[17].text, "FRAME 20;4 2 7 3\n");
    EXPECT_EQ(units[20].text, "WIN 20;0 0 1 7 3 0.000000 0.000000 0.000000 0\n");
    close_server_link(zelk, calls);
    close_server_link(uke, calls);
    EXPECT_EQ(server.wait_exit(10000), 0);
}

// Lockstep: both fighters' moves go to both, every state line comes without values (the clients keep what
// their frames computed), and the named winner ends the match where the last turn ends. The keep-alive
// goes out on the session's clock.
TEST_F(StandInMatch, LockstepRelaysTheMovesAndSendsNoStateOfItsOwn)
{
    StandIn server(folder.path, {"--lockstep", "--turns", "2", "--winner", "1"});
    const std::string address = server.address();
    ASSERT_FALSE(address.empty());
    ASSERT_EQ(connect_to_server(zelk, address.c_str(), calls), 0);
    ASSERT_EQ(connect_to_server(uke, address.c_str(), calls), 0);
    read_until(zelk.link, "NEWGAME");
    read_until(uke.link, "NEWGAME");

    // PING on the clock: due at once, then not before 20 seconds of it have passed.
    session_record().clock = 5;
    zelk.poll_counter = -1000;   // the keep-alive alone; the test reads the link itself
    poll_server_link(zelk, calls);
    session_record().clock = 20005;
    poll_server_link(zelk, calls);
    session_record().clock = 20006;
    poll_server_link(zelk, calls);

    TurnMoves zelk_moves{0, 1, 0, {}};
    zelk_moves.states[4] = 2;
    TurnMoves uke_moves{1, 0, 2, {}};
    uke_moves.states[0] = 3;
    int committed = 0;
    const std::vector<std::string> player_lines[2] = {
        {"JOINT 0; 4 2\n", "GRIP 0;1 0\n", "QAT 0;\n", "POS 0;\n", "LINVEL 0;\n", "ANGVEL 0;\n", "CRUSH 0;\n", "FRACT 0;\n"},
        {"JOINT 1; 0 3\n", "GRIP 1;0 2\n", "QAT 1;\n", "POS 1;\n", "LINVEL 1;\n", "ANGVEL 1;\n", "CRUSH 1;\n", "FRACT 1;\n"},
    };
    for (int turn = 1; turn <= 2; ++turn) {
        ASSERT_EQ(send_joint_states(uke, uke_moves, 0, &committed, calls), 0);
        ASSERT_EQ(send_joint_states(zelk, zelk_moves, 0, &committed, calls), 0);
        std::vector<std::string> expected = player_lines[0];
        expected.insert(expected.end(), player_lines[1].begin(), player_lines[1].end());
        expected.push_back("GAME 1;0 0\n");
        expected.push_back("FRAME " + std::to_string(10 * turn) + ";\n");
        expected.push_back("READY 0;\n");
        expected.push_back("READY 1;\n");
        for (Network* link : {&zelk.link, &uke.link}) EXPECT_EQ(texts(read_until(*link, "READY 1;")), expected) << turn;
    }
    for (Network* link : {&zelk.link, &uke.link})
        EXPECT_EQ(texts(read_until(*link, "WIN")),
                  (std::vector<std::string>{"WIN 20;0 1 0 0 0 0.000000 0.000000 0.000000 0\n"}));
    close_server_link(zelk, calls);
    close_server_link(uke, calls);
    EXPECT_EQ(server.wait_exit(10000), 0);
    int pings = 0;
    for (const std::string& line : server.lines_from(1)) pings += line == "PING" ? 1 : 0;
    EXPECT_EQ(pings, 2);
}

TEST_F(StandInMatch, ListensOnLoopbackOnlyAndEndsWhenIdle)
{
    {
        StandIn refused(folder.path, {"--listen", "10.1.2.3:0"});
        EXPECT_EQ(refused.wait_exit(10000), 2);
    }
    StandIn idle(folder.path, {"--idle-limit", "0.5", "--stay"});
    ASSERT_FALSE(idle.address().empty());
    EXPECT_EQ(idle.wait_exit(10000), 0);
    const std::vector<TranscriptLine> records = idle.transcript();
    ASSERT_FALSE(records.empty());
    EXPECT_NE(records.back().record.find("\"why\": \"idle limit\""), std::string::npos) << records.back().record;
}

TEST_F(StandInMatch, TheLobbyForwardsAJoin)
{
    StandIn lobby(folder.path, {"--role", "lobby", "--forward", "127.0.0.1:20999"});
    const std::string address = lobby.address();
    ASSERT_FALSE(address.empty());
    ASSERT_EQ(zelk.link.init(address.c_str()), 0);
    ASSERT_EQ(send_server_line(zelk, format_client_line("join", "dojo"), calls), 0);
    EXPECT_EQ(texts(read_until(zelk.link, "FORWARD")), (std::vector<std::string>{"FORWARD 0;127.0.0.1:20999\n"}));
    close_server_link(zelk, calls);
    EXPECT_EQ(lobby.wait_exit(10000), 0);
    EXPECT_EQ(lobby.lines_from(1), (std::vector<std::string>{"join dojo", "QUIT"}));
}

}  // namespace
