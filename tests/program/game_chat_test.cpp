// The running program with its real wiring, in this process, driven by synthetic SDL key events: the
// player leaves the first menu with Escape, opens the chat bar with Return, types a console line and
// sends it with Return; the line changes the game rule and the console's answer is in the chat.
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/actions/action_table.h"
#include "gui/chat/chat_log.h"
#include "gui/chat/chat_text.h"
#include "match/world/match_rules.h"
#include "shell/base/command_line.h"
#include "shell/entry/app_callbacks_fill.h"
#include "shell/entry/slots.h"
#include "shell/entry/top_level_objects.h"
#include "shell/platform/app_callbacks.h"

namespace fs = std::filesystem;

namespace {

// One key tap at a frame callback: press and release, with the character the press types.
struct Tap {
    int frame;
    SDLKey key;
    Uint16 character;
};

std::vector<Tap> taps;
std::size_t next_tap = 0;
int frames = 0;
int quit_frame = 0;
void (*game_frame)(int) = nullptr;
std::vector<int> actions_seen;

void push_tap(const Tap& tap)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = tap.key;
    e.key.keysym.unicode = tap.character;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    e.key.keysym.unicode = 0;
    SDL_PushEvent(&e);
}

void scripted_frame(int argument)
{
    ++frames;
    actions_seen.push_back(current_action);
    while (next_tap < taps.size() && taps[next_tap].frame <= frames) push_tap(taps[next_tap++]);
    if (frames == quit_frame) {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    }
    game_frame(argument);
}

// The taps of a typed text, one character every other frame from `frame` on; the next free frame.
int type_text(const std::string& text, int frame)
{
    for (char c : text) {
        const SDLKey key = static_cast<SDLKey>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        taps.push_back({frame, key, static_cast<Uint16>(static_cast<unsigned char>(c))});
        frame += 2;
    }
    return frame;
}

std::vector<std::string> main_tab_lines()
{
    const ChatLog& log = chat_log();
    const ChatTab& tab = log.tabs[0];
    std::vector<std::string> lines;
    for (int i = 0; i < tab.count; ++i) {
        char text[1024];
        utf16_to_utf8(text, sizeof text, log.lines[0][(tab.first + i) % CHAT_RING].text);
        lines.push_back(text);
    }
    return lines;
}

}  // namespace

TEST(GameChat, ALineTypedIntoTheChatBarRunsInTheConsoleAndAnswersInTheChat)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under Xvfb)";
    const fs::path copy = fs::path(ZK_TEST_OUTPUT_DIR) / "program_chat";
    fs::remove_all(copy);
    fs::copy(ZK_GAME_DIR, copy, fs::copy_options::recursive);
    for (const char* folder : {"replay", "autosave", "screenshots"}) {
        fs::remove_all(copy / folder);
        fs::create_directories(copy / folder);
    }
    fs::remove(copy / "default.cfg");
    const fs::path before = fs::current_path();
    fs::current_path(copy);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    // Escape leaves the main menu the program opens with, Return opens the chat bar, the line is typed
    // a key at a time and Return sends it; the window closes a little later.
    taps = {{20, SDLK_ESCAPE, 27}, {30, SDLK_RETURN, 13}};
    const int end = type_text("/set turnframes 10,20", 40);
    taps.push_back({end + 4, SDLK_RETURN, 13});
    quit_frame = end + 30;
    next_tap = 0;
    frames = 0;
    actions_seen.clear();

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
    // The chat bar was open while the line was typed, and closed after it was sent.
    ASSERT_GT(actions_seen.size(), static_cast<std::size_t>(end));
    EXPECT_EQ(actions_seen[static_cast<std::size_t>(end)], 27);
    EXPECT_EQ(actions_seen.back(), 0);
    EXPECT_STREQ(get_rule_option_by_name("turnframes", 0, get_local_rules()), "10,20");
    const std::vector<std::string> lines = main_tab_lines();
    bool answered = false;
    for (const std::string& line : lines) answered = answered || line.find("10,20") != std::string::npos;
    EXPECT_TRUE(answered) << "the console's answer in the chat";
}
