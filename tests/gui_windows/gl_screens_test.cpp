// The GUI manager on a real GL context (SDL window, Mesa under Xvfb) with the program's real wiring:
// SDL events go through the event pump to the game's callbacks and the GUI, windows open and draw
// their labels (read back pixel by pixel), clicks and keys walk the menus, load a replay, write the
// setup file and send a chat line, and video-mode changes rebuild everything with the window still open.
#include <GL/glew.h>
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "gui/actions/action_table.h"
#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "gui/chat/chat_tabs.h"
#include "gui/console/command_history.h"
#include "gui/manager/gui_manager.h"
#include "gui/windows/chat_input.h"
#include "gui/windows/file_windows.h"
#include "gui/windows/game_rules_window.h"
#include "gui/windows/hud_window.h"
#include "gui/windows/lobby_window.h"
#include "gui/windows/main_menu.h"
#include "gui/windows/setup_window.h"
#include "gui/windows/window_loaders.h"
#include "match/files/setup_file.h"
#include "match/flow/game_starts.h"
#include "match/flow/replay_control.h"
#include "match/host.h"
#include "match/turn/new_match.h"
#include "match/world/players.h"
#include "online/endpoint_settings.h"
#include "online/lobby/server_list.h"
#include "online/server_session.h"
#include "online/web/web_login.h"
#include "render/host.h"
#include "render/text.h"
#include "shell/base/base_host.h"
#include "shell/base/file_lists.h"
#include "shell/base/program_options.h"
#include "shell/entry/app_callbacks_fill.h"
#include "shell/platform/app_callbacks.h"
#include "shell/platform/event_pump.h"
#include "shell/platform/graphics_hooks.h"
#include "shell/platform/video_mode.h"
#include "window_fixture.h"
#include "../online/scratch_folder.h"
#include "../online/stand_in_process.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 960, kHeight = 540;

float small_font_width(const char16_t* text) { return text_width_w(FONT_SMALL, text); }

struct Box {
    int x, y, w, h;  // window pixels, y down
};
struct Pixel {
    int r, g, b;
};

class GuiScreens : public ::testing::Test {
protected:
    static inline bool ready = false;
    static inline const char* why = "no DISPLAY (run under xvfb-run)";
    static inline AppCallbacks callbacks{};
    static inline fs::path previous;

    static void SetUpTestSuite()
    {
        if (std::getenv("DISPLAY") == nullptr) return;
        unsetenv("SDL_VIDEODRIVER");
        previous = fs::current_path();
        const fs::path folder = fs::path(ZK_TEST_OUTPUT_DIR) / "gui_screens";
        fs::remove_all(folder);
        for (const char* sub : {"replay", "autosave", "screenshots"}) fs::create_directories(folder / sub);
        fs::create_directory_symlink(fs::path(ZK_GAME_DIR) / "data", folder / "data");
        fs::current_path(folder);
        why = "SDL video could not start";
        int started = -1;
        for (int attempt = 0; attempt < 10 && started != 0; ++attempt) {
            started = SDL_Init(SDL_INIT_VIDEO);
            if (started != 0) SDL_Delay(300);
        }
        if (started != 0) return;
        reset_base_host();
        reset_match_host();
        reset_render_host();
        fill_app_callbacks(callbacks);
        option_table[OPT_WIDTH].value = kWidth;
        option_table[OPT_HEIGHT].value = kHeight;
        option_table[OPT_FULLSCREEN].value = 0;
        why = "SDL_ttf did not start";
        if (TTF_Init() != 0) return;
        const AppCallbacksInUse in_use(&callbacks);
        set_video_mode(kWidth, kHeight);
        init_gl_state();
        build_graphics();
        create_file_lists();
        why = "no game";
        if (init_game() != 0) return;
        ready = true;
    }

    static void TearDownTestSuite()
    {
        if (!ready) return;
        delete_gui_manager();
        free_graphics();
        delete_file_lists();
        TTF_Quit();
        SDL_Quit();
        clear_graphics_hooks();
        fs::current_path(previous);
        ready = false;
    }

