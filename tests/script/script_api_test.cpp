// The working script functions against a real headless match: the table of cases in
// lua/api_cases.lua, and the effects that need frames stepped between calls.
#include <cstring>
#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "gui/chat/chat_text.h"
#include "gui/gui_host.h"
#include "match/flow/keymap.h"
#include "match/turn/bout_list.h"
#include "match/world/joint_states.h"
#include "match/world/match_rules.h"
#include "match/turn/match_step.h"
#include "match/world/players.h"
#include "match/world/world_build.h"
#include "match_fixture.h"
#include "script_fixture.h"
#include "shell/platform/pick_ray.h"
#include "shell/base/program_options.h"
#include "shell/base/text16.h"
#include "chat_lines.h"

namespace {

// A chat that measures every unit 8 pixels wide, emptied.
void fresh_chat()
{
    // The tabs are set up before the screen measure and the clearing. With 8 pixels per UTF-16
    // unit, line widths are plain arithmetic and need no font: 10 units are 80 pixels.
    chat_init_tabs();
    chat_set_screen({[](const char16_t* t) { return 8.0f * float(wstr_len(t)); }, 1.0f, 600});
    chat_clear_all();
}

// Gives each test a running match and a fixed 800 x 600 window with a made-up camera, so that
// functions working on screen positions have exact answers without graphics.
class ScriptApi : public ScriptFolderTest {
protected:
    void SetUp() override
    {
        ScriptFolderTest::SetUp();
        start_test_match();
        option_table[OPT_WIDTH].value = 800;
        option_table[OPT_HEIGHT].value = 600;
        // Identity matrices over an 800 x 600 window: a point's x and y map straight onto it.
        std::memset(&stored_view, 0, sizeof stored_view);
        // Steps of 5 walk the diagonal of a 4 x 4 matrix, elements 0, 5, 10 and 15. With the usual
        // viewport formula x = 0 then lands on pixel 400 and x = 1 on 800.
        for (int i = 0; i < 4; ++i) stored_view.modelview[i * 5] = stored_view.projection[i * 5] = 1.0;
        stored_view.viewport[2] = 800;
        stored_view.viewport[3] = 600;
        // Marks the view as usable; the memset had left it at 0, and the teardown returns it to
        // that state so later tests do not pick against this camera.
        stored_view.valid = 1;
    }
    void TearDown() override
    {
        reset_options_to_defaults();
        std::memset(&stored_view, 0, sizeof stored_view);
        ScriptFolderTest::TearDown();
    }
    static void step_frames(int n)
    {
        // Ghost mode and pause are both cleared so that the frames advance the real match. Pausing
        // again afterwards holds the result still while a script examines it.
        get_world()->ghost_mode = 0;
        get_world()->game_paused = 0;
        for (int i = 0; i < n; ++i) step_game_frame(0);
        get_world()->game_paused = 1;
    }
};

TEST_F(ScriptApi, EveryWorkingFunctionAnswersAsItsCasesSay)
{
    ScriptHost host;
    ASSERT_EQ(host.run_script("api_cases.lua"), 0);
    int cases = 0;
    for (const std::string& failure : case_failures(host, &cases)) ADD_FAILURE() << failure;
    // The failures alone would not reveal a table that stopped early, so the number of cases that
    // ran is checked too.
    EXPECT_GT(cases, 150);
}

TEST_F(ScriptApi, RunFramesStartsATurnOfThatLength)
{
    ScriptHost host;
    ASSERT_EQ(run_lua(host, "run_frames(5)"), "");
    EXPECT_EQ(get_world()->game_paused, 0);
    // The turn ends at frame 6 when 5 frames are asked for from the start of a match, one more
    // than the argument.
    EXPECT_EQ(get_world()->turn_frame, 6);
    // Freezing is tested outside ghost mode, where the unpaused game counts as not frozen until
    // the script freezes it.
    get_world()->ghost_mode = 0;
    ASSERT_EQ(run_lua(host, "assert(is_game_frozen() == 0) freeze_game() assert(is_game_frozen() == 1)"), "");
}

TEST_F(ScriptApi, JointStatesReachThePlayerAndSkipBrokenJoints)
{
    ScriptHost host;
    // The new state goes into the pending slot, not straight into the joint.
    ASSERT_EQ(run_lua(host, "set_joint_state(1, JOINTS.NECK, JOINT_STATE.RELAX)"), "");
    EXPECT_EQ(get_player(1)->pending_joint_state[JOINT_NECK], JS_RELAX);
    get_player(1)->joint_state_rec[JOINT_R_KNEE].broken = BREAK_DISMEMBER;
    // Taken after the joint was marked as dismembered. The script call then succeeds without an
    // error but must leave this value alone, so a script may loop over all joints without testing
    // each one.
    int before = get_player(1)->pending_joint_state[JOINT_R_KNEE];
    ASSERT_EQ(run_lua(host, "set_joint_state(1, JOINTS.R_KNEE, JOINT_STATE.FORWARD)"), "");
    EXPECT_EQ(get_player(1)->pending_joint_state[JOINT_R_KNEE], before);
}

TEST_F(ScriptApi, BreaksAreMarkedForTheNextBreakTest)
{
    // Both kinds of break are switched on in the rules first, since the match decides by these
    // flags whether joints can break at all.
    get_match_rules()->flags |= RULE_FLAG_DISMEMBER | RULE_FLAG_FRACTURE;
    ScriptHost host;
    ASSERT_EQ(run_lua(host, "dismember_joint(0, JOINTS.R_KNEE) fracture_joint(0, JOINTS.L_KNEE)"), "");
    // The call records a request and no more; the joint is still whole until a frame has run its
    // break test. A script that asks for the state straight after the call sees the old answer.
    EXPECT_EQ(get_player(0)->joint_state_rec[JOINT_R_KNEE].broken, BREAK_NONE);
    step_frames(1);
    EXPECT_EQ(get_player(0)->joint_state_rec[JOINT_R_KNEE].broken, BREAK_DISMEMBER);
    EXPECT_EQ(get_player(0)->joint_state_rec[JOINT_L_KNEE].broken, BREAK_FRACTURE);
    ASSERT_EQ(run_lua(host, R"(
        assert(get_joint_dismember(0, JOINTS.R_KNEE) == true and get_joint_fracture(0, JOINTS.R_KNEE) == false)
        assert(get_joint_fracture(0, JOINTS.L_KNEE) == true)
        dismember_joint(0, JOINTS.L_KNEE)
    )"), "");
    step_frames(1);
    // The first break wins: asking to dismember the already fractured left knee changes nothing,
    // even after another frame.
    EXPECT_EQ(get_player(0)->joint_state_rec[JOINT_L_KNEE].broken, BREAK_FRACTURE) << "a fractured joint stays fractured";
}

TEST_F(ScriptApi, ForcesMoveTheBodyAtTheNextStep)
{
    ScriptHost host;
    // The height is read before the force is set, and a single frame has to raise it. The velocity
    // check afterwards shows that the head is still rising and was not just shifted.
    double z0 = body_z(0, BODY_HEAD);
    ASSERT_EQ(run_lua(host, "set_body_force(0, BODYPARTS.HEAD, 0, 0, 20000)"), "");
    step_frames(1);
    EXPECT_GT(body_z(0, BODY_HEAD), z0);
    ASSERT_EQ(run_lua(host, "local x, y, z = get_body_linear_vel(0, BODYPARTS.HEAD) assert(z > 0)"), "");
}

TEST_F(ScriptApi, AGripReadsBackItsLock)
{
    ScriptHost host;
    // Close player 0's right hand on player 1's head.
    PlayerRecord* p = get_player(0);
    PlayerRecord* q = get_player(1);
    // Zero-initialised because only the contact position is filled in; the remaining contact
    // fields would otherwise hold stack garbage.
    dContactGeom contact{};
    const dReal* at = dBodyGetPosition(q->body[BODY_HEAD]);
    for (int k = 0; k < 3; ++k) contact.pos[k] = at[k];
    make_grip_joint(0, 1, BODY_R_HAND, BODY_HEAD, contact);
    // Checked on the record before Lua is asked, so a grip that never formed is told apart from a
    // getter that misreports it.
    ASSERT_NE(p->grip_joint[BODY_R_HAND], nullptr);
    // The script names the hand by its number, 11, and must get back the other player, the held
    // part and numeric coordinates.
    ASSERT_EQ(run_lua(host, R"(
        local player, kind, part, x, y, z = get_grip_lock(0, 11)
        assert(player == 1 and kind == 0 and part == BODYPARTS.HEAD, "held " .. tostring(player) .. " " .. tostring(part))
        assert(type(x) == "number" and type(z) == "number")
    )"), "");
}

TEST_F(ScriptApi, EchoPrintsIntoTheChatUnseenByTheConsoleHook)
{
    fresh_chat();
    ScriptHost host;
    // Forwards console lines to the running script host in the same way as a program would. The
    // lambda captures nothing and finds the host through the global accessor.
    gui_host()->console_hook = [](const char* text, int type) { return get_script_host()->call_hook_console(text, type); };
    // The Lua escapes \195\188 and \195\159 are the UTF-8 bytes C3 BC and C3 9F, the same ones the
    // expected C++ string spells in hex. This proves that non-ASCII text survives the trip into
    // the UTF-16 chat and back.
    ASSERT_EQ(run_lua(host, R"(
        SEEN = {}
        set_event_hook("console", function(text, kind) table.insert(SEEN, text .. "/" .. kind) end)
        echo("gr\195\188\195\159 from a script")
    )"), "");
    // A line from the program does reach the hook. Without it, an empty SEEN could simply mean
    // that the hook was not connected.
    echo_message("a program line", 4);
    EXPECT_EQ(chat_tab_lines(0), (std::vector<std::string>{"gr\xc3\xbc\xc3\x9f from a script", "a program line"}));
    ASSERT_EQ(run_lua(host, "assert(#SEEN == 1 and SEEN[1] == 'a program line/4', tostring(SEEN[1]))"), "");
    // The hook is global and would outlive the script host it forwards to, so it is taken out
    // before the test ends.
    reset_gui_host();
}

TEST_F(ScriptApi, ExportModWritesIntoTheModFolderOnly)
{
    fresh_chat();
    ScriptHost host;
    // The mod folder does not exist yet, so this export fails with a chat line and without a
    // script error. Writing the .keep file then creates the folder for the next call.
    ASSERT_EQ(run_lua(host, "export_mod('lost.zkm')"), "");
    write_file("data/mod/.keep", "");
    // The folders in the argument are dropped and the last name is kept, so the file lands in
    // data/mod. A bare '..' leaves no usable name and is refused.
    ASSERT_EQ(run_lua(host, "export_mod('../../escaped.zkm')"), "");
    ASSERT_EQ(run_lua(host, "export_mod('..')"), "");
    EXPECT_EQ(chat_tab_lines(0), (std::vector<std::string>{"unable to export to data/mod/lost.zkm",
                                                      "World information exported to data/mod/escaped.zkm",
                                                      "unable to export to .."}));
    EXPECT_TRUE(file_exists("data/mod/escaped.zkm"));
    EXPECT_FALSE(file_exists("../escaped.zkm"));
    EXPECT_FALSE(file_exists("data/escaped.zkm"));
}

TEST_F(ScriptApi, CameraMovementLocksTheKeyHandlersCameraKeys)
{
    ScriptHost host;
    ASSERT_EQ(run_lua(host, "disable_camera_movement()"), "");
    // The lock is a global flag and not part of the script state, so it holds after the call that
    // set it has returned.
    EXPECT_EQ(camera_movement_locked, 1);
    ASSERT_EQ(run_lua(host, "enable_camera_movement()"), "");
    EXPECT_EQ(camera_movement_locked, 0);
}

TEST_F(ScriptApi, FighterFunctionsRefuseWhileNoWorldIsBuilt)
{
    // The world is taken away before the host is created. Each call must then stop with the same
    // error text, and not reach for players or bodies that no longer exist.
    destroy_world();
    ScriptHost host;
    EXPECT_EQ(run_lua(host, "get_joint_pos(0, 0)"), "no match in progress");
    EXPECT_EQ(run_lua(host, "set_body_force(0, 0, 1, 1, 1)"), "no match in progress");
    EXPECT_EQ(run_lua(host, "step_game()"), "no match in progress");
    EXPECT_EQ(run_lua(host, "start_new_game()"), "no match in progress");
    EXPECT_EQ(run_lua(host, "init_mod_world()"), "no match in progress");
    EXPECT_EQ(run_lua(host, "get_joint_info(0, 0)"), "no match in progress");
    // Builds the match again, so that the test leaves things as the setup made them and the
    // teardown finds a world.
    start_test_match();
}

}  // namespace

// The main tab's spectators in order up to the first empty name; other tabs' lists stay out of it.
TEST_F(ScriptApi, SpectatorsAreTheMainTabsListUpToItsFirstEmptyName)
{
    // Names are separated by tabs and the setter returns how many it stored. The second list
    // belongs to another tab and must not show up in the script's answer.
    ASSERT_EQ(set_spectator_list(0, "ann\tbob\tcid"), 3);
    ASSERT_EQ(set_spectator_list(1, "zed"), 1);
    ScriptHost host;
    // The list is an ordinary Lua table starting at 1, while get_spectator_info counts from 0. So
    // t[1] is ann but info 1 is bob, and 3 is already past the end.
    EXPECT_EQ(run_lua(host, R"(
        local t = get_spectators()
        assert(#t == 3 and t[1] == "ann" and t[3] == "cid", "list: " .. table.concat(t, ","))
        assert(get_spectator_info(1).nick == "bob")
        local ok, e = pcall(get_spectator_info, 3)
        assert(not ok and e == "player not a spectator", tostring(e))
    )"), "");
    // The lists are global, so they are emptied for whichever test comes next.
    set_spectator_list(0, "");
    set_spectator_list(1, "");
}
