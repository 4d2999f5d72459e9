// A game server that tries what it may not, against the program's real wiring: RUN lines for every console
// command off the server's allow-list, and a FORWARD from a game server (only the lobby moves the link, and
// only to a host it vouches for; no login goes anywhere else).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../online/loopback.h"
#include "program_session_fixture.h"
#include "gui/console/console_commands.h"
#include "match/host.h"
#include "match/lines/line_commands.h"
#include "match/turn/new_match.h"
#include "match/world/players.h"
#include "online/server_session.h"
#include "render/host.h"
#include "shell/base/base_host.h"
#include "shell/entry/app_callbacks_fill.h"
#include "shell/platform/app_callbacks.h"

namespace {

void server_line(const std::string& text)
{
    unsigned char pending = 0;
    parse_cmd(LINE_NETWORK, text.data(), text.size(), &pending);
}

class HostileServer : public ProgramSession {};

TEST_F(HostileServer, RunLinesRunOnlyTheDisplayCommands)
{
    for (const ConsoleCommand* row = console_commands; row->name != nullptr; ++row) {
        for (const char* word : {row->name, row->alias}) {
            testing::internal::CaptureStderr();
            server_line(std::string("RUN 0;") + word + " x\n");
            const std::string printed = testing::internal::GetCapturedStderr();
            const bool refused = printed.find(std::string("refused ") + row->name + " from the server") != std::string::npos;
            EXPECT_EQ(refused, (row->flags & CMD_SERVER_MAY_RUN) == 0) << word << ": " << printed;
        }
    }
}

TEST_F(HostileServer, AGameServerMovesTheLinkNowhere)
{
    Listener game_server;
    Listener elsewhere;
    ServerSession& session = server_session();
    session.stats_path = nullptr;
    std::strcpy(session.account_name, "zelk");
    std::strcpy(session.account_password, "secret");
    const std::string address = "127.0.0.1:" + std::to_string(game_server.port);
    ASSERT_EQ(connect_to_server(session, address.c_str(), program_session_calls()), 0);
    ASSERT_TRUE(game_server.accept_one());
    game_server.read_accepted();
    ASSERT_EQ(session.target, LINK_GAME_SERVER);

    testing::internal::CaptureStderr();
    server_line("FORWARD 0;127.0.0.1:" + std::to_string(elsewhere.port) + "\n");
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("follow_forward: refused a forward"), std::string::npos) << printed;
    EXPECT_FALSE(elsewhere.accept_one(300)) << "no connection, so no login, went to the named host";
    EXPECT_EQ(net_is_connected(session), 1) << "the link stays with its game server";
    EXPECT_EQ(game_server.read_accepted(100), "") << "not even a QUIT: the link was never moved";
}

TEST_F(HostileServer, TheLobbyMovesTheLinkToItsOwnHost)
{
    Listener lobby;
    Listener game_server;
    ServerSession& session = server_session();
    session.stats_path = nullptr;
    std::strcpy(session.account_name, "zelk");
    std::strcpy(session.account_password, "secret");
    // The link opened towards the lobby (its join port stands in a listener of the test here).
    const std::string lobby_address = "127.0.0.1:" + std::to_string(lobby.port);
    ASSERT_EQ(session.link.init(lobby_address.c_str()), 0);
    session.target = LINK_LOBBY;
    ASSERT_TRUE(lobby.accept_one());

    server_line("FORWARD 0;127.0.0.1:" + std::to_string(game_server.port) + "\n");
    ASSERT_TRUE(game_server.accept_one());
    EXPECT_EQ(game_server.read_accepted().substr(0, 16), "NICK zelk\nmlogin");
    EXPECT_EQ(session.target, LINK_GAME_SERVER);
    EXPECT_EQ(lobby.read_accepted(100), "QUIT\n");
    EXPECT_EQ(get_client_state()->game_type, 1);
}

}  // namespace