    void SetUp() override
    {
        if (!ready) GTEST_SKIP() << why;
        option_table[OPT_WIDTH].value = kWidth;
        option_table[OPT_HEIGHT].value = kHeight;
        chat_clear_all();
        chat_init_tabs();
        chat_set_screen({small_font_width, 1.0f, kHeight});
        command_history() = StringRing();
        current_action = 0;
        game_view_on();
        get_client_state()->game_type = 0;
        ASSERT_EQ(create_gui_manager(), 0);
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    void TearDown() override
    {
        if (!ready) return;
        delete_gui_manager();
        current_action = 0;
    }

    void send(const SDL_Event& e) { dispatch_event(e, &callbacks); }

    void frame()
    {
        // Mid grey: dark ink and bright ink both stand out from it.
        glClearColor(0.5f, 0.5f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const AppCallbacksInUse in_use(&callbacks);
        gui_manager->logicAndDraw();
        glFinish();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    void move_to(int x, int y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<Uint16>(x);
        e.motion.y = static_cast<Uint16>(y);
        send(e);
    }

    void click(int x, int y)
    {
        move_to(x, y);
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = static_cast<Uint16>(x);
        e.button.y = static_cast<Uint16>(y);
        send(e);
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        send(e);
        frame();
    }

    void click_widget(const gcn::Widget& widget)
    {
        int x = 0, y = 0;
        widget.getAbsolutePosition(x, y);
        click(x + widget.getWidth() / 2, y + widget.getHeight() / 2);
    }

    void key(SDLKey sym, Uint16 unicode = 0)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = sym;
        e.key.keysym.unicode = unicode;
        send(e);
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        e.key.keysym.unicode = 0;
        send(e);
    }

    void type(const std::string& text)
    {
        for (char c : text) {
            key(static_cast<SDLKey>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c), static_cast<Uint16>(c));
            frame();
        }
    }

    static int count(const Box& b, const std::function<bool(Pixel)>& test)
    {
        std::vector<unsigned char> rgb(static_cast<std::size_t>(b.w * b.h * 3));
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(b.x, option_table[OPT_HEIGHT].value - b.y - b.h, b.w, b.h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        int n = 0;
        for (std::size_t i = 0; i < rgb.size(); i += 3) n += test({rgb[i], rgb[i + 1], rgb[i + 2]});
        return n;
    }
    static bool bright(Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }
    static bool dark(Pixel p) { return p.r < 60 && p.g < 60 && p.b < 60; }
    // Anything drawn over the clear grey.
    static bool ink(Pixel p) { return std::abs(p.r - 128) > 30 || std::abs(p.g - 128) > 30 || std::abs(p.b - 128) > 30; }

    // The box of a widget in window pixels, optionally shrunk to a part of it.
    static Box box_of(const gcn::Widget& widget)
    {
        int x = 0, y = 0;
        widget.getAbsolutePosition(x, y);
        return {x, y, widget.getWidth(), widget.getHeight()};
    }

    void save_replays(std::initializer_list<const char*> names)
    {
        begin_local_game();
        for (const char* name : names) save_replay_named(name);
    }
};

TEST_F(GuiScreens, TheMainMenuOpensCentredAndShowsItsCaptions)
{
    const Box captions{305 + 70, 45 + 200, 260, 120};
    frame();
    EXPECT_EQ(count(captions, ink), 0) << "nothing before the menu opens";
    runAction(15);
    frame();
    ASSERT_TRUE(gui_manager->main_menu->isShown());
    EXPECT_EQ(box_of(gui_manager->main_menu->panel).x, 305);
    EXPECT_EQ(box_of(gui_manager->main_menu->panel).y, 45);
    // The first button's caption: white label letters, nothing drawn right of the longest label.
    const Box first = box_of(*gui_manager->main_menu->buttons[0]);
    EXPECT_GT(count(first, bright), 40);
    EXPECT_EQ(count({first.x + 200, first.y, 60, first.h}, bright), 0);
    EXPECT_GT(count(captions, bright), 300);
}

TEST_F(GuiScreens, ClicksAndEscapeWalkTheMenus)
{
    runAction(15);
    frame();
    click_widget(*gui_manager->main_menu->buttons[4]);  // "Setup"
    EXPECT_EQ(current_action, 16);
    EXPECT_TRUE(gui_manager->setup_menu->isShown());
    EXPECT_FALSE(gui_manager->main_menu->isShown());
    click_widget(*gui_manager->setup_menu->buttons[2]);  // "Utils"
    EXPECT_EQ(current_action, 21);
    EXPECT_TRUE(gui_manager->utils_menu->isShown());
    key(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(current_action, 16);
    EXPECT_TRUE(gui_manager->setup_menu->isShown());
    EXPECT_FALSE(gui_manager->utils_menu->isShown());
    key(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(current_action, 15);
    key(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(current_action, 0);
    EXPECT_FALSE(gui_manager->main_menu->isShown());
    EXPECT_EQ(game_view_active, 1);
}

TEST_F(GuiScreens, ReplaysListsTheSortedFolderAndADoubleClickPlaysOne)
{
    save_replays({"b_second", "a_first", "c_third"});
    runAction(16);
    frame();
    click_widget(*gui_manager->setup_menu->buttons[3]);  // "Replays"
    ASSERT_EQ(current_action, 2);
    FileBrowser& replays = *gui_manager->replays;
    ASSERT_TRUE(replays.isShown());
    ASSERT_EQ(replays.model.getNumberOfElements(), 3);
    EXPECT_EQ(replays.model.getElementAt(0), "a_first.rpl");
    EXPECT_EQ(replays.model.getElementAt(1), "b_second.rpl");
    EXPECT_EQ(replays.model.getElementAt(2), "c_third.rpl");
    // The names are drawn in the list: dark letters on the light list background.
    const Box list = box_of(*replays.list);
    const int row = static_cast<int>(replays.list->getRowHeight());
    EXPECT_GT(count({list.x, list.y, 200, 3 * row}, dark), 30);
    EXPECT_EQ(count({list.x, list.y + 4 * row, 200, row}, dark), 0);

    get_client_state()->replay_mode = 0;
    set_fight_name("none");
    const int row_y = list.y + row + row / 2;
    get_client_state()->frame_tick = 1000;
    click(list.x + 20, row_y);
    EXPECT_EQ(replays.list->getSelected(), 1);
    EXPECT_EQ(current_action, 2) << "a single click only selects";
    EXPECT_EQ(get_client_state()->replay_mode, 0);
    get_client_state()->frame_tick = 1200;
    click(list.x + 20, row_y);
    EXPECT_EQ(current_action, 0) << "the double click closed the window";
    EXPECT_FALSE(replays.isShown());
    EXPECT_NE(get_client_state()->replay_mode, 0) << "and plays the replay";
    EXPECT_STREQ(get_client_state()->fight_name, "b_second");
}

bool has_line(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// From the lobby window into a room: the stand-in lobby's rooms are listed and drawn, a header click sorts
// them, a double click joins the chosen room, the lobby moves the link to the stand-in game server, and the
// Hud lists the room's members and spectators.
TEST_F(GuiScreens, TheLobbyListsJoinsARoomAndTheHudShowsItsPlayers)
{
    const char* host = "127.0.92.41";
    ScratchFolder game_folder;
    StandIn game(game_folder.path, {"--listen", std::string(host) + ":0", "--time-limit", "30", "--after-login",
                                    "BOUT 0;1 30 2 0 0 2 client1 0", "--after-login", "BOUT 1;-1 0 0 0 0 0 x 0",
                                    "--after-login", "SPECS 0;watcher"});
    const std::string game_address = game.address();
    ASSERT_FALSE(game_address.empty());
    ScratchFolder lobby_folder;
    StandIn lobby(lobby_folder.path, {"--list", std::string(host) + ":22000", "--join", std::string(host) + ":22001",
                                      "--game", game_address, "--time-limit", "30"},
                  "lobby.py");
    if (lobby.address(5000).empty()) GTEST_SKIP() << "the lobby's fixed ports are taken on " << host;
    const EndpointSettings saved = endpoint_settings();
    std::strcpy(endpoint_settings().lobby_host, host);
    server_list().clear();
    create_serverlist_worker();
    set_logged_in();

    runAction(1);
    Multiplayer& window = *gui_manager->multiplayer;
    ASSERT_TRUE(window.isShown());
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
    RoomOrder order;
    server_list().take_order(order);
    ServerEntry first;
    server_list().get_entry(order[0], first);
    EXPECT_STREQ(first.name, "bridge");

    get_client_state()->frame_tick = 1000;
    click(rooms.x + 300, rooms.y + row / 2);
    EXPECT_TRUE(window.isShown()) << "a single click only chooses";
    get_client_state()->frame_tick = 1200;
    click(rooms.x + 300, rooms.y + row / 2);
    EXPECT_FALSE(window.isShown());
    EXPECT_EQ(current_action, 0);
    for (int i = 0; i < 600 && (get_client_state()->num_bouts < 1 || get_client_state()->num_specs < 1); ++i) {
        poll_server_link(server_session(), program_session_calls());
        SDL_Delay(5);
    }
    EXPECT_EQ("127.0.92.41:" + std::to_string(server_session().link.port), game_address) << "moved to the room";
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
    click(items.x + 20, items.y + item_row + item_row / 2);
    EXPECT_FALSE(hud.popup.is_open);
    for (int i = 0; i < 100 && !has_line(game.lines_from(1), "kick client1"); ++i) SDL_Delay(10);
    EXPECT_TRUE(has_line(game.lines_from(1), "kick client1"));
    close_server_link(server_session(), program_session_calls());
    stop_serverlist_worker();
    server_list().clear();
    clear_logged_in();
    endpoint_settings() = saved;
    const std::vector<std::string> joined = lobby.lines_from(1);
    EXPECT_NE(std::find(joined.begin(), joined.end(), "join bridge"), joined.end());
}

TEST_F(GuiScreens, SetupsOkWritesTheSetupFile)
{
    fs::remove("default.cfg");
    runAction(16);
    frame();
    click_widget(*gui_manager->setup_menu->buttons[0]);  // "Options"
    ASSERT_EQ(current_action, 11);
    ::Setup& setup = *gui_manager->setup;
    ASSERT_TRUE(setup.isShown());
    gcn::TextField& volume = *setup.fields[2];
    click_widget(volume);
    key(SDLK_END);
    for (int i = 0; i < 4; ++i) key(SDLK_BACKSPACE);
    type("55");
    EXPECT_EQ(volume.getText(), "55");
    EXPECT_EQ(current_action, 11) << "the keys typed into the field do nothing else";
    click_widget(setup.ok_button);
    EXPECT_EQ(current_action, 0);
    EXPECT_FALSE(setup.isShown());
    std::ifstream file("default.cfg");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("volume \"55\""), std::string::npos) << text.str();
}

TEST_F(GuiScreens, ReturnOpensTheChatBarAndSendsTheTypedLine)
{
    key(SDLK_RETURN);
    frame();
    ASSERT_EQ(current_action, 27);
    ChatInput& bar = *gui_manager->chat_input;
    ASSERT_TRUE(bar.isShown());
    EXPECT_TRUE(bar.field.isFocused());
    const Box field = box_of(bar.field);
    EXPECT_EQ(field.y, kHeight - 56 - 24 + 0);
    EXPECT_GT(count(field, ink), field.w * field.h / 2) << "the field's light background";
    type("/echo hi there");
    EXPECT_EQ(bar.field.getText(), "/echo hi there");
    key(SDLK_RETURN);
    frame();
    EXPECT_EQ(current_action, 0);
    EXPECT_TRUE(chat_has("hi there"));
    EXPECT_FALSE(bar.field.isVisible());
    EXPECT_TRUE(bar.isShown()) << "the tab row stays";
    key(SDLK_RETURN);
    frame();
    key(SDLK_UP);
    frame();
    EXPECT_EQ(bar.field.getText(), "/echo hi there");
}

TEST_F(GuiScreens, TheKeysThatOpenTheChatAreNotTypedIntoIt)
{
    key(SDLK_t, 't');
    frame();
    ASSERT_EQ(current_action, 27);
    EXPECT_EQ(gui_manager->chat_input->field.getText(), "");
    key(SDLK_ESCAPE);  // the main menu, then the game again
    key(SDLK_ESCAPE);
    frame();
    ASSERT_EQ(current_action, 0);
    key(SDLK_SLASH, '/');
    frame();
    ASSERT_EQ(current_action, 27);
    EXPECT_EQ(gui_manager->chat_input->field.getText(), "/");
    type("echo x");
    EXPECT_EQ(gui_manager->chat_input->field.getText(), "/echo x");
    key(SDLK_ESCAPE);
    key(SDLK_ESCAPE);
    key(SDLK_f, 'f');  // Save Replay, with its name field focused
    frame();
    ASSERT_EQ(current_action, 6);
    EXPECT_TRUE(gui_manager->save_replay->name_field.isFocused());
    EXPECT_EQ(gui_manager->save_replay->name_field.getText(), "");
}

TEST_F(GuiScreens, ARebuiltBarShowsTheOpenTabsAtTheirOwnIndex)
{
    ASSERT_EQ(chat_add_gui_tab("one"), 1);
    ASSERT_EQ(chat_add_gui_tab("two"), 2);
    ASSERT_EQ(chat_add_gui_tab("three"), 3);
    chat_close_tab(2);
    chat_mark_tab_unread(3);
    delete_gui_manager();
    ASSERT_EQ(create_gui_manager(), 0);
    chat_reset_layout();
    const ChatInput& bar = *gui_manager->chat_input;
    EXPECT_TRUE(bar.tabs[1].isVisible());
    EXPECT_FALSE(bar.tabs[2].isVisible()) << "the gap stays";
    EXPECT_TRUE(bar.tabs[3].isVisible());
    EXPECT_EQ(bar.tabs[3].getCaption(), "three    ");
    EXPECT_EQ(bar.tabs[3].getFont(), &bar.unread_font);
    EXPECT_EQ(bar.tabs[1].getFont(), &bar.normal_font);
    for (int tab : {1, 3}) chat_close_tab(tab);
}

TEST_F(GuiScreens, AClickOnAFighterPutsTheChatFieldAwayAndTheKeysBackToTheGame)
{
    key(SDLK_RETURN);
    frame();
    ASSERT_EQ(current_action, 27);
    ASSERT_EQ(game_view_active, 0);
    match_host()->hide_chat_input();  // what the pick does when a click hits a fighter
    EXPECT_FALSE(gui_manager->chat_input->field.isVisible());
    EXPECT_TRUE(gui_manager->chat_input->isShown()) << "the tab row stays";
    EXPECT_EQ(current_action, 0);
    EXPECT_EQ(game_view_active, 1);
}

TEST_F(GuiScreens, KeysTypedFastAreInTheLineWhenItIsSent)
{
    key(SDLK_RETURN);
    frame();
    // The whole line and Return in one batch of events, as a fast typist or a paste gives them.
    for (char c : std::string("/echo quick")) key(static_cast<SDLKey>(c), static_cast<Uint16>(c));
    key(SDLK_RETURN);
    frame();
    EXPECT_TRUE(chat_has("quick"));
}

TEST_F(GuiScreens, EachWindowOpensWithItsLabels)
{
    struct Case {
        int action;
        std::function<const gcn::Widget&()> label;  // a caption the window must show
        bool (*colour)(Pixel);
        int at_least;
    };
    const Case cases[] = {
        {11, []() -> const gcn::Widget& { return *gui_manager->setup->labels[0]; }, dark, 20},
        {13, []() -> const gcn::Widget& { return *gui_manager->game_rules->labels[1]; }, dark, 20},
        {6, []() -> const gcn::Widget& { return gui_manager->save_replay->label; }, bright, 20},
        {3, []() -> const gcn::Widget& { return gui_manager->mods->close_button; }, dark, 10},
        {7, []() -> const gcn::Widget& { return gui_manager->scripts->load_button; }, dark, 10},
        {4, []() -> const gcn::Widget& { return gui_manager->shaders->close_button; }, dark, 10},
        {2, []() -> const gcn::Widget& { return gui_manager->replays->title_label; }, dark, 10},
        {16, []() -> const gcn::Widget& { return *gui_manager->setup_menu->buttons[0]; }, bright, 40},
        {19, []() -> const gcn::Widget& { return *gui_manager->free_play_menu->buttons[1]; }, bright, 40},
        {20, []() -> const gcn::Widget& { return *gui_manager->fight_school_menu->buttons[0]; }, bright, 40},
        {21, []() -> const gcn::Widget& { return *gui_manager->utils_menu->buttons[3]; }, bright, 40},
    };
    for (const Case& c : cases) {
        runAction(c.action);
        frame();
        EXPECT_EQ(current_action, c.action);
        const Box label = box_of(c.label());
        EXPECT_GT(count(label, c.colour), c.at_least) << "action " << c.action;
        EXPECT_TRUE(label.x >= 0 && label.y >= 0 && label.x + label.w <= kWidth && label.y + label.h <= kHeight)
            << "action " << c.action;
        back_to_game(c.action);
        frame();
        EXPECT_EQ(count(label, ink), 0) << "closed again: action " << c.action;
    }
}

TEST_F(GuiScreens, TenVideoModeChangesKeepTheOpenWindow)
{
    runAction(11);
    frame();
    const AppCallbacksInUse in_use(&callbacks);
    const int sizes[2][2] = {{800, 600}, {kWidth, kHeight}};
    for (int i = 0; i < 10; ++i) {
        option_table[OPT_WIDTH].value = sizes[i % 2][0];
        option_table[OPT_HEIGHT].value = sizes[i % 2][1];
        reset_video();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "change " << i;
        ASSERT_NE(gui_manager, nullptr);
        EXPECT_EQ(current_action, 11) << "change " << i;
        ASSERT_TRUE(gui_manager->setup->isShown()) << "change " << i;
        EXPECT_EQ(gui_manager->top->getWidth(), sizes[i % 2][0]);
        frame();
        const Box frame_box = box_of(gui_manager->setup->frame);
        EXPECT_EQ(frame_box.x, static_cast<int>(sizes[i % 2][0] * 0.5 - frame_box.w * 0.5)) << "centred anew";
        EXPECT_GT(count(box_of(*gui_manager->setup->labels[0]), dark), 20) << "change " << i;
    }
    option_table[OPT_WIDTH].value = kWidth;
    option_table[OPT_HEIGHT].value = kHeight;
    reset_video();
}

}  // namespace
