// The key map, the turn commit and mouse picking on a real local match, with the outside subsystems
// replaced by recording links.
#include "match/flow/game_callbacks.h"
#include "match/flow/keymap.h"
#include "match/flow/replay_control.h"
#include "match/host.h"
#include "match/turn/ghost_preview.h"
#include "match/turn/match_step.h"
#include "match/turn/turn_commit.h"
#include "match/world/joint_states.h"
#include "match/world/players.h"
#include "match/world/world_build.h"
#include "match_fixture.h"
#include "replay_test_support.h"
#include "shell/base/program_options.h"

#include <SDL/SDL_keysym.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// The key map's own key numbers are the window system's.
static_assert(key::kSpace == SDLK_SPACE && key::kF8 == SDLK_F8 && key::kTab == SDLK_TAB);
static_assert(key::kKeypad8 == SDLK_KP8 && key::kKeypadEnter == SDLK_KP_ENTER && key::kPageDown == SDLK_PAGEDOWN);
static_assert(key::kLeftShift == SDLK_LSHIFT && key::kLeftAlt == SDLK_LALT && key::kRightMeta == SDLK_RMETA);
// The scenes pass these modifier bits straight to the key map, so a bit that differed from SDL's
// would make Shift, Ctrl or Alt mean something else in the running game than it does here. A
// mismatch stops the build.
static_assert(key::kModLeftShift == KMOD_LSHIFT && key::kModRightCtrl == KMOD_RCTRL && key::kModLeftAlt == KMOD_LALT);
static_assert(key::kUp == SDLK_UP && key::kHome == SDLK_HOME && key::kRightBracket == SDLK_RIGHTBRACKET);

namespace {

// Milliseconds that the match sees as the current time. KeyScene does not set it back, so a test
// must compare against clock_now and not against a fixed time.
int clock_now = 1000;
int key_hooks = 0;
// What the faked camera link reports. In the cases below 0 is the default camera, 2 follows player
// 1, 3 is the free camera and 4 the orbital one.
int camera_mode_now = 0;
std::vector<int> camera_commands;
std::vector<int> actions;
int screenshots = 0;

// Starts a local match and puts recording links in place of the camera, screens and screenshots.
// The lambdas capture nothing, so what they record has to live in the variables above, and the
// constructor clears those by hand for each test.
struct KeyScene {
    KeyScene()
    {
        start_test_match();
        match_host()->clock_ms = [] { return clock_now; };
        MatchHost& l = *match_host();
        l.key_hook = [](int, int) {
            ++key_hooks;
            return 0;
        };
        l.camera_mode = [] { return camera_mode_now; };
        l.camera_command = [](int c) { camera_commands.push_back(c); };
        l.open_action = [](int a, const char*) { actions.push_back(a); };
        l.take_screenshot = [] { ++screenshots; };
        key_hooks = 0;
        camera_mode_now = 0;
        camera_commands.clear();
        actions.clear();
        screenshots = 0;
        // These globals of the key map outlive a scene. Without the reset, a key left down at the
        // end of one test would carry over into the next.
        last_key_event = {0, 0};
        game_camera_keys = 0;
        ghost_off();
        // The joint keys act on this selection, and elbow_state() reads the same joint. A test
        // that selects another joint has to read its result elsewhere.
        get_client_state()->selected_player = 0;
        get_client_state()->selected_joint = JOINT_L_ELBOW;
    }
    // Puts back options a test has changed, such as OPT_ZELK, and removes the links, so that
    // neither reaches the next test.
    ~KeyScene()
    {
        reset_options_to_defaults();
        reset_match_host();
    }
    // Passes the key symbol, the character it types, the modifiers and 1 for down. Only symbols
    // below 128 double as their own character: 'w' goes in as 119 and 119, while a key such as F8
    // goes in with character 0.
    static void press(int k, int mods = 0) { handle_game_key(get_world(), k, k < 128 ? k : 0, mods, 1); }
    static void release(int k, int mods = 0) { handle_game_key(get_world(), k, k < 128 ? k : 0, mods, 0); }
    // The release matters as much as the press: a second press without one counts as auto-repeat,
    // so two taps act twice where two presses would not.
    static void tap(int k, int mods = 0)
    {
        press(k, mods);
        release(k, mods);
    }
};

int elbow_state()
{
    return get_joint_state(0, JOINT_L_ELBOW);
}

}  // namespace

