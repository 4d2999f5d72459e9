/*
 * Switches between the game view, the menus and the windows by numbered action. runAction looks up
 * the table row, records where the player came from and calls the row's enter function, which
 * shows or hides displays and may replace current_action again. The leave functions and
 * action_back undo this, in most cases through back_to_game or close_current_display, which reset
 * current_action to 0, the plain game. Functions here share current_action and previous_action, so
 * the order of writing them and calling runAction matters.
 */
#include "gui/actions/action_table.h"

#include <cstdio>

#include "gui/actions/display_switch.h"
#include "gui/chat/chat_dirty.h"
#include "gui/chat/chat_print.h"
#include "gui/chat/msg_type.h"
#include "gui/console/console_dispatch.h"
#include "gui/console/lobby_commands.h"
#include "match/files/setup_values.h"
#include "match/flow/game_starts.h"
#include "match/flow/replay_control.h"
#include "online/lobby/server_list.h"
#include "online/web/web_hosts.h"
#include "online/web/web_login.h"
#include "render/camera.h"
#include "render/screens.h"
#include "shell/base/program_options.h"
#include "shell/platform/event_pump.h"
#include "shell/platform/video_requests.h"

int current_action = 0;

namespace {

int text_field_focus = 0;
int previous_action = 0;  // the action runAction left, where a screen that is missing sends the player back

// Each number is both an action id for runAction and a display id for toggle_display and
// hide_display; report_missing uses one value in both roles, so the two numberings must stay
// equal.
constexpr int kMainMenu = 15, kSetupMenu = 16, kFreePlayMenu = 19, kFightSchoolMenu = 20, kUtilsMenu = 21;
constexpr int kLobby = 1, kSetup = 11, kChatInput = 27, kLogin = 28, kRegister = 29, kCreateRoom = 30,
              kHud = 32;

void default_camera()
{
    current_camera_mode = 0;
    field_of_view = 50.0f;
}

// A screen whose window is not part of the program yet: the chat says so and the player stays where
// they came from (a menu that is still open), else goes back to the game.
void report_missing(const char* screen, int fallback)
{
    echo_format(MSGTYPE::INGAME, "%s is not built yet", screen);
    // Example: action 5 run from menu 16 leaves previous_action at 16. If display 16 is still
    // shown, only current_action is put back; running action 16 again would toggle a menu that is
    // already open.
    if (fallback != 0 && display_shown(fallback)) {
        current_action = fallback;
        game_view_off();
    } else if (fallback == kMainMenu) {
        runAction(kMainMenu);
    } else {
        close_current_display();
    }
}

// Toggles the display of the current action, or reports it missing; 0 when it was toggled.
int open_or_report(int display, const char* screen)
{
    if (!display_has_window(display)) {
        // previous_action is right only when runAction led here, since nothing else in this file
        // sets it.
        report_missing(screen, previous_action);
        return 1;
    }
    toggle_display(display);
    return 0;
}

// --- enter operations ---

void action_free_play()
{
    default_camera();
    camera_reset_default();
    begin_local_game();
    // Must come last: runAction has already set current_action to 0, but the menus still have to
    // be hidden and the HUD and game view brought back.
    back_to_game(kMainMenu);
}

void open_login_window()
{
    game_view_off();
    toggle_display(kLogin);
    current_action = kLogin;
}

void action_open_login()
{
    // The login window leads on to the main menu. Without it, or at the start while no login host is
    // configured (the web services are off), the main menu opens at once; a player who asked for the
    // login in a menu is told why nothing opens.
    const bool at_start = previous_action == 0;
    // previous_action is read before any nested runAction, which would overwrite it. With no login
    // window and a start from 0, the main menu opens without a chat message.
    if (!display_has_window(kLogin) || (at_start && web_hosts.login.empty())) {
        if (at_start) {
            runAction(kMainMenu);
        } else {
            report_missing("Login", previous_action);
        }
        return;
    }
    open_login_window();
}

void action_open_multiplayer()
{
    if (is_logged_in() == 0) {
        // Resets current_action to 0 and turns the game view on; open_login_window then turns the
        // view off again and makes the login current.
        close_current_display();
        current_action = kLogin;
        // Logged out, the player asked to play online: the Login window, which says when no login host is set.
        if (display_has_window(kLogin)) {
            open_login_window();
        } else {
            action_open_login();
        }
        return;
    }
    // An empty room list is fetched as the window opens; the rows appear as the lobby sends them.
    if (server_list().count() == 0) refresh_room_list();
    // current_action stays at kLobby from runAction, which submit_chat_input and action_back rely
    // on to recognise the lobby.
    open_or_report(kLobby, "Multi Player");
}

// Binds a display number at compile time, giving the argument-free function a table row needs:
// toggle_row<2> toggles display 2.
template <int N>
void toggle_row()
{
    toggle_display(N);
}

void action_flame_browser() { open_or_report(5, "Flame Browser"); }

void action_flame_forge() { open_or_report(31, "Flame Forge"); }

void action_create_room() { open_or_report(kCreateRoom, "Create Room"); }

// Ends in the game with current_action 0, whichever tutorial was chosen. Without camera_first the
// camera mode and field of view are left as they were before the start.
void tutorial(const char* script, bool camera_first)
{
    if (camera_first) default_camera();
    start_tutorial_game(script);
    hide_display(kFightSchoolMenu);
    close_current_display();
}

void action_tutorial_1() { tutorial("tutorial/tutorial1.lua", false); }
void action_tutorial_intro() { tutorial("tutorial/tutorial6.lua", true); }
void action_basic_training() { tutorial("tutorial/tutorial7.lua", true); }
void action_advanced_moves() { tutorial("tutorial/tutorial8.lua", true); }

void action_challenge_uke()
{
    default_camera();
    run_console_command_utf8("ls /tutorial/fight_uke_v01.lua", ConsoleOrigin::user);
    hide_display(kFightSchoolMenu);
    close_current_display();
}

void action_open_shop()
{
    begin_local_game();
    start_shop_replay("zelkshop/zelkshop2.lua");
    hide_display(kMainMenu);
    close_current_display();
}

// current_action remains 10, so action_back falls to its default case and returns to the game.
void action_about() { hide_display(kSetupMenu); }

void action_quit() { request_quit(); }

void action_main_menu()
{
    game_view_off();
    // Pairs with the toggle of kHud in back_to_game, which brings the HUD back on the way to the
    // game.
    hide_display(kHud);
    hide_display(kSetupMenu);
    toggle_display(kMainMenu);
}

void action_setup_menu()
{
    game_view_off();
    toggle_display(kSetupMenu);
}

void action_mouse_look_off() { game_view_off(); }

void action_free_play_menu()
{
    game_view_off();
    hide_display(kMainMenu);
    toggle_display(kFreePlayMenu);
}

void action_fight_school_menu()
{
    game_view_off();
    hide_display(kMainMenu);
    toggle_display(kFightSchoolMenu);
}

void action_utils_menu()
{
    game_view_off();
    hide_display(kSetupMenu);
    toggle_display(kUtilsMenu);
}

void action_open_chat()
{
    toggle_display(kChatInput);
    game_view_off();
}

void action_open_register()
{
    if (!display_has_window(kRegister)) {
        // Opened from the login, previous_action is 28; if that window is still shown, it becomes
        // current again.
        report_missing("Register", previous_action);
        return;
    }
    game_view_off();
    hide_display(kLogin);
    toggle_display(kRegister);
    current_action = kRegister;
}

// --- leave operations ---

template <int N>
void back_to()
{
    back_to_game(N);
}

template <int N>
void hide_and_close()
{
    hide_display(N);
    close_current_display();
}

template <int N>
void hide_only()
{
    hide_display(N);
}

void close_only() { close_current_display(); }

// Leaves displays and the game view untouched, unlike close_only.
void chat_closed() { current_action = 0; }

}  // namespace

