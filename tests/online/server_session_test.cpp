// The game-server session over socket pairs and loopback listeners: polling, the keep-alive with a clock the
// test sets, dropping a broken link, the login lines and the turn lines.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "loopback.h"
#include "online/endpoint_settings.h"
#include "online/server_session.h"
#include "scratch_folder.h"
#include "session_fake.h"

namespace {

// Runs the session code against a socket pair or loopback listeners, with the rest of the program
// replaced by fake calls. Tests adopt one end of the pair or connect to a Listener, set the clock
// in session_record(), call the session functions, then compare what the peer received with what
// the fakes recorded. The fixture gives each test a new session and a cleared record. Session
// record and endpoint settings are shared by the process, so SetUp resets both and TearDown
// restores the settings.
class Session : public ::testing::Test {
protected:
    // The record must be cleared before it is pointed at this test's session, as the reset would
    // wipe the pointer. Empty endpoint settings mean no default server exists unless a test writes
    // one, and a null stats_path means no report is sent at login.
    void SetUp() override
    {
        session_record() = SessionRecord{};
        session_record().session = &session;
        saved_endpoints = endpoint_settings();
        endpoint_settings() = EndpointSettings{};
        session.stats_path = nullptr;
    }
    void TearDown() override { endpoint_settings() = saved_endpoints; }

    // Afterwards the link owns pair.ours, while the pair still closes its peer end. The ASSERT
    // leaves only this helper, not the test that called it.
    void adopt_pair() { ASSERT_EQ(session.link.adopt(pair.ours), 0); }
    void poll_times(int n)
    {
        for (int i = 0; i < n; ++i) poll_server_link(session, calls);
    }
    std::vector<std::string>& dispatched() { return session_record().dispatched; }
    std::vector<std::pair<std::string, int>>& printed() { return session_record().printed; }

