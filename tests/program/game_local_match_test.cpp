// A whole local match played the way a person plays it: SDL events pushed into the window's queue and
// taken by the real event pump, which hands them to the game's callbacks. A click selects a joint, keys
// change joint states, space commits and the turn runs, until the match ends with a winner and an
// autosaved replay.
#include "match/flow/game_callbacks.h"
#include "match/flow/replay_control.h"
#include "match/host.h"
#include "match/turn/new_match.h"
#include "match/world/joint_states.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "match/world/world_build.h"
#include "shell/base/program_options.h"
#include "shell/platform/app_callbacks.h"
#include "shell/platform/event_pump.h"
#include "shell/platform/pick_ray.h"

#include <SDL/SDL.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

std::vector<std::string> chat;
std::vector<std::string> centre;  // the first lines of the centre messages

int key_callback(int key, char16_t unicode, int modifiers, int down)
{
    return on_app_key(key, static_cast<int>(unicode), modifiers, down);
}

AppCallbacks game_callbacks()
{
    AppCallbacks c{};
    c.start = on_app_start;
    c.frame = on_app_frame;
    c.key = key_callback;
    c.mouse_button = on_app_mouse_button;
    c.click = on_app_click;
    return c;
}

void push_key(SDLKey key, bool down, SDLMod mod = KMOD_NONE)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.keysym.unicode = key < 128 ? key : 0;
    SDL_PushEvent(&e);
}

void push_click(int x, int y)
{
    SDL_Event e{};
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

// The camera the pick ray unprojects through: looking at the dojo from the side.
void set_view()
{
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(50.0, double(kWidth) / kHeight, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(-6.0, 0.5, 1.4, 0.0, 0.5, 1.2, 0.0, 0.0, 1.0);
    store_view_matrices();
}

// Window position (top-left origin) of a joint's sphere.
bool joint_on_screen(int player, int joint, int& x, int& y)
{
    dReal pos[3], rot[12];
    geom_world_pose(get_player(player)->joint_geom[joint], pos, rot);
    double out[3];
    project_to_screen_with(stored_view, kHeight, float(pos[0]), float(pos[1]), float(pos[2]), out);
    x = int(out[0] + 0.5);
    y = int(out[1] + 0.5) - 1;
    return x >= 0 && x < kWidth && y >= 0 && y < kHeight;
}

struct InFolder {
    fs::path previous = fs::current_path();
    explicit InFolder(const fs::path& folder) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(previous); }
};

}  // namespace

