// Turn commit in local and server matches, the game starts' hook order, pause, and the turn alert.
#include "match/flow/game_starts.h"
#include "match/host.h"
#include "match/turn/ghost_preview.h"
#include "match/turn/turn_commit.h"
#include "match/world/joint_states.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "match_fixture.h"
#include "shell/base/program_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the host was asked to do. The callbacks are plain functions without captures, so their
// records have to live outside the scene, which empties them at its start.
std::vector<std::string> sent;
std::vector<int> joint_sends;
int flashes = 0;

// Starts a match with recording callbacks and, when it goes out of scope, puts the client state,
// host and options back. These are shared by the whole program, so a server match left behind
// would change the tests that follow.
struct CommitScene {
    CommitScene()
    {
        start_test_match();
        sent.clear();
        joint_sends.clear();
        flashes = 0;
        match_host()->send_server_line = [](const char* line) {
            sent.push_back(line);
            return 0;
        };
        match_host()->send_joint_states = [](int batch) { joint_sends.push_back(batch); };
        match_host()->flash_window = [] { ++flashes; };
        ghost_off();
    }
    ~CommitScene()
    {
        ClientState* c = get_client_state();
        c->game_type = 0;
        c->my_player = -1;
        c->turn_state = 0;
        c->num_bouts = 0;
        reset_match_host();
        reset_options_to_defaults();
    }
    // A server match where this client fights as player 0 and the room's bouts are all there.
    static void as_server_player()
    {
        ClientState* c = get_client_state();
        c->game_type = 1;
        c->my_player = 0;
        c->num_bouts = get_world()->num_players;
    }
    // The same in a batch match of 2 frames, its turn begun and the awaited frame reached.
    static void as_batch_player()
    {
        as_server_player();
        get_match_rules()->batch = 2;
        get_client_state()->turn_state = 1;
        get_world()->awaited_frame = get_world()->match_frame;
    }
};

}  // namespace

TEST(TurnCommit, ServerCommitSendsTheMovesOnce)
{
    CommitScene scene;
    CommitScene::as_server_player();
    get_match_rules()->batch = 0;
    // With a batch length of 0 the moves go out as batch 0, and no "BATCH" line is expected.
    hit_button_step(0);
    EXPECT_EQ(joint_sends, std::vector<int>{0});
    EXPECT_FALSE(is_game_running()) << "a server commit never runs the turn itself";
    // The test sets the mark itself; the second press must see it and leave the list of sends at
    // one entry.
    get_player(0)->turn_committed = 1;
    hit_button_step(0);
    EXPECT_EQ(joint_sends.size(), 1u) << "already committed: nothing is sent";
}

TEST(TurnCommit, BatchCommitSendsBatchAndWaits)
{
    CommitScene scene;
    CommitScene::as_batch_player();
    ClientState* c = get_client_state();
    WorldState* w = get_world();
    hit_button_step(0);
    // Unlike the plain server commit, this one sends the joints as batch 1, adds a text line,
    // marks the player as committed and moves turn_state from 1 to 2.
    EXPECT_EQ(joint_sends, std::vector<int>{1});
    EXPECT_EQ(sent, std::vector<std::string>{"BATCH 0;-1\n"});
    EXPECT_EQ(get_player(0)->turn_committed, 1);
    EXPECT_EQ(c->turn_state, 2);
    const int index = w->turnframes_index;
    // The second press finds the turn already committed, so no second line may go out.
    hit_button_step(0);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(w->turnframes_index, index) << "a commit does not move the turn cycle";
}

TEST(TurnCommit, ShiftBatchCommitRunsTheBatchLocallyFirst)
{
    CommitScene scene;
    CommitScene::as_batch_player();
    const WorldState* w = get_world();
    // The argument 1 stands for a press with shift. The batch is only tried out locally: nothing
    // is sent and the player stays uncommitted, so the real commit is still to come.
    hit_button_step(1);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(w->turn_frame, 3);  // the batch's 2 frames
    EXPECT_EQ(get_player(0)->turn_committed, 0);
}