// Indexed directly by id, so row n must stand at position n. A null enter function means runAction
// only changes current_action.
const ActionEntry action_table[kActionCount] = {
    {0, nullptr, action_free_play, nullptr, 1},
    {1, nullptr, action_open_multiplayer, action_close_multiplayer, 0},
    {2, nullptr, toggle_row<2>, back_to<2>, 0},
    {3, nullptr, toggle_row<3>, back_to<3>, 1},
    {4, nullptr, toggle_row<4>, back_to<4>, 1},
    {5, nullptr, action_flame_browser, back_to<5>, 1},
    {6, nullptr, toggle_row<6>, back_to<6>, 0},
    {7, nullptr, toggle_row<7>, back_to<7>, 0},
    {8, nullptr, action_tutorial_1, nullptr, 0},
    {9, nullptr, action_open_shop, nullptr, 0},
    {10, draw_about_screen, action_about, nullptr, 0},
    {11, nullptr, toggle_row<11>, action_close_setup, 0},
    {12, nullptr, nullptr, nullptr, 1},
    {13, nullptr, toggle_row<13>, back_to<13>, 1},
    {14, nullptr, action_quit, action_quit, 1},
    {15, draw_menu_backdrop, action_main_menu, hide_and_close<15>, 1},
    {16, draw_menu_backdrop, action_setup_menu, hide_and_close<16>, 1},
    {17, nullptr, nullptr, close_only, 1},
    {18, nullptr, action_mouse_look_off, close_only, 1},
    {19, draw_menu_backdrop, action_free_play_menu, hide_and_close<19>, 1},
    {20, draw_menu_backdrop, action_fight_school_menu, hide_and_close<20>, 1},
    {21, draw_menu_backdrop, action_utils_menu, hide_and_close<16>, 1},
    {22, nullptr, action_tutorial_intro, nullptr, 0},
    {23, nullptr, action_basic_training, nullptr, 0},
    {24, nullptr, action_advanced_moves, nullptr, 0},
    {25, nullptr, action_challenge_uke, nullptr, 0},
    {26, nullptr, nullptr, nullptr, 1},
    {27, nullptr, action_open_chat, chat_closed, 1},
    {28, draw_menu_backdrop, action_open_login, nullptr, 0},
    {29, draw_menu_backdrop, action_open_register, nullptr, 0},
    {30, nullptr, action_create_room, hide_only<30>, 0},
    {31, nullptr, action_flame_forge, back_to<31>, 1},
    {32, nullptr, nullptr, nullptr, 1},
};