TEST(GameLocalMatch, PlayedByInjectedEventsToAWinnerAndAnAutosave)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under Xvfb)";
    const fs::path game = fs::path(ZK_TEST_OUTPUT_DIR) / "local_match";
    fs::remove_all(game);
    for (const char* folder : {"autosave", "replay", "screenshots", "raytrace"}) fs::create_directories(game / folder);
    InFolder in(game);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A display server started just before the tests may need a moment to accept clients.
    int tries = 0;
    while (SDL_Init(SDL_INIT_VIDEO) != 0 && ++tries < 20) SDL_Delay(200);
    ASSERT_LT(tries, 20) << SDL_GetError();
    ASSERT_NE(SDL_SetVideoMode(kWidth, kHeight, 0, SDL_OPENGL), nullptr) << SDL_GetError();
    option_table[OPT_WIDTH].value = kWidth;
    option_table[OPT_HEIGHT].value = kHeight;

    reset_match_host();
    set_replay_folder("replay");
    chat.clear();
    match_host()->echo_message = [](const char* text, int) { chat.push_back(text); };
    centre.clear();
    match_host()->centre_message = [](int, int, int, const char* line1, const char* line2, const char*, int, int) {
        centre.push_back(std::string(line1) + "|" + (line2 != nullptr ? line2 : ""));
    };
    match_host()->clock_ms = [] { return static_cast<int>(SDL_GetTicks()); };
    ASSERT_EQ(init_game(), 0);
    // A short match where falling down loses.
    MatchRules* rules = get_local_rules();
    apply_default_rules(0, rules);
    set_rule_option("matchframes", "200", rules);
    set_rule_option("turnframes", "25", rules);
    set_rule_option("disqualification", "1", rules);
    set_rule_option("dqtimeout", "0", rules);
    // The same mod as the world already built, so the start keeps these rules.
    std::snprintf(rules->mod, sizeof rules->mod, "%s", get_loaded_mod());
    prepare_client();
    AppCallbacks callbacks = game_callbacks();
    testing::internal::CaptureStderr();
    callbacks.start();  // an empty replay folder: a local match at once
    EXPECT_NE(testing::internal::GetCapturedStderr().find("No replays found in replay/"), std::string::npos);
    ClientState* c = get_client_state();
    WorldState* w = get_world();
    ASSERT_EQ(c->replay_mode, 0);
    ASSERT_EQ(c->game_type, 0);
    EXPECT_EQ(std::string(get_player(0)->name), "zelk");
    EXPECT_EQ(std::string(get_player(1)->name), "uke");
    set_view();

    // Click uke's neck: selects uke and its joint.
    int x = 0, y = 0;
    ASSERT_TRUE(joint_on_screen(1, JOINT_NECK, x, y));
    push_click(x, y);
    handle_events(&callbacks);
    EXPECT_EQ(c->selected_player, 1);
    EXPECT_GE(c->selected_joint, 0);
    // c: uke holds everything, so every joint relaxes; uke will fall.
    push_key(SDLK_c, true);
    push_key(SDLK_c, false);
    handle_events(&callbacks);
    for (int j = 0; j < NUM_JOINTS; ++j) EXPECT_EQ(get_joint_state(1, j), JS_RELAX) << j;

    // Click zelk's right wrist, then z turns it (a wrist: zelk stays on its feet).
    ASSERT_TRUE(joint_on_screen(0, JOINT_R_WRIST, x, y));
    push_click(x, y);
    handle_events(&callbacks);
    EXPECT_EQ(c->selected_player, 0);
    ASSERT_EQ(c->selected_joint, JOINT_R_WRIST);
    const int joint = c->selected_joint;
    const int before = get_joint_state(0, joint);
    push_key(SDLK_z, true);
    push_key(SDLK_z, false);
    handle_events(&callbacks);
    EXPECT_NE(get_joint_state(0, joint), before);

    // Space commits; the frames run until the freeze; again until the match is over.
    int turns = 0;
    int frames = 0;
    while (!w->game_over && turns < 20) {
        const int start_frame = w->match_frame;
        push_key(SDLK_SPACE, true);
        push_key(SDLK_SPACE, false);
        handle_events(&callbacks);
        EXPECT_TRUE(is_game_running() || w->game_over) << "turn " << turns;
        for (int guard = 0; guard < 200 && (is_game_running() || frames == 0); ++guard, ++frames) {
            handle_events(&callbacks);
            callbacks.frame(0);
        }
        EXPECT_GT(w->match_frame, start_frame);
        ++turns;
    }
    ASSERT_EQ(w->game_over, 1) << "frame " << w->match_frame << " after " << turns << " turns, matchframes " << get_match_rules()->matchframes << " dq " << get_player(1)->disqualified << " paused " << w->game_paused << " ghost " << w->ghost_mode << " turn " << w->turn_frame;
    // Someone touched the floor with more than hands and feet: a disqualification, and one winner.
    EXPECT_EQ(w->result, 2);
    int winner = -1;
    for (int i = 0; i < 2; ++i) {
        if (w->winner_flags[i] == i) {
            EXPECT_EQ(winner, -1) << "two winners";
            winner = i;
        }
    }
    ASSERT_GE(winner, 0);
    EXPECT_EQ(get_player(winner)->disqualified, 0);
    EXPECT_EQ(get_player(1 - winner)->disqualified, 1);
    const std::string wins = std::string(get_player(winner)->name) + "  WINS !";
    bool announced = false;
    for (const std::string& line : chat) announced = announced || line == wins;
    EXPECT_TRUE(announced) << ::testing::PrintToString(chat);
    EXPECT_EQ(centre, std::vector<std::string>{"DISQUALIFIED!|" + wins}) << "the result on the screen";
    std::vector<fs::path> saved;
    for (const auto& entry : fs::directory_iterator("autosave")) saved.push_back(entry.path());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].filename().string().rfind("zelk_vs_uke", 0), 0u) << saved[0];
    EXPECT_GT(fs::file_size(saved[0]), 100u);
    reset_match_host();
    // The window stays open: closing SDL would unload the GL driver, hiding its leftovers from the
    // leak suppressions.
}