TEST(GameStarts, HooksInOrderAndTheOpponentHolds)
{
    CommitScene scene;
    // Emptied after the scene has started its own match, so that the list holds just the hooks of
    // begin_local_game. The comparison is exact and covers their order.
    host_log().hooks.clear();
    begin_local_game();
    EXPECT_EQ(host_log().hooks, (std::vector<int>{HOOK_LEAVE_GAME, HOOK_NEW_GAME}));
    EXPECT_EQ(get_client_state()->replay_mode, 0);
    EXPECT_EQ(std::string(get_player(0)->name), "zelk");
    EXPECT_EQ(std::string(get_player(1)->name), "uke");
    // Every joint is checked, so a single one left in another state is reported with its number.
    for (int j = 0; j < NUM_JOINTS; ++j) EXPECT_EQ(get_joint_state(1, j), JS_HOLD) << j;
}

TEST(GameStarts, TutorialEndsAfterOneHundredFrames)
{
    CommitScene scene;
    // Static because the callback below cannot capture a local variable. It is cleared on entry,
    // since it would keep its names if the test were repeated in the same process.
    static std::vector<std::string> scripts;
    scripts.clear();
    match_host()->run_script = [](const char* name) {
        scripts.push_back(name);
        return 0;
    };
    // The local rules ask for 900 frames, so the 100 found at the end shows that the tutorial's
    // own length wins over them.
    set_rule_option("matchframes", "900", get_local_rules());
    host_log().hooks.clear();
    start_tutorial_game("tutorial/first.lua");
    EXPECT_EQ(scripts, std::vector<std::string>{"tutorial/first.lua"});
    // A tutorial start fires the new game hook twice after leaving the old game, where a local
    // game fires it once.
    EXPECT_EQ(host_log().hooks, (std::vector<int>{HOOK_LEAVE_GAME, HOOK_NEW_GAME, HOOK_NEW_GAME}));
    EXPECT_EQ(get_match_rules()->matchframes, 100);
}

TEST(Pause, TogglesRunningAndFreezeHooks)
{
    CommitScene scene;
    WorldState* w = get_world();
    host_log().hooks.clear();
    // The match starts out paused, so the first toggle lets it run and leaves the freeze, and the
    // second one enters it again. Only the last hook is compared, which leaves room for others
    // before it.
    toggle_pause(0);
    EXPECT_TRUE(is_game_running());
    EXPECT_EQ(host_log().hooks.back(), HOOK_EXIT_FREEZE);
    toggle_pause(0);
    EXPECT_FALSE(is_game_running());
    EXPECT_EQ(host_log().hooks.back(), HOOK_ENTER_FREEZE);
    // A server match without a replay shown: nothing.
    CommitScene::as_server_player();
    // The state is remembered instead of assuming a value, because the point is that the toggle
    // changes nothing.
    const int paused = w->game_paused;
    toggle_pause(0);
    EXPECT_EQ(w->game_paused, paused);
}

TEST(TurnAlert, FlashesOnlyWithTheOptionAndWithoutFocus)
{
    CommitScene scene;
    // The window is without focus from here on, so the zero flashes below can only be due to the
    // option.
    match_host()->window_has_key_focus = [] { return 0; };
    option_table[OPT_TURNALERT].value = 0;
    alert_turn();
    reflash_taskbar();
    EXPECT_EQ(flashes, 0);
    option_table[OPT_TURNALERT].value = 1;
    alert_turn();
    EXPECT_EQ(flashes, 1);
    // An alert stays pending after its first flash, and each reflash adds one until end_turn_alert
    // is called. That is why the count goes 1, 2 and then stays at 2.
    reflash_taskbar();
    EXPECT_EQ(flashes, 2);
    end_turn_alert();
    reflash_taskbar();
    EXPECT_EQ(flashes, 2);
    // The option is still on, so now the focus alone must hold the flash back.
    match_host()->window_has_key_focus = [] { return 1; };
    alert_turn();
    EXPECT_EQ(flashes, 2);
}
