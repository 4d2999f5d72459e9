// The lobby window and the Hud's player list, headless: the room rows and their models over a filled room
// list, the header buttons' sorting, the automatic choice, joining the chosen room through the lobby's join
// port (a loopback listener stands in), and the players list's rows, colours and operator items against a
// recording game-server link.
#include <gtest/gtest.h>

#include <guichan.hpp>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../online/loopback.h"
#include "../online/stand_in_process.h"
#include "gui/actions/action_table.h"
#include "gui/chat/chat_print.h"
#include "gui/chat/chat_tabs.h"
#include "gui/windows/hud_window.h"
#include "gui/windows/lobby_window.h"
#include "match/turn/bout_list.h"
#include "match/world/players.h"
#include "online/endpoint_settings.h"
#include "online/server_session.h"
#include "online/web/web_login.h"
#include "render/draw_colour.h"
#include "shell/base/program_options.h"
#include "window_fixture.h"

namespace {

// Feeds lines without a line end; the length goes along with the text.
void feed(ServerList& list, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) list.feed_line(line.data(), line.size());
}

// The lines for one room, in the order the list expects them. clients holds the names separated by
// tabs, and an empty description becomes "about " plus the name. Several calls can be fed one
// after another: each adds its own room, although all of them use index 0.
std::vector<std::string> room(const std::string& name, int players, const std::string& clients,
                              const std::string& description = "", const std::string& mod = "")
{
    std::vector<std::string> lines = {"ZELKADON 0;", "SERVER 0;127.0.0.9:20184 " + name,
                                      "DESC 0;" + (description.empty() ? "about " + name : description),
                                      "INFO " + std::to_string(players) + ";8 0", "CLIENTS 0;" + clients};
    // The mod's name travels in the game line, so a room without a mod sends no such line.
    if (!mod.empty()) lines.push_back("NEWGAME 1;120 10 20 0 0 3 100 0 0 " + mod + " 0");
    return lines;
}

// Carries no source widget, so the window has just the id to tell its buttons apart.
gcn::ActionEvent action_of(const char* id) { return gcn::ActionEvent(nullptr, id); }

struct LobbyWindow : ScreenTest {
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Makes windows 1, the lobby, and 30, the room window, known to the recorder, so that
        // showing and hiding them can be checked.
        displays.windows.insert(1);
        displays.windows.insert(30);
    }
    // The room names of the rows, as the window resolves them.
    std::vector<std::string> rows()
    {
        std::vector<std::string> names;
        const int n = window.room_model.getNumberOfElements();
        for (int r = 0; r < n; ++r) {
            ServerEntry e;
            // A row that resolves to no room is left out, so a broken order shows up as a shorter
            // result.
            if (window.room_model.resolveRow(r, e) == 0) names.push_back(e.name);
        }
        return names;
    }
    // The window is built from the list and the container, so both must be declared before it:
    // members are built in this order and destroyed in reverse.
    ServerList list;
    gcn::Container top;
    Multiplayer window{&top, list};
};

TEST_F(LobbyWindow, WithNoRoomsNothingIsChosenAndConnectDoesNothing)
{
    window.show();
    window.autoSelect();
    EXPECT_EQ(window.room_model.getNumberOfElements(), 0);
    EXPECT_EQ(window.room_list.getSelected(), -1);
    EXPECT_EQ(window.member_model.getNumberOfElements(), 0);
    EXPECT_EQ(window.member_model.getElementAt(0), "");
    // 1 reports that no room was chosen, and no link is attempted.
    EXPECT_EQ(window.connect(), 1);
    ServerEntry e;
    // resolveRow() returns 0 for a room found, 1 for a row whose order entry is -1, and 2 for a
    // row outside the list, below zero included.
    EXPECT_EQ(window.room_model.resolveRow(0, e), 2);
    EXPECT_EQ(window.room_model.resolveRow(-1, e), 2);
}

