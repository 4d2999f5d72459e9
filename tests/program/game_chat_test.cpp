// The running program with its real wiring, in this process, driven by synthetic SDL events pushed from its
// frame callback: the player leaves the first menu with Escape, opens the chat bar with Return, types a
// console line and sends it, which changes the game rule and answers in the chat; and the menus' buttons,
// clicked, start a fight-school lesson.
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gui/actions/action_table.h"
#include "gui/chat/chat_log.h"
#include "gui/chat/chat_text.h"
#include "gui/manager/gui_manager.h"
#include "gui/windows/main_menu.h"
#include "match/world/match_rules.h"
#include "shell/base/command_line.h"
#include "shell/entry/app_callbacks_fill.h"
#include "shell/entry/slots.h"
#include "shell/entry/top_level_objects.h"
#include "shell/platform/app_callbacks.h"
#include "chat_lines.h"
#include "program_copy.h"

namespace fs = std::filesystem;

namespace {

// What the player does, by frame callback.
std::vector<std::pair<int, std::function<void()>>> steps;
std::size_t next_step = 0;
int frames = 0;
int quit_frame = 0;
void (*game_frame)(int) = nullptr;
std::vector<int> actions_seen;

void scripted_frame(int argument)
{
    ++frames;
    actions_seen.push_back(current_action);
    while (next_step < steps.size() && steps[next_step].first <= frames) steps[next_step++].second();
    if (frames == quit_frame) {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    }
    game_frame(argument);
}

// One key tap: press and release, with the character the press types.
void tap(SDLKey key, Uint16 character)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.unicode = character;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    e.key.keysym.unicode = 0;
    SDL_PushEvent(&e);
}

// A left click in the middle of a widget, wherever the GUI of the moment placed it.
void click(const gcn::Widget& widget)
{
    int x = 0, y = 0;
    widget.getAbsolutePosition(x, y);
    x += widget.getWidth() / 2;
    y += widget.getHeight() / 2;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Uint16>(x);
    e.motion.y = static_cast<Uint16>(y);
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = static_cast<Uint16>(x);
    e.button.y = static_cast<Uint16>(y);
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

void at(int frame, std::function<void()> step) { steps.emplace_back(frame, std::move(step)); }

void key_at(int frame, SDLKey key, Uint16 character)
{
    at(frame, [key, character] { tap(key, character); });
}

// The taps of a typed text, one character every other frame from `frame` on; the next free frame.
int type_text(const std::string& text, int frame)
{
    for (char c : text) {
        const SDLKey key = static_cast<SDLKey>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        key_at(frame, key, static_cast<Uint16>(static_cast<unsigned char>(c)));
        frame += 2;
    }
    return frame;
}

// Runs the program from a fresh copy of its folder until quit_frame, with the steps above.
class RunningProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under Xvfb)";
        steps.clear();
        next_step = 0;
        frames = 0;
        actions_seen.clear();
    }

    void run(const char* name)
    {
        const fs::path copy = fresh_program_copy(fs::path(ZK_TEST_OUTPUT_DIR) / name);
        fs::copy(fs::path(ZK_GAME_DIR) / "replay" / "system", copy / "replay" / "system", fs::copy_options::recursive);
        const fs::path before = fs::current_path();
        fs::current_path(copy);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        clear_command_line_arguments();
        AppCallbacks callbacks;
        fill_app_callbacks(callbacks);
        game_frame = callbacks.frame;
        callbacks.frame = scripted_frame;
        ASSERT_EQ(create_top_level_objects(), 0);
        char program[] = "zelkadon";
        char* argv[] = {program, nullptr};
        run_renderer(1, argv, &callbacks);
        destroy_top_level_objects();
        fs::current_path(before);
        EXPECT_GE(frames, quit_frame);
    }
};

TEST_F(RunningProgram, ALineTypedIntoTheChatBarRunsInTheConsoleAndAnswersInTheChat)
{
    // Escape leaves the main menu the program opens with, Return opens the chat bar, the line is typed
    // a key at a time and Return sends it; the window closes a little later.
    key_at(20, SDLK_ESCAPE, 27);
    key_at(30, SDLK_RETURN, 13);
    const int end = type_text("/set turnframes 10,20", 40);
    key_at(end + 4, SDLK_RETURN, 13);
    quit_frame = end + 30;
    run("program_chat");

    // The chat bar was open while the line was typed, and closed after it was sent.
    ASSERT_GT(actions_seen.size(), static_cast<std::size_t>(end));
    EXPECT_EQ(actions_seen[static_cast<std::size_t>(end)], 27);
    EXPECT_EQ(actions_seen.back(), 0);
    EXPECT_STREQ(get_rule_option_by_name("turnframes", 0, get_local_rules()), "10,20");
    EXPECT_TRUE(chat_tab_holds(0, "10,20")) << "the console's answer in the chat";
}

TEST_F(RunningProgram, TheMenusButtonsStartAFightSchoolLesson)
{
    at(20, [] { click(*gui_manager->main_menu->buttons[2]); });         // "Fight School"
    at(30, [] { click(*gui_manager->fight_school_menu->buttons[0]); });  // "Zelkadon Tutorial"
    quit_frame = 60;
    run("program_lesson");

    EXPECT_EQ(actions_seen[25], 20) << "the fight-school menu was open";
    EXPECT_EQ(actions_seen.back(), 0) << "the lesson plays in the game view";
    EXPECT_EQ(get_match_rules()->matchframes, 100) << "a lesson's match";
    EXPECT_TRUE(chat_tab_holds(0, "Two fighters stand in the dojo")) << "the lesson's first words";
}

}  // namespace
