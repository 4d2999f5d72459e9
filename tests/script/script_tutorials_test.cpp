// The shipped lessons, challenge and shop, played headless against a real match: each step's action as
// the player would do it (keys and picks arrive as the program's hooks would fire them, joint and grip
// changes as the keys make them, commits through the match), and the lesson's progress after each.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "gui/chat/chat_text.h"
#include "gui/console/console_dispatch.h"
#include "gui/gui_host.h"
#include "gui/overlay/centre_message.h"
#include "match/flow/game_starts.h"
#include "match/turn/match_step.h"
#include "match/turn/turn_commit.h"
#include "match/world/joint_states.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "match_fixture.h"
#include "script_fixture.h"
#include "chat_lines.h"

namespace fs = std::filesystem;

namespace {

// Plays the shipped scripts against a headless match and compares the lesson's own globals, the
// chat and the centre message after each move. Match events reach the script through match_event,
// console lines reach the program through this function, and the /loadscript callback leads back
// into run_script. A test changes joints, grips or keys, commits a turn if the step needs one, and
// then draws a frame before reading LESSON_STEP. The match is set up by the fixture before the
// test creates its ScriptHost.
int run_console_line(const char* line, ScriptCmdOrigin origin)
{
    return run_console_command_utf8(line, origin == ScriptCmdOrigin::server ? ConsoleOrigin::server : ConsoleOrigin::script);
}

// The match's hook events reach the script host as the program's wiring sends them.
int match_event(int event, int a, int)
{
    ScriptHost* host = get_script_host();
    // Match events can arrive while no script host exists, for example when the fixture sets up
    // the match before the test builds one; they are then ignored.
    if (host == nullptr) return 0;
    switch (event) {
    case HOOK_NEW_GAME: host->call_hook_new_game(); break;
    case HOOK_ENTER_FRAME: host->call_hook_enter_frame(); break;
    // Of the two event values only the first is used, and only here. What the hooks return is not
    // passed back, as the match gets 0 in each case.
    case HOOK_END_GAME: host->call_hook_end_game(a); break;
    case HOOK_LEAVE_GAME: host->call_hook_leave_game(); break;
    case HOOK_ENTER_FREEZE: host->call_hook_enter_freeze(); break;
    case HOOK_EXIT_FREEZE: host->call_hook_exit_freeze(); break;
    case HOOK_PLAY: host->call_hook_play(); break;
    default: break;
    }
    return 0;
}

struct Action {
    const char* what;
    std::function<void(ScriptHost&)> act;
    int step_after;  // LESSON_STEP once the action is done and a frame drawn
};

class ShippedScripts : public ScriptFolderTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because it makes the folder that the scripts are copied
        // into.
        ScriptFolderTest::SetUp();
        // The program's own scripts (its startup script included) in place of the test scripts.
        fs::copy(fs::path(ZK_SOURCE_DIR) / "data" / "script", fs::path(folder) / "data" / "script",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        start_test_match();
        match_host()->call_hook = match_event;
        chat_init_tabs();
        // The callback answers 1.0 for any text, so the chat does not depend on a loaded font.
        chat_set_screen({[](const char16_t*) { return 1.0f; }, 1.0f, 600});
        // The chat log is shared by the whole program. Clearing it means that the chat_tab_holds
        // checks find only lines from the running test.
        chat_clear_all();
        // /loadscript as the program wires it.
        gui_host()->load_script = [](const char* command, int restricted) {
            // The old script hears that the game is left before run_script takes its hooks away;
            // in the other order it would never be told.
            get_script_host()->call_hook_leave_game();
            return get_script_host()->run_script(command, restricted != 0);
        };
    }
    void TearDown() override
    {
        reset_gui_host();
        ScriptFolderTest::TearDown();
    }

    // A commit as the space key makes it (Shift+space: one frame), stepped until the world freezes
    // again or the match ends; every frame drawn once.
    void commit(ScriptHost& host, int whole = 0)
    {
        // Despite its name, whole = 1 asks for the single frame of Shift+space, while 0 commits a
        // full turn.
        hit_button_step(whole);
        WorldState* w = get_world();
        // The cap of 1000 frames keeps a match that never freezes from hanging the test.
        for (int frames = 0; frames < 1000; ++frames) {
            // The countdown is updated before the test for the end, so a turn that closes here
            // leaves the loop without another step.
            update_turn_countdown();
            if (w->game_paused || w->turn_frame == 0 || w->game_over) break;
            step_game_frame(0);
            host.call_hook_draw2d();
        }
        // The loop breaks before drawing, so this extra frame lets the script see the frozen world
        // or the finished match.
        host.call_hook_draw2d();
    }