TEST_F(LobbyWindow, OneRoomIsChosenByItselfAndItsRowShowsCutTexts)
{
    std::string twenty;
    // Builds "p0", "p1" and so on to "p19" with a tab before each but the first, so the sixteenth
    // name is p15.
    for (int i = 0; i < 20; ++i) twenty += (i ? "\t" : "") + std::string("p") + std::to_string(i);
    feed(list, room("dojo", 3, twenty, std::string(40, 'd'), std::string(25, 'm')));
    // Puts the rows in order of arrival. It needs the final count, so it comes after the feeding.
    list.set_identity_order(list.count());
    window.show();
    window.room_model.getNumberOfElements();
    window.room_list.adjustSize();
    window.autoSelect();
    EXPECT_EQ(window.room_list.getSelected(), 0) << "row 1 clamps to the only row";
    EXPECT_EQ(window.member_model.getNumberOfElements(), 16) << "20 players list their first 16";
    EXPECT_EQ(window.member_model.getElementAt(15), "p15");
    ServerEntry e;
    ASSERT_EQ(window.room_model.resolveRow(0, e), 0);
    std::string texts[kLobbyColumns];
    // Long texts are cut by column: 40 letters of description become 30 and 25 of the mod become
    // 18. Both player counts are padded to two places, so 3 of 8 reads " 3/ 8".
    ZKMultiListBox::rowTexts(e, texts);
    EXPECT_EQ(texts[0], "#1");
    EXPECT_EQ(texts[1], std::string(30, 'd'));
    EXPECT_EQ(texts[2], "dojo");
    EXPECT_EQ(texts[3], std::string(18, 'm'));
    EXPECT_EQ(texts[4], " 3/ 8");
    // A row whose order entry is -1 resolves to no room.
    window.room_model.order[0] = -1;
    EXPECT_EQ(window.room_model.resolveRow(0, e), 1);
}

// One direction is shared by all headers and flips on each click, starting with descending.
// Players gives 5, 3, 1 and then 1, 3, 5; Room is the third click and sorts c, b, a; "#+" is the
// fourth and so ascending. The rooms arrive as b, c, a, which matches none of the orders by name
// or players.
TEST_F(LobbyWindow, HeaderButtonsSortAndFlipOnEveryClick)
{
    feed(list, room("b", 5, "x"));
    feed(list, room("c", 1, "y"));
    feed(list, room("a", 3, "z"));
    list.set_identity_order(list.count());
    window.show();
    window.action(action_of("Players"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"b", "a", "c"}));
    window.action(action_of("Players"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"c", "a", "b"}));
    window.action(action_of("Room"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"c", "b", "a"})) << "the direction flips whichever header";
    window.action(action_of("#+"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"b", "c", "a"})) << "index ascending is arrival order";
    EXPECT_EQ(list.sort_settings().column, 0);
    window.action(action_of("Desc"));
    EXPECT_EQ(list.sort_settings().column, 1);
    window.action(action_of("Mod"));
    EXPECT_EQ(list.sort_settings().column, 2);
}

TEST_F(LobbyWindow, ADoubleClickOrConnectJoinsTheChosenRoomThroughTheLobby)
{
    const std::string host = own_loopback_host(91);
    // Must listen before the join, which connects to this port. The test is skipped when the port
    // can't be had.
    Listener lobby(host.c_str(), kLobbyJoinPort);
    if (lobby.fd < 0) GTEST_SKIP() << "the join port is taken on " << host;
    // The endpoint settings are global, so a copy is kept to put the lobby host back at the end.
    EndpointSettings saved = endpoint_settings();
    std::strcpy(endpoint_settings().lobby_host, host.c_str());
    feed(list, room("first", 1, "a"));
    feed(list, room("second", 2, "b"));
    list.set_identity_order(list.count());
    window.show();
    window.room_model.getNumberOfElements();
    window.room_list.adjustSize();
    window.autoSelect();
    // With two rooms the automatic choice is row 1, the second one, so the join below must name
    // "second".
    ASSERT_EQ(window.room_list.getSelected(), 1);
    window.room_list.noteAction(1, 1000);
    window.action(action_of("multiplayer"));
    EXPECT_FALSE(lobby.accept_one(100)) << "a single click only chooses";
    // The same row again 200 after the first click makes a double click, and now the action joins.
    window.room_list.noteAction(1, 1200);
    window.action(action_of("multiplayer"));
    ASSERT_TRUE(lobby.accept_one());
    EXPECT_EQ(lobby.read_accepted(), "join second\n");
    EXPECT_EQ(current_action, 0) << "the window closes back to the game";
    // Joining opened the link in the program's shared session, so it is closed before the next
    // test uses that session.
    close_server_link(server_session(), program_session_calls());
    endpoint_settings() = saved;
}

