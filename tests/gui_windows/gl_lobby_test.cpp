// The lobby in the running interface (real GUI manager, real wiring, Mesa under Xvfb), from the lobby window
// into a room: the stand-in lobby's rooms are listed and drawn, a header click sorts them, a double click joins
// the chosen room, the lobby moves the link to the stand-in game server, the Hud lists the room's members and
// spectators, and its operator popup sends a kick.
#include "gl_screens_fixture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "../online/scratch_folder.h"
#include "../online/stand_in_process.h"
#include "gui/windows/hud_window.h"
#include "gui/windows/lobby_window.h"
#include "online/endpoint_settings.h"
#include "online/lobby/server_list.h"
#include "online/server_session.h"
#include "online/web/web_login.h"

namespace {

// Runs one long path against two helper processes, a game server and a lobby that is given the
// game server's address. A worker fills the server list, clicks in the lobby window choose and
// join a room, and polling the link then fills the client state that the Hud shows. The helpers
// answer in their own time, so each wait is a loop with a fixed limit, followed by a check that
// fails if the limit ran out. The endpoint settings, server list, login mark and link are
// program-wide, so the end of the test puts them back or clears them.
class LobbyScreens : public GuiScreens {};

bool has_line(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(LobbyScreens, TheLobbyListsJoinsARoomAndTheHudShowsItsPlayers)
{
    const std::string host_text = own_loopback_host(92);
    // Points into host_text, which must stay alive and unchanged while host is in use.
    const char* host = host_text.c_str();
    ScratchFolder game_folder;
    // Port 0 lets the system pick a free port, so the real address has to be asked for afterwards.
    // The scripted lines name one player, client1, and one spectator, watcher, the two names the
    // Hud must list.
    StandIn game(game_folder.path, {"--listen", std::string(host) + ":0", "--time-limit", "30", "--after-login",
                                    "BOUT 0;1 30 2 0 0 2 client1 0", "--after-login", "BOUT 1;-1 0 0 0 0 0 x 0",
                                    "--after-login", "SPECS 0;watcher"});
    const std::string game_address = game.address();
    ASSERT_FALSE(game_address.empty());
    ScratchFolder lobby_folder;
    StandIn lobby(lobby_folder.path, {"--list", std::string(host) + ":22000", "--join", std::string(host) + ":22001",
                                      "--game", game_address, "--time-limit", "30"},
                  "lobby.py");
    // The lobby's two ports are fixed, unlike the game server's, so another program may hold them.
    // That says nothing about the code under test, so the test is skipped and not failed.
    if (lobby.address(5000).empty()) GTEST_SKIP() << "the lobby's fixed ports are taken on " << host;
    // A copy and not a reference, so the change on the next line does not reach it.
    const EndpointSettings saved = endpoint_settings();
    std::strcpy(endpoint_settings().lobby_host, host);
    // Emptied before the worker starts, so the four rooms counted below come from this run.
    server_list().clear();
    create_serverlist_worker();
    set_logged_in();

    runAction(1);
    Multiplayer& window = *gui_manager->multiplayer;
    ASSERT_TRUE(window.isShown());
    // Waits for the worker to finish as well as for the four rooms, at most 500 * 10 ms = 5
    // seconds.
    for (int i = 0; i < 500 && (server_list_worker_running() || server_list().count() < 4); ++i) SDL_Delay(10);
    ASSERT_EQ(server_list().count(), 4);
    frame();
    frame();
    const Box rooms = box_of(window.room_list);
    const int row = static_cast<int>(window.room_list.getRowHeight());
    for (int r = 0; r < 4; ++r) EXPECT_GT(count({rooms.x, rooms.y + r * row, 560, row}, dark), 40) << "row " << r;
    EXPECT_EQ(count({rooms.x, rooms.y + 5 * row, 560, row}, dark), 0) << "no fifth row";
    EXPECT_EQ(window.room_list.getSelected(), 1) << "the second row is chosen by itself";

    click_widget(*window.buttons[4]);   // "Players": the most players first
    // The order holds entry indexes in the sequence shown, so order[0] is the entry on the top row
    // after sorting.
    RoomOrder order;
    server_list().take_order(order);
    ServerEntry first;
    server_list().get_entry(order[0], first);
    EXPECT_STREQ(first.name, "bridge");

    // The tick is set by hand, so the two clicks are 200 apart however slow the machine is, and
    // the second counts as a double click.
    get_client_state()->frame_tick = 1000;
    click(rooms.x + 300, rooms.y + row / 2);
    EXPECT_TRUE(window.isShown()) << "a single click only chooses";
    get_client_state()->frame_tick = 1200;
    click(rooms.x + 300, rooms.y + row / 2);
    EXPECT_FALSE(window.isShown());
    EXPECT_EQ(current_action, 0);
    // The test polls the link itself, since the program's main loop is not running here. It waits
    // for the spectators too, because they arrive in a line of their own and the Hud check needs
    // both names.
    for (int i = 0; i < 600 && (get_client_state()->num_bouts < 1 || get_client_state()->num_specs < 1); ++i) {
        poll_server_link(server_session(), program_session_calls());
        SDL_Delay(5);
    }
    // The port was picked by the system when the game server started, so a match shows that the
    // link left the lobby.
    EXPECT_EQ(host_text + ":" + std::to_string(server_session().link.port), game_address) << "moved to the room";
    ASSERT_EQ(get_client_state()->num_bouts, 1);
    Hud& hud = *gui_manager->hud;
    ASSERT_TRUE(hud.isShown());
    EXPECT_EQ(hud.player_model.getNumberOfElements(), 2);
    EXPECT_EQ(hud.player_model.getElementAt(0), "client1");
    EXPECT_EQ(hud.player_model.getElementAt(1), "watcher");
    frame();
    EXPECT_GT(count({kWidth - 228, 130, 220, 2 * static_cast<int>(hud.player_list.getRowHeight())}, ink), 20)
        << "the names drawn at the right edge";

    // A right click on the first player opens the operator popup; a click on "Kick" sends the kick.
    const Box players = box_of(hud.player_list);
    const int player_row = static_cast<int>(hud.player_list.getRowHeight());
    // One event serves for press and release: the button and position stay, and just the type and
    // state change between the two sends.
    SDL_Event e{};
    move_to(players.x + 150, players.y + player_row / 2);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.state = SDL_PRESSED;
    e.button.x = static_cast<Uint16>(players.x + 150);
    e.button.y = static_cast<Uint16>(players.y + player_row / 2);
    send(e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    send(e);
    frame();
    ASSERT_TRUE(hud.popup.is_open) << "the popup stays open after the right click";
    EXPECT_GT(count(box_of(hud.popup), ink), 20) << "its items are drawn";
    const Box items = box_of(hud.popup);
    const int item_row = static_cast<int>(hud.popup.getRowHeight());
    // One and a half rows down is the middle of the second item: with rows 16 high, 24 below the
    // top.
    click(items.x + 20, items.y + item_row + item_row / 2);
    EXPECT_FALSE(hud.popup.is_open);
    // The helper logs the command in its own process, so the line can appear a little after the
    // click.
    for (int i = 0; i < 100 && !has_line(game.lines_from(1), "kick client1"); ++i) SDL_Delay(10);
    EXPECT_TRUE(has_line(game.lines_from(1), "kick client1"));
    // The link and the worker are stopped before the settings are put back, so neither is still
    // running when the host changes.
    close_server_link(server_session(), program_session_calls());
    stop_serverlist_worker();
    server_list().clear();
    clear_logged_in();
    endpoint_settings() = saved;
    // Shows that the join named the room sorted to the top, where the clicks landed.
    const std::vector<std::string> joined = lobby.lines_from(1);
    EXPECT_NE(std::find(joined.begin(), joined.end(), "join bridge"), joined.end());
}

}  // namespace