// The camera keys are a bit set that follows both the held key and Shift: w alone gives 1, w with
// Shift gives 64, and letting go of w gives 0. The script hook is counted before Shift is pressed,
// so the count covers w alone.
TEST(KeyMap, HeldKeyReachesTheScriptOnceAndMovesTheCamera)
{
    KeyScene scene;
    KeyScene::press('w');
    KeyScene::press('w');  // auto-repeat
    KeyScene::press('w');
    EXPECT_EQ(key_hooks, 1);
    EXPECT_EQ(game_camera_keys, 1);
    // Shift replaces the bit of the held w and does not add to it, or the value would be 65.
    KeyScene::press(key::kLeftShift, key::kModLeftShift);
    EXPECT_EQ(game_camera_keys, 64);
    // The modifiers are 0 because the release arrives with Shift already up. The held w has to
    // fall back to its plain bit without being pressed again.
    KeyScene::release(key::kLeftShift, 0);  // Shift let go while w is still held
    EXPECT_EQ(game_camera_keys, 1);
    KeyScene::release('w');
    EXPECT_EQ(game_camera_keys, 0);
    camera_movement_locked = 1;
    KeyScene::press('a');
    EXPECT_EQ(game_camera_keys, 0);
    // KeyScene does not reset this lock, so leaving it on would stop the camera keys in later
    // tests.
    camera_movement_locked = 0;
}

// One tap of a key on the selected elbow, with the joint state set before it and the state
// expected after it.
struct JointKeyCase {
    const char* name;
    int key;
    int before;
    int after;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure instead
// of the raw bytes of the struct.
void PrintTo(const JointKeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class JointKeys : public ::testing::TestWithParam<JointKeyCase> {};

TEST_P(JointKeys, ChangeTheSelectedJoint)
{
    KeyScene scene;
    const JointKeyCase& c = GetParam();
    change_joint_state(0, JOINT_L_ELBOW, c.before);
    KeyScene::tap(c.key);
    EXPECT_EQ(elbow_state(), c.after);
}

// z goes to back only from forward, and from back, hold or relax it goes to forward. x relaxes a
// holding joint and makes a forward or relaxed one hold. The lambda turns the name field into the
// test name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, JointKeys, ::testing::Values(
    JointKeyCase{"ZForwardToBack", 'z', JS_FORWARD, JS_BACK},
    JointKeyCase{"ZBackToForward", 'z', JS_BACK, JS_FORWARD},
    JointKeyCase{"ZHoldToForward", 'z', JS_HOLD, JS_FORWARD},
    JointKeyCase{"ZRelaxToForward", 'z', JS_RELAX, JS_FORWARD},
    JointKeyCase{"XHoldToRelax", 'x', JS_HOLD, JS_RELAX},
    JointKeyCase{"XForwardToHold", 'x', JS_FORWARD, JS_HOLD},
    JointKeyCase{"XRelaxToHold", 'x', JS_RELAX, JS_HOLD}),
    [](const ::testing::TestParamInfo<JointKeyCase>& info) { return std::string(info.param.name); });

// Each obstacle is set alone and then removed: a shown replay, no selected joint, a focused text
// field. The last tap, with none of them left, must work; otherwise the earlier taps could have
// been ignored for some other reason.
TEST(KeyMap, FighterKeysNeedAnEditableSelection)
{
    KeyScene scene;
    change_joint_state(0, JOINT_L_ELBOW, JS_HOLD);
    get_client_state()->replay_mode = 1;  // a replay is shown
    KeyScene::tap('z');
    EXPECT_EQ(elbow_state(), JS_HOLD);
    get_client_state()->replay_mode = 0;
    get_client_state()->selected_joint = -1;
    KeyScene::tap('z');
    EXPECT_EQ(elbow_state(), JS_HOLD);
    get_client_state()->selected_joint = JOINT_L_ELBOW;
    match_host()->text_field_has_focus = [] { return 1; };  // typing in a text field
    KeyScene::tap('z');
    EXPECT_EQ(elbow_state(), JS_HOLD);
    match_host()->text_field_has_focus = [] { return 0; };
    KeyScene::tap('z');
    EXPECT_EQ(elbow_state(), JS_FORWARD);
}