TEST_F(LobbyWindow, CreateOpensTheRoomWindow)
{
    window.action(action_of("Create"));
    EXPECT_EQ(current_action, 30);
    window.action(action_of("Close"));
    EXPECT_EQ(current_action, 0);
    // Looks for the call anywhere in the record, because other calls may stand around it.
    EXPECT_NE(std::find(displays.calls.begin(), displays.calls.end(), "hide 30"), displays.calls.end());
}

TEST_F(LobbyWindow, MultiPlayerLoggedInRefreshesAnEmptyListAndEnterJoins)
{
    set_logged_in();
    // This is the program's own list, not the fixture's. It must be empty, as that is what
    // triggers the refresh.
    server_list().clear();
    runAction(1);
    EXPECT_EQ(current_action, 1);
    EXPECT_TRUE(displays.isShown(1));
    // Relies on no lobby host being set, so a test that sets one must restore the settings.
    EXPECT_TRUE(chat_has(missing_endpoint_message(ENDPOINT_LOBBY))) << "the refresh asked for a lobby host";
    // Forgets the calls made while opening, so the comparison below sees what Enter caused and
    // nothing else.
    displays.calls.clear();
    submit_chat_input();
    EXPECT_EQ(displays.calls, std::vector<std::string>{"confirm 1"}) << "Enter joins the chosen room";
    // The login is global and would otherwise carry over to later tests.
    clear_logged_in();
}

// --- the Hud ---

struct HudList : ScreenTest {
    void SetUp() override
    {
        ScreenTest::SetUp();
        get_world()->num_players = 2;
        get_client_state()->my_client_id = 7;
        clear_bout_list();
        // The first number of each body is the client id. Id 7 equals my_client_id, so "me" is the
        // player's own row, and the entry with id -1 gets no row in the list.
        for (const auto& [i, body] : std::vector<std::pair<int, const char*>>{
                 {0, "3 0 0 0 0 0 ann 0"}, {1, "7 0 0 0 0 2 me 0"}, {2, "9 0 0 0 0 0 cid 0"}, {3, "-1 0 0 0 0 0 x 0"}}) {
            BoutRaw raw{};
            parse_bout_fields(body, &raw);
            // Derives the marker from the parsed flags, so it has to run between the parsing and
            // the update.
            bout_flag_char(raw.flags, raw.marker);
            update_bout_list(i, raw);
        }
        // Names are separated by tabs and the call returns how many there were, here 2.
        get_client_state()->num_specs = set_spectator_list(0, "watcher\tother");
    }
    // The bout list, the spectators and the server link are program-wide, so they are emptied here
    // before the base fixture cleans up.
    void TearDown() override
    {
        clear_bout_list();
        get_client_state()->num_bouts = 0;
        get_client_state()->num_specs = 0;
        set_spectator_list(0, "");
        close_link(&server_session().link);
        ScreenTest::TearDown();
    }
};

TEST_F(HudList, RowsAreTheMembersThenTheSpectatorsInTheirColours)
{
    BoutListModel model;
    // Three members and two spectators: rows 0 to 2, then 3 and 4. An index on either side of
    // these gives "---".
    ASSERT_EQ(model.getNumberOfElements(), 5);
    EXPECT_EQ(model.getElementAt(0), "ann");
    EXPECT_EQ(model.getElementAt(2), "cid");
    EXPECT_EQ(model.getElementAt(3), "watcher");
    EXPECT_EQ(model.getElementAt(4), "other");
    EXPECT_EQ(model.getElementAt(5), "---");
    EXPECT_EQ(model.getElementAt(-1), "---");
    const struct {
        int row;
        bool selected;
        int colour;
        float alpha;
    } cases[] = {
        {0, true, 3, 1.0f}, {1, false, 10, 0.7f}, {2, false, text_colour_ids[0], 0.7f}, {3, false, 8, 0.56f},
        {4, true, 8, 0.8f},
    };
    for (const auto& c : cases) {
        float alpha = 0;
        EXPECT_EQ(BoutClickListBox::rowColour(c.row, c.selected, &alpha), c.colour) << c.row;
        EXPECT_NEAR(alpha, c.alpha, 1e-5) << c.row;
    }
    PopUpMenuModel items;
    EXPECT_EQ(items.getNumberOfElements(), 13);
    EXPECT_EQ(items.getElementAt(11), "Force Spec All");
    // The 13 items have indexes 0 to 12, so 13 is the first one outside.
    EXPECT_EQ(items.getElementAt(13), "-");
}

