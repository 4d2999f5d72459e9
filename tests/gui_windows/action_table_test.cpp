// The action table against fake displays: the rows, what entering them asks of the displays, Escape's
// back step from every kind of screen, and the screens that are not part of the program yet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/actions/action_table.h"
#include "gui/actions/menu_scroll.h"
#include "gui/chat/chat_print.h"
#include "match/files/setup_values.h"
#include "match/turn/new_match.h"
#include "match/world/players.h"
#include "render/camera.h"
#include "render/screens.h"
#include "shell/base/program_options.h"
#include "shell/platform/event_pump.h"
#include "shell/platform/video_requests.h"
#include "window_fixture.h"

namespace {

using Calls = std::vector<std::string>;

// Adds nothing to ScreenTest, which supplies the fake displays; it gives these cases their suite
// name.
class Actions : public ScreenTest {};

TEST_F(Actions, EveryRowSitsAtItsIdWithItsSceneFlagAndScreen)
{
    // Rows whose 3D scene stands still behind them; the others keep a local match running.
    const std::vector<int> still = {1, 2, 6, 7, 8, 9, 10, 11, 22, 23, 24, 25, 28, 29, 30};
    // Actions 28 and 29 are in both lists: their scene stands still and they draw the menu
    // backdrop.
    const std::vector<int> backdrop = {15, 16, 19, 20, 21, 28, 29};
    for (int id = 0; id < kActionCount; ++id) {
        const ActionEntry& row = action_table[id];
        // The table is indexed by id, so a row put in the wrong place would make another action
        // run.
        EXPECT_EQ(row.id, id);
        const bool stands_still = std::find(still.begin(), still.end(), id) != still.end();
        EXPECT_EQ(row.show3d, stands_still ? 0 : 1) << "action " << id;
        EXPECT_EQ(action_shows_world(id), stands_still ? 0 : 1) << "action " << id;
        if (std::find(backdrop.begin(), backdrop.end(), id) != backdrop.end()) {
            EXPECT_EQ(row.draw, draw_menu_backdrop) << "action " << id;
        } else if (id == 10) {
            EXPECT_EQ(row.draw, draw_about_screen);
        } else {
            EXPECT_EQ(row.draw, nullptr) << "action " << id;
        }
    }
    EXPECT_EQ(action_shows_world(-1), 1) << "no screen: the match is shown";
    // The ids run from 0 to 32, so 33 is the first one without a row.
    EXPECT_EQ(action_row(33), nullptr);
    EXPECT_EQ(action_row(-1), nullptr);
    // A row may have no enter function. Entering it then changes the current action and asks
    // nothing of the displays, as 12 and 32 show in the next case.
    for (int id : {12, 17, 26, 32}) EXPECT_EQ(action_table[id].enter, nullptr) << id;
}

// The calls are compared as an ordered list, so hiding the old menus has to come before showing
// the new window.
TEST_F(Actions, EnteringARowAsksTheDisplaysInItsOrder)
{
    struct Case {
        int action;
        Calls calls;
        int current_after;
        int game_view_after;
    };
    const Case cases[] = {
        {15, {"hide 32", "hide 16", "toggle 15"}, 15, 0},
        {16, {"toggle 16"}, 16, 0},
        {19, {"hide 15", "toggle 19"}, 19, 0},
        {20, {"hide 15", "toggle 20"}, 20, 0},
        {21, {"hide 16", "toggle 21"}, 21, 0},
        {2, {"toggle 2"}, 2, 1},
        {11, {"toggle 11"}, 11, 1},
        {13, {"toggle 13"}, 13, 1},
        {27, {"toggle 27"}, 27, 0},
        {10, {"hide 16"}, 10, 1},
        {12, {}, 12, 1},
        {32, {}, 32, 1},
    };
    for (const Case& c : cases) {
        current_action = 0;
        // The view is switched on again for each row, so a 0 afterwards was caused by this row and
        // not left over from the one before.
        game_view_on();
        displays.calls.clear();
        runAction(c.action);
        EXPECT_EQ(displays.calls, c.calls) << "action " << c.action;
        EXPECT_EQ(current_action, c.current_after) << "action " << c.action;
        EXPECT_EQ(game_view_active, c.game_view_after) << "action " << c.action;
    }
}

TEST_F(Actions, BackToGameHidesTheMenusShowsTheHudAndGivesTheKeyboardBack)
{
    runAction(15);
    displays.calls.clear();
    // The argument is the window being left. It is hidden first, then the fixed menus 15, 16 and
    // 19, and the HUD, 32, comes last.
    back_to_game(3);
    EXPECT_EQ(displays.calls, (Calls{"hide 3", "hide 15", "hide 16", "hide 19", "toggle 32"}));
    EXPECT_EQ(current_action, 0);
    EXPECT_EQ(game_view_active, 1);
    displays.calls.clear();
    show_hud();
    EXPECT_EQ(displays.calls, (Calls{"toggle 32"}));
}

// Leaving 15 hides it twice: once as the window being left and once as part of the fixed list of
// menus. Leaving 30 sets the current action to 1 without showing a window.
TEST_F(Actions, EscapeStepsBackFromEachKindOfScreen)
{
    struct Case {
        int from;
        Calls calls;
        int current_after;
    };
    const Case cases[] = {
        {0, {"hide 32", "hide 16", "toggle 15"}, 15},
        {16, {"hide 32", "hide 16", "toggle 15"}, 15},
        {19, {"hide 32", "hide 16", "toggle 15"}, 15},
        {20, {"hide 32", "hide 16", "toggle 15"}, 15},
        {27, {"hide 32", "hide 16", "toggle 15"}, 15},
        {15, {"hide 15", "hide 15", "hide 16", "hide 19", "toggle 32"}, 0},
        {21, {"hide 21", "toggle 16"}, 16},
        {11, {"hide 11", "toggle 16"}, 16},
        {29, {"hide 29", "toggle 28"}, 28},
        {30, {"hide 30"}, 1},
        {13, {"hide 13", "hide 15", "hide 16", "hide 19", "toggle 32"}, 0},
        {31, {"hide 31", "hide 15", "hide 16", "hide 19", "toggle 32"}, 0},
    };
    for (const Case& c : cases) {
        // Set directly instead of through runAction, so that only the calls of the back step are
        // recorded.
        current_action = c.from;
        displays.calls.clear();
        action_back();
        EXPECT_EQ(displays.calls, c.calls) << "Escape from " << c.from;
        EXPECT_EQ(current_action, c.current_after) << "Escape from " << c.from;
    }
}

// Unlike the table above, this goes through the real entry of the menu, so the shown state and the
// game view are checked along the whole way out and back.
TEST_F(Actions, EscapeInTheGameOpensTheMainMenuAndAgainReturnsToTheGame)
{
    action_back();
    EXPECT_EQ(current_action, 15);
    EXPECT_TRUE(displays.isShown(15));
    EXPECT_EQ(game_view_active, 0);
    action_back();
    EXPECT_EQ(current_action, 0);
    EXPECT_FALSE(displays.isShown(15));
    EXPECT_EQ(game_view_active, 1);
}

TEST_F(Actions, MultiplayerWhileLoggedOutOpensLogin)
{
    // The set holds the ids of the windows the fake displays possess. Without 28 in it the login
    // would count as missing, as the next case shows.
    displays.windows.insert(28);
    runAction(15);
    runAction(1);
    EXPECT_EQ(current_action, 28);
    EXPECT_TRUE(displays.isShown(28));
}

// The same request has two outcomes. From the game it falls back to the main menu in silence; from
// the setup menu, where the player chose it, it prints a line and stays at 16.
TEST_F(Actions, WithoutTheLoginWindowTheStartOpensTheMainMenu)
{
    runAction(28);  // the first screen of a start without a remembered login
    EXPECT_TRUE(chat_lines().empty()) << "nothing to tell a player who asked for nothing";
    EXPECT_EQ(current_action, 15);
    EXPECT_TRUE(displays.isShown(15));
    EXPECT_EQ(game_view_active, 0);
    runAction(16);
    runAction(28);  // "Login" in the setup menu
    EXPECT_TRUE(chat_has("Login is not built yet"));
    EXPECT_EQ(current_action, 16);
    EXPECT_TRUE(displays.isShown(16));
}

TEST_F(Actions, AMissingScreenLeavesThePlayerWhereTheyWere)
{
    struct Case {
        int from;   // 0: the game
        int action;
        const char* line;
    };
    const Case cases[] = {
        {16, 28, "Login is not built yet"},
        {0, 30, "Create Room is not built yet"},
        {15, 1, "Login is not built yet"},  // logged out: Multi Player asks for the login first
    };
    for (const Case& c : cases) {
        chat_clear_all();
        current_action = 0;
        // What an earlier case left open would otherwise make the check for the menu pass by
        // itself.
        displays.shown.clear();
        game_view_on();
        // The game state is set by hand above, because running action 0 would start a new local
        // match.
        if (c.from != 0) runAction(c.from);
        displays.calls.clear();
        runAction(c.action);
        EXPECT_TRUE(chat_has(c.line)) << c.line;
        EXPECT_EQ(current_action, c.from) << "from " << c.from << " to " << c.action;
        EXPECT_EQ(game_view_active, c.from == 0 ? 1 : 0);
        EXPECT_TRUE(c.from == 0 || displays.isShown(c.from)) << "the menu stays open";
        // Asking for the missing window to be shown and then going back would leave the same end
        // state, so the calls themselves are searched.
        for (const std::string& call : displays.calls) EXPECT_NE(call, "toggle " + std::to_string(c.action));
    }
}

TEST_F(Actions, TheFlameWindowsOpenFromTheUtilsMenuAndEscapeLeavesThemForTheGame)
{
    displays.windows.insert(5);
    displays.windows.insert(31);
    for (int window : {5, 31}) {
        chat_clear_all();
        // Each round starts from the utils menu, 21, which makes it visible that Escape goes to
        // the game and not back to that menu.
        runAction(21);
        displays.calls.clear();
        runAction(window);
        EXPECT_EQ(current_action, window);
        EXPECT_TRUE(displays.isShown(window)) << window;
        EXPECT_TRUE(chat_lines().empty()) << window;
        action_back();
        EXPECT_EQ(current_action, 0);
        EXPECT_FALSE(displays.isShown(window)) << window;
        EXPECT_EQ(game_view_active, 1);
    }
}

// One id past the table and one below it. Both have to be caught before the table is read.
TEST_F(Actions, AnIdWithoutARowChangesNothing)
{
    runAction(16);
    displays.calls.clear();
    runAction(33);
    runAction(-2);
    EXPECT_EQ(current_action, 16);
    EXPECT_TRUE(displays.calls.empty());
}

TEST_F(Actions, SendingTheChatLineClosesTheInput)
{
    runAction(27);
    displays.calls.clear();
    submit_chat_input();
    // The input is closed with confirm and not with hide, which is the difference between sending
    // the line and dropping it.
    EXPECT_EQ(displays.calls, (Calls{"confirm 27"}));
    EXPECT_EQ(current_action, 0);
    EXPECT_EQ(game_view_active, 1);
}

TEST_F(Actions, ClosingSetupAppliesAChangedVideoSettingAtTheEndOfTheFrame)
{
    // Option values are global. Both are set here, so the size requested below does not depend on
    // earlier cases.
    option_table[OPT_WIDTH].value = 800;
    option_table[OPT_HEIGHT].value = 600;
    runAction(11);
    action_close_setup();
    EXPECT_EQ(pending_size.pending, 0) << "nothing changed";
    EXPECT_EQ(current_action, 0);
    runAction(11);
    // This flag, not a comparison of the sizes, marks the change. Closing takes width and height
    // from the options, 1024 by 600 here, and clears the flag, so another close would not repeat
    // the request.
    pending_video_changes = 1;
    option_table[OPT_WIDTH].value = 1024;
    action_close_setup();
    EXPECT_EQ(pending_size.pending, 1) << "requested, never applied inside the button's action";
    EXPECT_EQ(pending_size.width, 1024);
    EXPECT_EQ(pending_size.height, 600);
    EXPECT_EQ(pending_video_changes, 0);
}

TEST_F(Actions, RegisterGoesBackToLogin)
{
    displays.windows.insert({28, 29});
    runAction(28);
    runAction(29);
    EXPECT_EQ(current_action, 29);
    EXPECT_FALSE(displays.isShown(28));
    action_back();
    EXPECT_EQ(current_action, 28);
    EXPECT_TRUE(displays.isShown(28));
    EXPECT_FALSE(displays.isShown(29));
}

TEST_F(Actions, TheTextFieldFocusFlagIsKept)
{
    EXPECT_EQ(get_text_field_focus(), 0);
    set_text_field_focus(1);
    EXPECT_EQ(get_text_field_focus(), 1);
    // The flag is global and is put back for the cases that follow.
    set_text_field_focus(0);
}

TEST_F(Actions, FreePlayStartsALocalMatchWithTheDefaultCamera)
{
    ASSERT_EQ(init_game(), 0);
    // Values away from the defaults, so that the 0 and 50 expected afterwards must have been set
    // by starting the match.
    current_camera_mode = 3;
    field_of_view = 90.0f;
    runAction(15);
    displays.calls.clear();
    runAction(0);
    EXPECT_EQ(current_camera_mode, 0);
    EXPECT_FLOAT_EQ(field_of_view, 50.0f);
    EXPECT_EQ(current_action, 0);
    EXPECT_FALSE(displays.isShown(15));
    EXPECT_EQ(get_client_state()->game_type, 0);
    EXPECT_EQ(get_world()->match_frame, 0);
    EXPECT_EQ(get_client_state()->replay_mode, 0);
}

TEST_F(Actions, TheMenuListStepsEveryTenthFrameUntilItsEnd)
{
    MenuScroll& m = menu_scroll();
    // The scroll state is shared, so it begins from an empty list here.
    m.list = ScrollList{};
    m.list.setCount(30, 5);
    m.hint_down = 1;
    // A step is taken when the frame number is a multiple of ten: frames 0 and 10 move the
    // selection from 0 to 2.
    for (int frame = 0; frame < 20; ++frame) menu_scroll_tick(frame);
    EXPECT_EQ(m.list.selectedIndex(), 2) << "frames 0 and 10";
    // The 27 steps still needed are taken at frames 20 to 280. The later tens must neither move
    // past row 29 nor wrap around.
    for (int frame = 20; frame < 400; ++frame) menu_scroll_tick(frame);
    EXPECT_EQ(m.list.selectedIndex(), 29);
    EXPECT_EQ(m.hint_down, 0) << "cleared at the last row";
    m.hint_up = 1;
    // The way back up takes 29 steps, from frame 0 to frame 280, and the rest of the frames must
    // leave row 0 selected.
    for (int frame = 0; frame < 400; ++frame) menu_scroll_tick(frame);
    EXPECT_EQ(m.list.selectedIndex(), 0);
    EXPECT_EQ(m.hint_up, 0);
}

}  // namespace