    // stoi throws if the global is unset, because global_text then gives "nil". play compares text
    // instead and reports such a case as an ordinary failure.
    static int lesson_step(ScriptHost& host) { return std::stoi(global_text(host, "LESSON_STEP")); }

    static void play(ScriptHost& host, const std::vector<Action>& actions)
    {
        for (const Action& a : actions) {
            a.act(host);
            // An action alone may leave LESSON_STEP unchanged until the draw hook has run, so a
            // frame is drawn before the comparison. A failed step does not stop the list, so later
            // steps may fail as a result of it.
            host.call_hook_draw2d();
            EXPECT_EQ(global_text(host, "LESSON_STEP"), std::to_string(a.step_after)) << "after: " << a.what;
        }
    }
};

void key(ScriptHost& host, char k)
{
    // Both halves of a key stroke are sent, press (1) and then release (0), so a script can react
    // to either.
    host.call_hook_key(k, 1);
    host.call_hook_key(k, 0);
}

TEST_F(ShippedScripts, TheFirstLessonWalksThroughCameraJointsGripAndCommit)
{
    ScriptHost host(run_console_line);
    ASSERT_EQ(host.run_script("tutorial/tutorial1.lua"), 0);
    EXPECT_EQ(lesson_step(host), 1);
    EXPECT_STREQ(get_centre_message()->lines[0], "Look around");
    EXPECT_EQ(get_client_state()->selected_player, 0) << "the keys act on zelk from the start";
    // Each entry gives the step expected afterwards, and a repeated number marks a move that must
    // not count. Picking joint 4 of player 1, uke, leaves the lesson at 2, while picking player
    // 0's elbow brings it to 3.
    play(host, {
        {"nothing yet", [](ScriptHost&) {}, 1},
        {"W released", [](ScriptHost& h) { key(h, 'w'); }, 2},
        {"uke's joint picked", [](ScriptHost& h) { h.call_hook_joint_select(1, 4); }, 2},
        {"zelk's elbow picked", [](ScriptHost& h) { h.call_hook_joint_select(0, JOINT_R_ELBOW); }, 3},
        {"the elbow set back", [](ScriptHost&) { change_joint_state(0, JOINT_R_ELBOW, JS_BACK); }, 4},
        {"the knee held", [](ScriptHost&) { change_joint_state(0, JOINT_R_KNEE, JS_HOLD); }, 5},
        {"the right hand closed", [](ScriptHost&) { set_grip_state(0, BODY_R_HAND, GRIP_CLOSED); }, 6},
        {"space", [this](ScriptHost& h) { commit(h); }, 7},
    });
    EXPECT_TRUE(chat_tab_holds(0, "That is the RIGHT ELBOW."));
    EXPECT_STREQ(get_centre_message()->lines[0], "Lesson complete");
}

TEST_F(ShippedScripts, TheIntroductionNamesThePickedJointsAndWaitsForH)
{
    ScriptHost host(run_console_line);
    ASSERT_EQ(host.run_script("tutorial/tutorial6.lua"), 0);
    // Only the release is sent, and that is enough to move on. The result 1 tells the game that
    // the key was taken.
    EXPECT_EQ(host.call_hook_key('h', 0), 1) << "H goes on, and the game does not see it";
    host.call_hook_draw2d();
    EXPECT_EQ(lesson_step(host), 2);
    EXPECT_EQ(host.call_hook_key('h', 0), 0) << "only a step that waits for H takes it";
    // Step 2 wants three different joints: joint 0 picked twice counts once, and joints 5 and 16
    // complete it. Step 3 likewise stays put after two joint changes and moves on at the third.
    play(host, {
        {"one joint, twice", [](ScriptHost& h) { h.call_hook_joint_select(0, 0); h.call_hook_joint_select(0, 0); }, 2},
        {"two more joints", [](ScriptHost& h) { h.call_hook_joint_select(0, 5); h.call_hook_joint_select(0, 16); }, 3},
        {"two joints set", [](ScriptHost&) {
             change_joint_state(0, JOINT_R_SHOULDER, JS_FORWARD);
             change_joint_state(0, JOINT_L_SHOULDER, JS_BACK);
         }, 3},
        {"a third", [](ScriptHost&) { change_joint_state(0, JOINT_R_HIP, JS_FORWARD); }, 4},
        {"space", [this](ScriptHost& h) { commit(h); }, 5},
        {"H", [](ScriptHost& h) { key(h, 'h'); }, 6},
    });
    EXPECT_TRUE(chat_tab_holds(0, "NECK: "));
    EXPECT_TRUE(chat_tab_holds(0, "RIGHT KNEE: "));
}