// The line printed in the chat and the command sent can differ: "nudge up bob" goes out as
// "nudgeup bob", and "spec all bob" as "specall" without the name. Both are therefore listed for
// each item.
TEST_F(HudList, EachPopupItemPrintsItsLineAndSendsItsCommand)
{
    const struct {
        int row;
        const char* local;
        const char* sent;
    } cases[] = {
        {0, "whisper bob hi", "whisper bob hi\n"},  {1, "kick bob", "kick bob\n"},
        {2, "mute bob", "mute bob\n"},              {3, "unmute bob", "unmute bob\n"},
        {4, "fspec bob", "fspec bob\n"},            {5, "fenter bob", "fenter bob\n"},
        {6, "nudge up bob", "nudgeup bob\n"},       {7, "nudge down bob", "nudgedown bob\n"},
        {8, "scramble", "scramble\n"},              {9, "op bob", "op bob\n"},
        {10, "de op bob", "deop bob\n"},            {11, "spec all bob", "specall\n"},
        {12, "fknock bob", "fknock bob\n"},
    };
    for (int game_type : {1, 0}) {
        SocketPair pair;
        // The link gets one end of the pair, and the test reads from the other what a server would
        // receive. Each game type has a new pair, so no bytes carry over.
        ASSERT_EQ(server_session().link.adopt(pair.ours), 0);
        get_client_state()->game_type = game_type;
        for (const auto& c : cases) {
            // Cleared for each item, so the chat must hold exactly the one line this item printed.
            chat_clear_all();
            EXPECT_EQ(run_popup_item(c.row, "bob"), 0);
            EXPECT_EQ(chat_lines(), std::vector<std::string>{c.local}) << c.row;
            // In game type 1 every item sends its command. In type 0 just rows 9 and 10, op and de
            // op, do, while the others still print their line.
            const bool sends = game_type == 1 || c.row == 9 || c.row == 10;
            EXPECT_EQ(pair.read_all(20), sends ? c.sent : "") << c.row << " in game type " << game_type;
        }
        close_link(&server_session().link);
        pair.read_all(20);
    }
    // Rows outside 0 to 12 are refused with 1 instead of 0.
    EXPECT_EQ(run_popup_item(13, "bob"), 1);
    EXPECT_EQ(run_popup_item(-1, "bob"), 1);
}

TEST_F(HudList, TheHudNeverShowsWithItsOptionOff)
{
    gcn::Container top;
    top.setDimension(gcn::Rectangle(0, 0, 800, 600));
    Hud hud(&top);
    const int saved = option_table[OPT_HUD].value;
    // Changed after the Hud was built, which shows that show() reads the option on each call.
    option_table[OPT_HUD].value = 0;
    hud.show();
    EXPECT_FALSE(hud.isShown());
    option_table[OPT_HUD].value = 1;
    hud.show();
    EXPECT_TRUE(hud.isShown());
    EXPECT_EQ(hud.player_list.getSelected(), 0);
    EXPECT_FALSE(hud.popup.is_open);
    // Moves the selection and opens the popup, so that the next show() has something to reset.
    hud.player_list.setSelected(3);
    hud.popup.open(10, 10);
    hud.show();   // shown again: the first player, no popup
    EXPECT_EQ(hud.player_list.getSelected(), 0);
    EXPECT_FALSE(hud.popup.is_open);
    hud.hide();
    // The option table is shared by all tests, so the old value goes back.
    option_table[OPT_HUD].value = saved;
}

}  // namespace