    SocketPair pair;
    ServerSession session;
    SessionCalls calls = fake_session_calls();
    EndpointSettings saved_endpoints{};
};

TEST_F(Session, PingGoesOutEveryTwentySecondsOfTheClock)
{
    adopt_pair();
    // Reading comes round on every third poll; a counter this far below zero keeps it out of the
    // few polls made here.
    session.poll_counter = -1000;   // no reading in this test
    session_record().clock = 1;
    poll_times(1);
    EXPECT_EQ(pair.read_all(50), "PING\n");
    session_record().clock = 20001;   // exactly the next time: not yet
    // The ping at clock 1 set the next time to 1 + 20000 = 20001, and the clock has to be past
    // that, not equal to it.
    poll_times(1);
    EXPECT_EQ(pair.read_all(50), "");
    session_record().clock = 20002;
    // Three polls at the same clock give one ping: the first already moved the next time to 40002.
    poll_times(3);
    EXPECT_EQ(pair.read_all(50), "PING\n");
    session_record().clock = 40001;
    poll_times(1);
    EXPECT_EQ(pair.read_all(50), "");
    session_record().clock = 40003;
    poll_times(1);
    EXPECT_EQ(pair.read_all(50), "PING\n");
    // Counted from the clock at which the ping went out, 40003 + 20000, and not from the time it
    // was due.
    EXPECT_EQ(session.next_ping, 60003);
}

TEST_F(Session, TwoUnitsAreReadOnEveryThirdPoll)
{
    adopt_pair();
    // Puts the next ping far into the future so that the keep-alive stays out of this test.
    session.next_ping = 1 << 30;
    pair.write("SAY 0;one\nSAY 0;two\nSAY 0;three\n");
    poll_times(2);
    EXPECT_TRUE(dispatched().empty());
    poll_times(1);
    EXPECT_EQ(dispatched(), (std::vector<std::string>{"line SAY 0;one\n", "line SAY 0;two\n"}));
    // The sixth poll reads again: it takes the third line and finds nothing for its second unit.
    poll_times(3);
    EXPECT_EQ(dispatched().size(), 3u);
    EXPECT_EQ(dispatched().back(), "line SAY 0;three\n");
    poll_times(3);
    EXPECT_EQ(dispatched().size(), 3u);   // nothing waiting is no failure
    EXPECT_EQ(session.link.is_connected(), 1);
}

TEST_F(Session, APacketIsDispatchedAsItsLineThenItsBlockInOnePoll)
{
    adopt_pair();
    session.next_ping = 1 << 30;
    // With the count word in front, 63 values make 64 words, the 256 bytes reported for the block.
    // The last value ends in a zero byte, not a line feed, so the packet carries a trailing byte,
    // which must not show up in the next line.
    std::vector<int32_t> values(63, 250000);
    pair.write(packet_bytes("P_POS 1;", values, "\n") + "SAY 0;after\n");
    poll_times(3);
    // Line and block together use up one of the two units of a poll, so the SAY line still fits in
    // the same one.
    EXPECT_EQ(dispatched(), (std::vector<std::string>{"line P_POS 1;", "block 256", "line SAY 0;after\n"}));
    EXPECT_EQ(session.block_pending, 0);
}

TEST_F(Session, APackedKeywordOnAPlainLineLeavesNoBlockPending)
{
    adopt_pair();
    session.next_ping = 1 << 30;
    // With a blank in front the link reads a line, yet the dispatcher finds the packed keyword.
    pair.write(" P_POS 1;\nSAY 0;not a block\n");
    poll_times(3);
    // Were a block still pending after the first line, the SAY line would be taken for its data.
    EXPECT_EQ(dispatched(), (std::vector<std::string>{"line  P_POS 1;\n", "line SAY 0;not a block\n"}));
}

TEST_F(Session, AServerThatGoesAwayIsReported)
{
    adopt_pair();
    session.next_ping = 1 << 30;
    pair.write("SAY 0;bye\n");
    // Bytes sent before the close stay readable, so the third poll dispatches the line first and
    // meets the end of the stream on its second unit.
    pair.close_peer();
    poll_times(3);
    EXPECT_EQ(dispatched().size(), 1u);
    ASSERT_EQ(printed().size(), 1u);
    EXPECT_EQ(printed()[0], (std::pair<std::string, int>{"Disconnected. Lost contact with server", kChatInGame}));
    EXPECT_EQ(session_record().bouts_cleared, 1);
    EXPECT_EQ(session.link.socket_fd, -1);
    poll_times(3);   // a closed link is left alone
    EXPECT_EQ(printed().size(), 1u);
}

TEST_F(Session, ALineThatClosesTheLinkEndsTheReadQuietly)
{
    adopt_pair();
    session.next_ping = 1 << 30;
    pair.write("KICK 0;bye\nSAY 0;never read\n");
    poll_times(3);
    // The second unit of this poll is not read once the link is closed, although its bytes are
    // already waiting.
    EXPECT_EQ(dispatched(), (std::vector<std::string>{"line KICK 0;bye\n"}));
    EXPECT_TRUE(printed().empty());
    // The link was still connected when it was closed, so the peer gets the farewell; no lost
    // contact is printed, since this end hung up.
    EXPECT_EQ(pair.read_all(50), "QUIT\n");
}

TEST_F(Session, TurnLinesAndTheCommittedFlag)
{
    adopt_pair();
    TurnMoves moves{1, 1, 0, {}};
    // Only joints with a nonzero state are written, as pairs of index and state: states[3] = 2 and
    // states[17] = 4 become 3 2 17 4.
    moves.states[3] = 2;
    moves.states[17] = 4;
    int committed = 0;
    EXPECT_EQ(send_joint_states(session, moves, 0, &committed, calls), 0);
    EXPECT_EQ(committed, 1);
    EXPECT_EQ(pair.read_all(50), "GRIP 1;1 0\nJOINT 1; 3 2 17 4\n");
    // The third argument puts B_ in front of both keywords.
    EXPECT_EQ(send_joint_states(session, moves, 1, &committed, calls), 0);
    EXPECT_EQ(pair.read_all(50), "B_GRIP 1;1 0\nB_JOINT 1; 3 2 17 4\n");

    int ready = 0;
    EXPECT_EQ(send_ready(session, &ready, calls), 0);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(pair.read_all(50), "READY\n");
}

TEST_F(Session, AFailedTurnLineDropsTheLink)
{
    adopt_pair();
    pair.close_peer();
    TurnMoves moves{0, 0, 0, {}};
    int committed = 0;
    // The failed send reports on stderr; capturing it lets the text be compared. A single message
    // shows that JOINT is not tried after GRIP has failed.
    testing::internal::CaptureStderr();
    EXPECT_EQ(send_joint_states(session, moves, 0, &committed, calls), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Unable to net_send_buf GRIP 0;0 0\n");
    EXPECT_EQ(committed, 0);   // the GRIP line already failed
    // The drop is reported once and clears the bouts once.
    EXPECT_EQ(printed().size(), 1u);
    EXPECT_EQ(session_record().bouts_cleared, 1);

    int ready = 0;
    EXPECT_EQ(send_ready(session, &ready, calls), 1);
    EXPECT_EQ(ready, 1);   // set whether or not the line went out
}

TEST_F(Session, ALineTooLongForAUnitIsNotSentAndTheLinkStays)
{
    adopt_pair();
    testing::internal::CaptureStderr();
    // The limit is 4096 bytes for the whole line: the keyword and blank take 4 and the line feed
    // 1, which leaves 4091 for the text. With 4092 the line would be 4097 bytes and is refused
    // before anything is sent.
    EXPECT_EQ(send_server_line(session, format_client_line("say", std::string(4092, 'x')), calls), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(send_server_line(session, format_client_line("say", std::string(4091, 'x')), calls), 0);
    // Exactly one full line arrives, so no part of the refused one reached the peer.
    EXPECT_EQ(pair.read_all(50).size(), 4096u);
    EXPECT_EQ(session.link.is_connected(), 1);
    EXPECT_TRUE(printed().empty());
}

TEST_F(Session, WhisperRemembersThePartner)
{
    adopt_pair();
    // Line feeds are removed from both the name and the text, because one left inside would split
    // the whisper into two lines for the server.
    EXPECT_EQ(send_whisper(session, "uke\n", "hi\nthere", calls), 0);
    EXPECT_STREQ(session.whisper_target, "uke");
    EXPECT_EQ(pair.read_all(50), "whisper uke hithere\n");
}

TEST_F(Session, ConnectWithoutAnyAddressSaysSoAndDoesNothing)
{
    // SetUp cleared the default server, so the empty address has nothing to fall back on. The call
    // returns before the match is prepared and before the remembered address changes.
    EXPECT_EQ(connect_to_server(session, "", calls), 1);
    ASSERT_EQ(printed().size(), 1u);
    EXPECT_EQ(printed()[0].first, missing_endpoint_message(ENDPOINT_GAME_SERVER));
    EXPECT_EQ(session_record().prepared, 0);
    EXPECT_STREQ(session.last_server_address, "");

    EXPECT_EQ(connect_to_lobby(session, "", "room", calls), 1);
    EXPECT_EQ(printed().back().first, missing_endpoint_message(ENDPOINT_LOBBY));
    EXPECT_EQ(session_record().prepared, 0);
}

TEST_F(Session, ARefusedConnectLeavesAFreshServerMatchBehind)
{
    const std::string address = "127.0.0.1:" + std::to_string(closed_loopback_port());
    EXPECT_EQ(connect_to_server(session, address.c_str(), calls), 1);
    // The match is prepared before the connect is tried, so a refusal still leaves it prepared but
    // not started.
    EXPECT_EQ(session_record().prepared, 1);
    EXPECT_EQ(session_record().started, 0);
    ASSERT_EQ(printed().size(), 1u);
    EXPECT_EQ(printed()[0], (std::pair<std::string, int>{"Failed to connect to " + address + " socket wsa error 111",
                                                        kChatInGame}));
    // The address is remembered even though the connect failed, so it can be used for another try.
    EXPECT_EQ(session.last_server_address, address);
    EXPECT_EQ(session.link.is_connected(), 0);
}

TEST_F(Session, LoginLinesInTheirOrder)
{
    ScratchFolder folder;
    // The report has a carriage return, an empty line and a last line without a line feed; what
    // goes out below has none of the first two and ends every line with a line feed.
    folder.put("stats.dat", "STAT_GRF 0;ZK3.9-beta5,llvmpipe,SUCCESS\r\n\nsecond line");
    const std::string stats = folder.file("stats.dat");
    // stats_path only points at the characters, so the string has to stay alive while connects may
    // read it.
    session.stats_path = stats.c_str();
    std::strcpy(session.account_name, "a.b c");
    std::strcpy(session.account_password, "secret");
    session_record().beginner = 1;

    Listener server;
    const std::string address = "127.0.0.1:" + std::to_string(server.port);
    ASSERT_EQ(connect_to_server(session, address.c_str(), calls), 0);
    ASSERT_TRUE(server.accept_one());
    // NICK comes first, then the login with the password as 32 hex digits instead of plain text,
    // then the report lines and TUTORIAL last. The name loses its dot and blank, and the shortened
    // form is also stored back in the session.
    EXPECT_EQ(server.read_accepted(),
              "NICK abc\n"
              "mlogin abc 5ebe2294ecd0e0f08eab7690d2a6ee69\n"
              "STAT_GRF 0;ZK3.9-beta5,llvmpipe,SUCCESS\n"
              "second line\n"
              "TUTORIAL 0;abc 1\n");
    EXPECT_STREQ(session.account_name, "abc");
    EXPECT_EQ(folder.get("stats.dat"), "(missing)");   // sent, so deleted
    EXPECT_EQ(session_record().started, 1);
    EXPECT_EQ(printed().back(), (std::pair<std::string, int>{"Connected to " + address, kChatInGame}));
    EXPECT_EQ(session.target, LINK_GAME_SERVER);

    // Reconnecting with the remembered address; without a report only TUTORIAL follows mlogin.
    Listener again;
    const std::string second = "127.0.0.1:" + std::to_string(again.port);
    std::strcpy(session.account_name, "");
    ASSERT_EQ(connect_to_server(session, second.c_str(), calls), 0);
    // Connecting elsewhere says goodbye to the old server first. Its login was read above, so only
    // the farewell is left.
    EXPECT_EQ(server.read_accepted(), "QUIT\n");
    // The argument is the session's own address buffer, so connect_to_server has to cope with a
    // source that is also its destination.
    ASSERT_EQ(connect_to_server(session, session.last_server_address, calls), 0);
    ASSERT_TRUE(again.accept_one());
    // Two connections are queued by now and accept takes the older one. An empty name is sent as
    // Unnamed; 14 characters cover that line and the first letter of mlogin.
    EXPECT_EQ(again.read_accepted().substr(0, 14), "NICK Unnamed\nm");
}

TEST_F(Session, TheDefaultGameServerServesAnEmptyAddress)
{
    Listener server;
    const std::string address = "127.0.0.1:" + std::to_string(server.port);
    std::strcpy(endpoint_settings().game_server, address.c_str());
    ASSERT_EQ(connect_to_server(session, nullptr, calls), 0);
    // A null address is treated like an empty one, and the default that was used is what gets
    // remembered.
    EXPECT_EQ(session.last_server_address, address);
    ASSERT_TRUE(server.accept_one());
}

TEST_F(Session, JoiningThroughTheLobbyAndWhatAForwardMayFollow)
{
    // The join port is fixed: a loopback address of its own for this test.
    std::mt19937 pick(std::random_device{}());
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::string host = "127.1." + std::to_string(pick() % 250 + 2) + "." + std::to_string(pick() % 250 + 2);
        Listener lobby(host.c_str(), kLobbyJoinPort);
        if (lobby.fd < 0) continue;
        ASSERT_EQ(connect_to_lobby(session, host.c_str(), "dojo\nkick x", calls), 0);
        ASSERT_TRUE(lobby.accept_one());
        // The line feed in the room name is dropped, so the text after it cannot reach the lobby
        // as a command of its own.
        EXPECT_EQ(lobby.read_accepted(), "join dojokick x\n");
        EXPECT_EQ(session.target, LINK_LOBBY);
        EXPECT_EQ(session_record().prepared, 1);

        // Stands in for the server list and knows one address. It captures nothing, so it converts
        // to a plain function pointer.
        const auto listed = [](const char* address) { return std::strcmp(address, "10.0.0.9:20184") == 0; };
        // The lobby's own host is accepted with a different port or with none. Other hosts need
        // the list to name them, and a null list names nobody.
        EXPECT_TRUE(is_forward_vouched(session, (host + ":20185").c_str(), nullptr));
        EXPECT_TRUE(is_forward_vouched(session, host.c_str(), nullptr));
        EXPECT_FALSE(is_forward_vouched(session, "10.0.0.9:20184", nullptr));
        EXPECT_TRUE(is_forward_vouched(session, "10.0.0.9:20184", listed));
        EXPECT_FALSE(is_forward_vouched(session, "10.0.0.8:20184", listed));
        EXPECT_FALSE(is_forward_vouched(session, "", listed));
        EXPECT_FALSE(is_forward_vouched(session, nullptr, listed));

        // A link towards a game server vouches for nothing.
        Listener server;
        ASSERT_EQ(connect_to_server(session, ("127.0.0.1:" + std::to_string(server.port)).c_str(), calls), 0);
        // The host equals that of the connected game server, yet it is refused, and so is the
        // listed address: the target of the link is decided first.
        EXPECT_FALSE(is_forward_vouched(session, "127.0.0.1:1", listed));
        EXPECT_FALSE(is_forward_vouched(session, "10.0.0.9:20184", listed));
        return;
    }
    GTEST_SKIP() << "no loopback address with a free join port";
}

// A forward the lobby vouches for moves the link and logs in there; one to a server that is not there goes
// back where the link was. One from a game server is refused and the link stays.
TEST_F(Session, AForwardMovesTheLinkOrGoesBack)
{
    Listener lobby;
    Listener server;
    std::strcpy(session.account_name, "zelk");
    const std::string lobby_address = "127.0.0.1:" + std::to_string(lobby.port);
    // connect_to_lobby would use the fixed join port, while this listener has a free one, so the
    // link is opened directly and the target set by hand.
    ASSERT_EQ(session.link.init(lobby_address.c_str()), 0);
    session.target = LINK_LOBBY;
    ASSERT_TRUE(lobby.accept_one());

    const std::string unreachable = "127.0.0.1:" + std::to_string(closed_loopback_port());
    // The forward names the lobby's own host, so it is vouched for without a list. The result is 1
    // even though the way back succeeds.
    EXPECT_EQ(follow_forward(session, unreachable.c_str(), calls, nullptr), 1);
    EXPECT_EQ(printed()[printed().size() - 3].first, "forwarding to " + unreachable);
    // rfind with position 0 matches only at the start, which makes it a prefix test; the error
    // text after it is not compared.
    EXPECT_EQ(printed()[printed().size() - 2].first.rfind("Failed to connect to " + unreachable, 0), 0u);
    EXPECT_EQ(printed().back().first, "Connected to " + lobby_address) << "back where the link was";
    // This has to be read before the next accept_one, which replaces the accepted socket with the
    // one from the return connection.
    EXPECT_EQ(lobby.read_accepted(), "QUIT\n");
    ASSERT_TRUE(lobby.accept_one());
    EXPECT_EQ(lobby.read_accepted().substr(0, 10), "NICK zelk\n");

    // Now a game server's link: its forward is refused, nothing connects, the link stays.
    ASSERT_EQ(session.target, LINK_GAME_SERVER);
    const std::string elsewhere = "127.0.0.1:" + std::to_string(server.port);
    EXPECT_EQ(follow_forward(session, elsewhere.c_str(), calls, nullptr), 1);
    // A short wait, because it is spent in full when no connection arrives.
    EXPECT_FALSE(server.accept_one(200));
    EXPECT_EQ(printed().back().first.rfind("Ignored a move to " + elsewhere, 0), 0u);
    EXPECT_EQ(net_is_connected(session), 1);
}

TEST_F(Session, LinesOnATabAndTheMoneyRecord)
{
    EXPECT_EQ(send_to_link(session, 0, "SAY hi\n"), 1) << "no link: nothing sent";
    adopt_pair();
    EXPECT_EQ(send_to_link(session, 3, "emote waves\n"), 0);
    EXPECT_EQ(pair.read_all(50), "emote waves\n");
    // 1 means nothing was sent, for a missing link as well as for text over the limit; the link
    // stays usable in the second case.
    EXPECT_EQ(send_to_link(session, 0, std::string(kNetUnitLimit + 1, 'x')), 1);
    pair.close_peer();
    EXPECT_EQ(send_to_link(session, 0, "SAY bye\n"), -1) << "a broken link is the caller's to drop";

    EXPECT_EQ(session.money.valid, 0);
    // valid tells a stored amount from the initial state, in which nothing has been stored yet.
    store_money(session, 1234, 7);
    EXPECT_EQ(session.money.money, 1234);
    EXPECT_EQ(session.money.second, 7);
    EXPECT_EQ(session.money.valid, 1);
}

TEST_F(Session, AnUnreachableLobbyIsReported)
{
    std::mt19937 pick(std::random_device{}());
    const std::string host = "127.2." + std::to_string(pick() % 250 + 2) + "." + std::to_string(pick() % 250 + 2);
    // The port written with the host is not the join port.
    EXPECT_EQ(connect_to_lobby(session, (host + ":5").c_str(), "dojo", calls), 1);
    ASSERT_FALSE(printed().empty());
    // The 5 is replaced by the join port 22001, and the message shows the address that was really
    // tried.
    const std::string expected = "Failed to connect to lobby " + host + ":22001 socket wsa error 111";
    EXPECT_EQ(printed().back().first, expected);
}

}  // namespace
