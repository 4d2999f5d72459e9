/*
 * Starts one SDL/GL screen for the whole suite inside a scratch folder, then gives each test a new
 * GUI manager and emptied chat, so tests share the window and working directory but not the
 * widgets. The input helpers build SDL events and dispatch them at once, and frame() runs the GUI
 * logic and draws into the back buffer. click() and type() end in a frame, while key() and
 * move_to() do not, so a test calls frame() itself before it reads pixels after those. count()
 * then reads a rectangle back and counts the pixels that pass a colour test. When the screen can't
 * start, each test is skipped with the reason.
 */
#pragma once
// The GUI manager on a real GL context (SDL window, Mesa under Xvfb) with the program's real wiring, for the
// window tests: events go through the event pump to the game's callbacks and the GUI; frames are drawn on
// mid grey and read back pixel by pixel.
#include <GL/glew.h>
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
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
#include "gui/windows/main_menu.h"
#include "gui/windows/setup_window.h"
#include "gui/windows/window_loaders.h"
#include "match/files/setup_file.h"
#include "match/flow/game_starts.h"
#include "match/flow/replay_control.h"
#include "match/host.h"
#include "match/turn/new_match.h"
#include "match/world/players.h"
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
#include "wired_screen.h"

namespace fs = std::filesystem;

namespace {

// Literal positions in the tests, such as the main menu's corner at 305, 45, hold for this size.
constexpr int kWidth = 960, kHeight = 540;

// Binds the font, because chat_set_screen() gets a measuring function that takes the text alone.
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
    // Replaced by the result of start_wired_screen(), which is null on success and otherwise the
    // reason shown with each skip.
    static inline const char* why = "no DISPLAY (run under xvfb-run)";
    static inline AppCallbacks callbacks{};
    static inline fs::path previous;

    static void SetUpTestSuite()
    {
        previous = fs::current_path();
        const fs::path folder = fs::path(ZK_TEST_OUTPUT_DIR) / "gui_screens";
        // Must come before the link is made, as creating one over an existing name throws.
        // remove_all() deletes an old data link itself and doesn't follow it into the game's
        // folder.
        fs::remove_all(folder);
        for (const char* sub : {"replay", "autosave", "screenshots"}) fs::create_directories(folder / sub);
        fs::create_directory_symlink(fs::path(ZK_GAME_DIR) / "data", folder / "data");
        // Done before the start, so that relative paths such as data and default.cfg resolve
        // inside the scratch folder.
        fs::current_path(folder);
        why = start_wired_screen(callbacks, kWidth, kHeight);
        ready = why == nullptr;
    }

    static void TearDownTestSuite()
    {
        if (ready) stop_wired_screen();
        fs::current_path(previous);
        ready = false;
    }

    void SetUp() override
    {
        if (!ready) GTEST_SKIP() << why;
        // These options outlive a test, and count() uses the height to flip y, so both start from
        // the suite's size.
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
        // GL can hold several error flags. Draining them here keeps errors from the setup out of
        // the check in frame().
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown() after a skipped SetUp() too, and then there is no manager to
        // delete.
        if (!ready) return;
        delete_gui_manager();
        current_action = 0;
    }

    void send(const SDL_Event& e) { dispatch_event(e, &callbacks); }

    // The buffers aren't swapped here: the picture must stay in the back buffer, where count()
    // reads it.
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

    // The character goes with the press alone, and 0 stands for a key without one, such as Escape.
    // Several calls in a row reach the GUI as one batch, because no frame is drawn between them.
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
            // Key symbols for letters are lower case, so 'H' is sent as symbol 'h' with character
            // 'H'.
            key(static_cast<SDLKey>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c), static_cast<Uint16>(c));
            frame();
        }
    }

    static int count(const Box& b, const std::function<bool(Pixel)>& test)
    {
        std::vector<unsigned char> rgb(static_cast<std::size_t>(b.w * b.h * 3));
        glReadBuffer(GL_BACK);
        // With the default alignment of 4, a row 50 pixels wide would take 152 bytes instead of
        // 150 and the read would run past the buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // GL counts y from the bottom: at height 540, a box at y 45 with h 120 is read from 375
        // up. The rows arrive upside down, which doesn't matter for a count.
        glReadPixels(b.x, option_table[OPT_HEIGHT].value - b.y - b.h, b.w, b.h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        int n = 0;
        for (std::size_t i = 0; i < rgb.size(); i += 3) n += test({rgb[i], rgb[i + 1], rgb[i + 2]});
        return n;
    }
    // All three channels must pass, so the clear grey near 128 is neither bright nor dark, and nor
    // is a pure red.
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

    // Names go without the .rpl ending that the Replays list shows.
    void save_replays(std::initializer_list<const char*> names)
    {
        begin_local_game();
        for (const char* name : names) save_replay_named(name);
    }
};

}  // namespace