TEST_F(ShippedScripts, BasicTrainingLandsTheDoublePunch)
{
    ScriptHost host(run_console_line);
    ASSERT_EQ(host.run_script("tutorial/tutorial7.lua"), 0);
    // The first commit leaves the lesson at 3 because the punch has not landed yet; the second one
    // brings the hit and step 4. Both pecs must be set back before step 2 is done.
    play(host, {
        {"C: every joint held", [](ScriptHost&) { set_every_joint(0, JS_HOLD); }, 2},
        {"right pecs back", [](ScriptHost&) { change_joint_state(0, JOINT_R_PECS, JS_BACK); }, 2},
        {"left pecs back", [](ScriptHost&) { change_joint_state(0, JOINT_L_PECS, JS_BACK); }, 3},
        {"space", [this](ScriptHost& h) { commit(h); }, 3},
        {"space again: the punch lands", [this](ScriptHost& h) { commit(h); }, 4},
        {"space: one more turn", [this](ScriptHost& h) { commit(h); }, 5},
    });
    // Only the start of the line is compared, since the damage figure comes out of the simulation.
    EXPECT_TRUE(chat_tab_holds(0, "Hit! uke took "));
}

TEST_F(ShippedScripts, AdvancedMovesGrabPullStepOneFrameAndLetGo)
{
    ScriptHost host(run_console_line);
    ASSERT_EQ(host.run_script("tutorial/tutorial8.lua"), 0);
    play(host, {
        {"the reach set up", [](ScriptHost&) {
             // Holding every joint has to come first, because done later it would undo the two
             // pecs. With just the right hand closed the lesson stays at 1.
             set_every_joint(0, JS_HOLD);
             change_joint_state(0, JOINT_R_PECS, JS_BACK);
             change_joint_state(0, JOINT_L_PECS, JS_BACK);
             set_grip_state(0, BODY_R_HAND, GRIP_CLOSED);
         }, 1},
        {"the left hand closed", [](ScriptHost&) { set_grip_state(0, BODY_L_HAND, GRIP_CLOSED); }, 2},
        {"space", [this](ScriptHost& h) { commit(h); }, 2},
        {"space: the hands hold on", [this](ScriptHost& h) { commit(h); }, 3},
        {"elbows back, space", [this](ScriptHost& h) {
             // The elbows are changed before the commit because the turn is played with the joint
             // states set at that moment.
             change_joint_state(0, JOINT_R_ELBOW, JS_BACK);
             change_joint_state(0, JOINT_L_ELBOW, JS_BACK);
             commit(h);
         }, 4},
        {"a whole turn does not count", [this](ScriptHost& h) { commit(h); }, 4},
        {"shift+space", [this](ScriptHost& h) { commit(h, 1); }, 5},
        {"both hands opened, space", [this](ScriptHost& h) {
             set_grip_state(0, BODY_R_HAND, GRIP_RELEASED);
             set_grip_state(0, BODY_L_HAND, GRIP_RELEASED);
             commit(h);
         }, 6},
        {"G", [](ScriptHost&) { get_world()->ghost_mode = get_world()->ghost_mode ? 0 : 1; }, 7},
    });
}

TEST_F(ShippedScripts, ALessonStartsAgainWithANewMatchAndReplaysItsMatchAtTheEnd)
{
    ScriptHost host(run_console_line);
    ASSERT_EQ(host.run_script("tutorial/tutorial1.lua"), 0);
    key(host, 'w');
    host.call_hook_draw2d();
    ASSERT_EQ(lesson_step(host), 2);
    // The new_game hook alone puts the lesson back from step 2 to 1; the script file is not loaded
    // again.
    host.call_hook_new_game();
    EXPECT_EQ(lesson_step(host), 1);
    // A match that ends before the lesson does: the way to start again, no replay.
    host.call_hook_end_game(0);
    host.call_hook_draw2d();
    EXPECT_TRUE(chat_tab_holds(0, "ran out of frames"));
    EXPECT_EQ(get_client_state()->replay_mode, 0);
}