// The first tap finds a fighter that is not holding and makes every joint hold. The second finds
// all of them holding and relaxes them, so the same key gives two results depending on the state
// it meets.
TEST(KeyMap, CHoldsEverythingOrRelaxesAHoldingFighter)
{
    KeyScene scene;
    set_every_joint(0, JS_FORWARD);
    KeyScene::tap('c');
    for (int j = 0; j < NUM_JOINTS; ++j) EXPECT_EQ(get_joint_state(0, j), JS_HOLD) << j;
    KeyScene::tap('c');
    for (int j = 0; j < NUM_JOINTS; ++j) EXPECT_EQ(get_joint_state(0, j), JS_RELAX) << j;
}

TEST(KeyMap, LTogglesTheHandOfTheSelectedWrist)
{
    KeyScene scene;
    PlayerRecord* p = get_player(0);
    get_client_state()->selected_joint = JOINT_L_WRIST;
    KeyScene::tap('l');
    EXPECT_EQ(p->pending_grip_left, GRIP_CLOSED);
    KeyScene::tap('l');
    EXPECT_EQ(p->pending_grip_left, GRIP_RELEASED);
    get_client_state()->selected_joint = JOINT_R_WRIST;
    KeyScene::tap('l');
    EXPECT_EQ(p->pending_grip_right, GRIP_CLOSED);
    // The right hand was left closed, so a tap that still acted on it would show up as released.
    get_client_state()->selected_joint = JOINT_L_ELBOW;  // no wrist: nothing
    KeyScene::tap('l');
    EXPECT_EQ(p->pending_grip_right, GRIP_CLOSED);
}

// Space commits a turn of the full length and Shift+Space one of a single frame. The hook log is
// emptied first so that its last entry can only come from the commit.
TEST(KeyMap, SpaceCommitsTheTurnAndShiftSpaceOneFrame)
{
    KeyScene scene;
    WorldState* w = get_world();
    ASSERT_FALSE(is_game_running());
    host_log().hooks.clear();
    KeyScene::tap(key::kSpace, key::kModLeftShift);
    EXPECT_EQ(w->turn_frame, 2);  // one frame, counted down before it is stepped
    EXPECT_TRUE(is_game_running());
    ASSERT_FALSE(host_log().hooks.empty());
    EXPECT_EQ(host_log().hooks.back(), HOOK_EXIT_FREEZE);
    while (w->turn_frame > 0) update_turn_countdown();
    // The short turn has been counted down to 0 by now. Pausing the world and ending the ghost by
    // hand gives the plain Space a fresh turn to commit.
    w->game_paused = 1;
    ghost_off();
    KeyScene::tap(key::kSpace);
    EXPECT_EQ(w->turn_frame, peek_turnframes_value());
}

// After a match, Space first plays the replay and then locks itself for 3000 ms. With the clock at
// 1000 the lock ends at 4000: a tap at 3999 changes nothing, and a tap at exactly 4000 starts a
// new game.
TEST(KeyMap, SpaceAfterTheEndOfMatchReplayWaitsThreeSeconds)
{
    KeyScene scene;
    WorldState* w = get_world();
    w->game_over = 1;
    w->result = 0;
    w->winner_announce = 0;  // the match recorded a result: its replay can play
    KeyScene::tap(key::kSpace);
    EXPECT_EQ(get_client_state()->replay_mode, 1) << "the replay of the match plays";
    EXPECT_EQ(space_lockout_time, clock_now + 3000);
    clock_now += 2999;
    KeyScene::tap(key::kSpace);
    EXPECT_EQ(get_client_state()->replay_mode, 1);  // still the replay
    clock_now += 1;
    KeyScene::tap(key::kSpace);
    EXPECT_EQ(get_client_state()->replay_mode, 0);  // a new local game
    EXPECT_EQ(w->game_over, 0);
    // The lock is global and KeyScene leaves it alone, so it is cleared here for the tests that
    // follow.
    set_space_lockout(0);
}