const ActionEntry* action_row(int id)
{
    if (id < 0 || id >= kActionCount) return nullptr;
    return &action_table[id];
}

int action_shows_world(int id)
{
    // An unknown id counts as showing the world.
    const ActionEntry* row = action_row(id);
    return row == nullptr || row->show3d != 0 ? 1 : 0;
}

void runAction(int id)
{
    const ActionEntry* row = action_row(id);
    if (row == nullptr) {
        std::fprintf(stderr, "runAction: no action %i\n", id);
        return;
    }
    // Saved before the overwrite, and both are set before enter runs, because enter may read
    // previous_action or set current_action itself. An unknown id changes neither.
    previous_action = current_action;
    current_action = id;
    if (row->enter != nullptr) row->enter();
}

void back_to_game(int n)
{
    hide_display(n);
    hide_display(kMainMenu);
    hide_display(kSetupMenu);
    hide_display(kFreePlayMenu);
    toggle_display(kHud);
    game_view_on();
    chat_mark_dirty();
    current_action = 0;
}

void show_hud()
{
    toggle_display(kHud);
    game_view_on();
    current_action = 0;
}

// Hides no display: callers hide their own first. It only returns control to the game view, and
// the result is always 0.
int close_current_display()
{
    current_action = 0;
    game_view_on();
    return 0;
}

void action_back()
{
    switch (current_action) {
    case 0:
    case kSetupMenu:
    case kFreePlayMenu:
    case kFightSchoolMenu:
    case kChatInput:
        current_action = kMainMenu;
        // Called directly rather than through runAction, so previous_action keeps its value.
        action_main_menu();
        break;
    case kSetup:
    case kUtilsMenu:
        // Must precede runAction, which overwrites current_action with 16.
        hide_display(current_action);
        runAction(kSetupMenu);
        break;
    case kRegister:
        action_register_back();
        break;
    case kCreateRoom:
        hide_display(kCreateRoom);
        // Opening the room form did not hide the lobby, so making it current again is enough.
        current_action = kLobby;
        break;
    default:
        back_to_game(current_action);
        break;
    }
}

void submit_chat_input()
{
    if (current_action == kLobby) {
        confirm_display(kLobby);   // joins the chosen room and closes the lobby
        return;
    }
    confirm_display(kChatInput);
    current_action = 0;
    game_view_on();
}

void action_register_back()
{
    hide_display(kRegister);
    toggle_display(kLogin);
    current_action = kLogin;
}

void action_close_setup()
{
    back_to_game(kSetup);
    if (pending_video_changes == 0) return;
    // Cleared before the request, so several pending changes end in one resize using the option
    // values as they stand now.
    pending_video_changes = 0;
    request_resize(option_table[OPT_WIDTH].value, option_table[OPT_HEIGHT].value);
}

void action_close_multiplayer()
{
    // back_to_game does not hide display 30, so the room form is hidden separately.
    hide_display(kCreateRoom);
    back_to_game(kLobby);
}

void set_text_field_focus(int flag) { text_field_focus = flag; }

int get_text_field_focus() { return text_field_focus; }