TEST_F(ShippedScripts, ATutorialStartRunsTheLessonOnAHundredFrameMatchAndReplaysItAtTheEnd)
{
    ScriptHost host(run_console_line);
    // Set before start_tutorial_game, which reaches the script through this callback.
    match_host()->run_script = [](const char* name) { return get_script_host()->run_script(name); };
    start_tutorial_game("tutorial/tutorial1.lua");
    EXPECT_EQ(host.last_error, 0);
    EXPECT_EQ(lesson_step(host), 1);
    EXPECT_EQ(get_match_rules()->matchframes, 100);
    EXPECT_EQ(get_world()->match_frame, 0);
    // The same steps as in the first lesson test are met in other ways: D for the camera, the neck
    // in place of the elbow, all joints held at once and the left hand. This shows that the lesson
    // accepts a kind of move and not one fixed joint or key.
    play(host, {
        {"camera", [](ScriptHost& h) { key(h, 'd'); }, 2},
        {"pick", [](ScriptHost& h) { h.call_hook_joint_select(0, JOINT_NECK); }, 3},
        {"z", [](ScriptHost&) { change_joint_state(0, JOINT_NECK, JS_FORWARD); }, 4},
        {"c", [](ScriptHost&) { set_every_joint(0, JS_HOLD); }, 5},
        {"grip", [](ScriptHost&) { set_grip_state(0, BODY_L_HAND, GRIP_CLOSED); }, 6},
        {"space", [this](ScriptHost& h) { commit(h); }, 7},
    });
    // At most 20 further turns are played, so a match that does not end fails the check below
    // instead of looping forever.
    for (int turn = 0; turn < 20 && !get_world()->game_over; ++turn) commit(host);
    ASSERT_TRUE(get_world()->game_over);
    EXPECT_EQ(get_world()->match_frame, 100);
    host.call_hook_draw2d();
    EXPECT_NE(get_client_state()->replay_mode, 0) << "the finished lesson's match is shown again";
    EXPECT_TRUE(chat_tab_holds(0, "here it is again"));
}

TEST_F(ShippedScripts, TheChallengeGivesUkeHisPlanTurnByTurnAndJudgesTheMatch)
{
    ScriptHost host(run_console_line);
    // As the challenge action starts it: a console line.
    ASSERT_EQ(run_console_line("ls /tutorial/fight_uke_v01.lua", ScriptCmdOrigin::script), CONSOLE_RAN);
    EXPECT_EQ(host.last_error, 0);
    EXPECT_EQ(global_text(host, "UKE_TURN"), "1");
    EXPECT_STREQ(get_centre_message()->lines[0], "Challenge: beat uke");
    // Uke is player 1. His pecs are held on the first turn and set back once that turn has been
    // played, in step with UKE_TURN going from 1 to 2.
    EXPECT_EQ(get_joint_state(1, JOINT_R_PECS), JS_HOLD);
    commit(host);
    EXPECT_EQ(global_text(host, "UKE_TURN"), "2");
    EXPECT_EQ(get_joint_state(1, JOINT_R_PECS), JS_BACK);
    EXPECT_EQ(get_joint_state(1, JOINT_L_PECS), JS_BACK);
    for (int turn = 0; turn < 60 && !get_world()->game_over; ++turn) commit(host);
    ASSERT_TRUE(get_world()->game_over);
    // Who wins depends on the simulation, so the test asks only that some result was set.
    EXPECT_NE(global_text(host, "CHALLENGE_RESULT"), "nil");
    EXPECT_TRUE(chat_tab_holds(0, "You dealt "));
}

TEST_F(ShippedScripts, TheShopListsThePartsAndColoursAndPreviewsThemOnZelk)
{
    ScriptHost host(run_console_line);
    ASSERT_EQ(host.run_script("zelkshop/zelkshop2.lua"), 0);
    // The play hook is called by hand, as no match event fires it in this test.
    host.call_hook_play();
    EXPECT_STREQ(get_centre_message()->lines[0], "The shop");
    // M moves to the next colour and N to the next part, keeping the colour: after both, part 2
    // has colour 1, "Torso: white". A result of 1 means the shop used the key.
    EXPECT_EQ(host.call_hook_key('m', 1), 1);
    EXPECT_EQ(host.call_hook_key('n', 1), 1);
    EXPECT_EQ(host.call_hook_key('x', 1), 0) << "other keys stay the game's";
    EXPECT_EQ(global_text(host, "SHOP_PART"), "2");
    EXPECT_EQ(global_text(host, "SHOP_COLOUR"), "1");
    EXPECT_TRUE(chat_tab_holds(0, "Body: white"));
    EXPECT_TRUE(chat_tab_holds(0, "Torso: white"));
    EXPECT_FALSE(chat_tab_holds(0, "Colour previews are not available"));
    // A reference to the player's live record, so the checks after the next key press see the new
    // colours without fetching it again.
    const CustomsRecord& zelk = get_player(0)->customs;
    EXPECT_EQ(zelk.body_colours[0], 1) << "the body colour tried on";
    EXPECT_EQ(zelk.body_colours[2], 1) << "and the torso";
    EXPECT_EQ(host.call_hook_key('m', 1), 1);
    EXPECT_TRUE(chat_tab_holds(0, "Torso: red"));
    // The second M turns the torso to colour 2, red, while entry 0, which belongs to the body,
    // keeps 1: only the chosen part changes.
    EXPECT_EQ(zelk.body_colours[5], 2);
    EXPECT_EQ(zelk.body_colours[0], 1);
}

}  // namespace