// mode_before is what the camera link reports when the key arrives. A command of -1 expects
// neither a command nor a message, while a null text beside a real command expects the command to
// be sent silently.
struct CameraKeyCase {
    const char* name;
    int key;
    int mods;
    int mode_before;
    int command;  // -1: none
    const char* text;
};

void PrintTo(const CameraKeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class CameraKeys : public ::testing::TestWithParam<CameraKeyCase> {};

TEST_P(CameraKeys, ChangeTheCameraAndSaySo)
{
    KeyScene scene;
    const CameraKeyCase& c = GetParam();
    camera_mode_now = c.mode_before;
    host_log().messages.clear();
    KeyScene::tap(c.key, c.mods);
    if (c.command < 0) {
        EXPECT_TRUE(camera_commands.empty());
        EXPECT_TRUE(host_log().messages.empty());
        return;
    }
    // Comparing the whole list also proves that the press and release of one tap send the command
    // once, not twice.
    EXPECT_EQ(camera_commands, std::vector<int>{c.command});
    if (c.text == nullptr) {
        EXPECT_TRUE(host_log().messages.empty());
    } else {
        ASSERT_FALSE(host_log().messages.empty());
        EXPECT_EQ(host_log().messages.back(), c.text);
    }
}

// The same key depends on both Shift and the current mode. '2' asks for the free camera, with
// Shift for the orbital one, and with Shift while already orbital (mode 4) for the swap. Asking
// for a camera that is already on does nothing.
INSTANTIATE_TEST_SUITE_P(Keys, CameraKeys, ::testing::Values(
    CameraKeyCase{"DefaultFromFree", '1', 0, 3, kCameraDefault, "Default Camera enabled"},
    CameraKeyCase{"DefaultAlready", '1', 0, 0, -1, nullptr},
    CameraKeyCase{"Free", '2', 0, 0, kCameraFree, "Free Camera enabled, use W/S/A/D/Q/E + SHIFT to control"},
    CameraKeyCase{"FreeAlready", '2', 0, 3, -1, nullptr},
    CameraKeyCase{"Orbital", '2', key::kModLeftShift, 0, kCameraOrbital,
                  "Free Orbital Camera enabled, use W/S/A/D/Q/E + SHIFT to control"},
    CameraKeyCase{"OrbitalSwap", '2', key::kModRightShift, 4, kCameraOrbitalSwap, nullptr},
    CameraKeyCase{"Zelk", '3', 0, 0, kCameraPlayer0, "Zelk Camera enabled"},
    CameraKeyCase{"Uke", '4', 0, 0, kCameraPlayer1, "Uke Camera enabled"},
    CameraKeyCase{"UkeAlready", '4', 0, 2, -1, nullptr},
    CameraKeyCase{"KeyframeSaved", 'k', 0, 0, kCameraStoreKeyframe, "keyframe saved!"},
    CameraKeyCase{"KeyframesCleared", 'k', key::kModLeftShift, 0, kCameraClearKeyframes, "keyframes cleared!"},
    CameraKeyCase{"KeyframesArmed", 'i', 0, 0, kCameraArmKeyframes, "keyframes cleared!"}),
    [](const ::testing::TestParamInfo<CameraKeyCase>& info) { return std::string(info.param.name); });

// Ctrl gives keys a second meaning: g alone shows the ghost and l alone works a hand, but with
// Ctrl they open screens. Left and right Ctrl both count.
TEST(KeyMap, ScreensAndScreenshotKeys)
{
    KeyScene scene;
    KeyScene::tap('f');
    KeyScene::tap('g', key::kModLeftCtrl);
    KeyScene::tap('m', key::kModRightCtrl);
    KeyScene::tap('l', key::kModLeftCtrl);
    EXPECT_EQ(actions, (std::vector<int>{kActionSaveReplay, kActionGameRules, kActionMods, kActionFlameForge}));
    KeyScene::tap(key::kF8);
    EXPECT_EQ(screenshots, 1);
    // Ctrl+] arrives as a control character with Ctrl held; the key symbol still counts.
    // The next replay of an empty folder: nothing to load, and the folder says so.
    const std::string empty = replay_test_path("no_replays");
    // Creating a directory that already exists is no error, so the test can run again over the
    // same folder.
    std::filesystem::create_directories(empty);
    set_replay_folder(empty.c_str());
    host_log().messages.clear();
    // Called directly because tap() would pass ']' itself as the character. Ctrl keeps the low
    // five bits of a character, so 0x5d arrives as 0x1d, and the key map must go by the symbol.
    handle_game_key(get_world(), key::kRightBracket, 0x1d, key::kModLeftCtrl, 1);
    handle_game_key(get_world(), key::kRightBracket, 0x1d, key::kModLeftCtrl, 0);
    EXPECT_EQ(host_log().messages, std::vector<std::string>{"replay folder is empty"});
    // The replay folder is not part of what KeyScene resets, so it is set back here.
    set_replay_folder("replay");
}

// g and b turn on ghost modes 1 and 2. The first p has two effects, ending the ghost and starting
// the game, and the second p pauses it again.
TEST(KeyMap, PauseTogglesAndGhostKeyShowsThePreview)
{
    KeyScene scene;
    WorldState* w = get_world();
    KeyScene::tap('g');
    EXPECT_EQ(w->ghost_mode, 1);
    KeyScene::tap('g');  // row 0 again ends it
    EXPECT_EQ(w->ghost_mode, 0);
    KeyScene::tap('b');
    EXPECT_EQ(w->ghost_mode, 2);
    KeyScene::tap('p');
    EXPECT_EQ(w->ghost_mode, 0);
    EXPECT_TRUE(is_game_running());
    KeyScene::tap('p');
    EXPECT_FALSE(is_game_running());
}

namespace {

// A ray straight down onto a point, from well above it.
void ray_down_onto(const double point[3], double near_point[3], double far_point[3])
{
    for (int k = 0; k < 3; ++k) near_point[k] = far_point[k] = point[k];
    // The third axis points up. The segment runs from 5 above the point to 5 below it, so a point
    // at height 1.5 gives 6.5 and -3.5 and lies in the middle.
    near_point[2] += 5;
    far_point[2] -= 5;
}

// Takes the position from the joint's collision shape, so the ray goes where the shape stands in
// the world now. The rotation is fetched only because the call returns both; ODE stores it as 3
// rows of 4. The copy goes element by element because dReal may be float or double.
void joint_centre(int player, int joint, double out[3])
{
    dReal rot[12];
    dReal pos[3];
    geom_world_pose(get_player(player)->joint_geom[joint], pos, rot);
    for (int k = 0; k < 3; ++k) out[k] = pos[k];
}

}  // namespace

// The second argument of on_app_click tells a click (1) from a hover (0). One click both selects
// the joint and edits it: starting from hold, the first gives forward and the second back.
TEST(Picking, ClickSelectsThenSwitchesTheJoint)
{
    KeyScene scene;
    ClientState* c = get_client_state();
    c->selected_joint = -1;
    change_joint_state(1, JOINT_NECK, JS_HOLD);
    double centre[3], near_point[3], far_point[3];
    joint_centre(1, JOINT_NECK, centre);
    ray_down_onto(centre, near_point, far_point);
    on_app_click(0, 1, near_point, far_point, 10, 10);
    EXPECT_EQ(c->selected_player, 1);
    EXPECT_EQ(c->selected_joint, JOINT_NECK);
    // A click on another fighter's joint also edits it (mousebuttons 3: forward and back).
    EXPECT_EQ(get_joint_state(1, JOINT_NECK), JS_FORWARD);
    on_app_click(0, 1, near_point, far_point, 10, 10);
    EXPECT_EQ(get_joint_state(1, JOINT_NECK), JS_BACK);
    // Hovering the selected fighter's neck marks it as a joint under the mouse.
    c->selected_joint = -1;
    // Only the joint was deselected. Player 1 is still the selected fighter, which is the one this
    // hover is meant to find.
    on_app_click(0, 0, near_point, far_point, 10, 10);
    EXPECT_EQ(hover_kind, 1);
    EXPECT_EQ(c->selected_joint, JOINT_NECK);
}

TEST(Picking, ZelkOffKeepsPlayerZeroFromClicksButNotFromHover)
{
    KeyScene scene;
    ClientState* c = get_client_state();
    option_table[OPT_ZELK].value = 0;
    double centre[3], near_point[3], far_point[3];
    joint_centre(0, JOINT_NECK, centre);
    ray_down_onto(centre, near_point, far_point);
    // Any selection other than -1 will do here; it makes the deselection by the click visible.
    c->selected_player = 1;
    on_app_click(0, 1, near_point, far_point, 0, 0);
    EXPECT_EQ(c->selected_player, -1);  // nothing hit: a background click deselects
    // Player 0 is selected by hand, as a click can no longer do it. Hovering then moves the
    // selection from the elbow to the neck.
    c->selected_player = 0;
    on_app_click(0, 0, near_point, far_point, 0, 0);
    EXPECT_EQ(c->selected_joint, JOINT_NECK);
}

// SDL 1.2 reports the wheel as mouse buttons, 4 for up and 5 for down, so turning it arrives as
// ordinary presses.
TEST(Picking, WheelTurnsTheSelectedJointForwardAndBack)
{
    KeyScene scene;
    on_app_mouse_button(kMousePress, 4, 0, 0);
    EXPECT_EQ(elbow_state(), JS_FORWARD);
    on_app_mouse_button(kMousePress, 5, 0, 0);
    EXPECT_EQ(elbow_state(), JS_BACK);
}

// game_type 1 serves as the marker: a take-over sets it to 0, so seeing it unchanged proves that e
// did nothing in a live match.
TEST(KeyMap, ETakesOverOnlyAShownReplay)
{
    KeyScene scene;
    get_client_state()->game_type = 1;  // a take-over makes it a local match
    KeyScene::tap('e');
    EXPECT_EQ(get_client_state()->game_type, 1) << "a live match keeps its recorded turns";
    get_client_state()->replay_mode = 1;
    KeyScene::tap('e');
    EXPECT_EQ(get_client_state()->replay_mode, 0) << "the replay goes on as a live local match";
    EXPECT_EQ(get_client_state()->game_type, 0);
    get_client_state()->replay_mode = 1;
    camera_mode_now = 3;  // e moves the free camera instead
    KeyScene::tap('e');
    EXPECT_EQ(get_client_state()->replay_mode, 1);
    get_client_state()->replay_mode = 0;
}

TEST(KeyMap, AltReleaseInsideAMenuKeepsMouseLook)
{
    KeyScene scene;
    // Static, so that the lambda can reach it without a capture. It therefore outlives the test
    // body and has to be cleared before use.
    static std::vector<int> looks;
    looks.clear();
    match_host()->set_mouse_look = [](int on) { looks.push_back(on); };
    KeyScene::press(key::kLeftAlt, key::kModLeftAlt);
    EXPECT_EQ(looks, std::vector<int>{1});
    match_host()->current_action = [] { return 15; };  // a menu opened meanwhile
    KeyScene::release(key::kLeftAlt);
    // Still a single entry: the release under the menu must not switch mouse look off.
    EXPECT_EQ(looks, std::vector<int>{1});
    match_host()->current_action = [] { return -1; };
    KeyScene::press(key::kLeftAlt, key::kModLeftAlt);
    KeyScene::release(key::kLeftAlt);
    // The second press sends 1 again, and only the release with no menu open (-1) sends the 0.
    EXPECT_EQ(looks, (std::vector<int>{1, 1, 0}));
}
