/*
 * Drives replay listing, loading, playback, takeover, pausing, saving and frame texts on replays
 * saved from a match that was really stepped. The fixture plays three scripted turns, writes their
 * history to a folder and makes that the replay folder; the tests then load or step and read the
 * outcome from the world, the history, the client state and the logs of the test host. All of that
 * is global state, so the order of calls matters: the folder is set before the list is refreshed,
 * and values to compare are read before the call that may change them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "match/flow/replay_control.h"
#include "match/lines/replay_file.h"
#include "match/turn/frame_texts.h"
#include "match/turn/history_store.h"
#include "match/turn/match_step.h"
#include "match/turn/turn_commit.h"
#include "match/world/players.h"
#include "match_fixture.h"
#include "replay_test_support.h"

namespace {

// A replay folder of its own with a few short replays saved from a real match.
class ReplayControl : public ::testing::Test {
protected:
    std::string folder;
    void SetUp() override
    {
        start_recorded_match();
        // Three turns give the history the entries that later tests need: one of them reads entry
        // 1 and expects at least three stored.
        for (int t = 0; t < 3; ++t) {
            script_turn(t);
            run_test_turn();
        }
        folder = replay_test_path("folder");
        // The subfolder, like notes.txt below, is there to be left out of the list. Creating it
        // also creates the folder itself.
        std::filesystem::create_directories(folder + "/system");
        // Saved out of alphabetical order, so creation order cannot pass for sorting. All three
        // hold the same history.
        for (const char* name : {"b.rpl", "a.rpl", "c.rpl"}) ASSERT_EQ(file_save_history((folder + "/" + name).c_str(), 0), 0);
        put_file(folder + "/notes.txt", "not a replay");
        set_replay_folder(folder.c_str());
        refresh_replay_list();
    }
    // The folder setting outlives the test, so it is put back for whatever runs next in the
    // process.
    void TearDown() override { set_replay_folder("replay"); }
};

TEST_F(ReplayControl, ListIsSortedAndHoldsOnlyReplays)
{
    const auto& list = refresh_replay_list();
    // An assertion, because indexing a shorter list below would read past its end.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], "a.rpl");
    EXPECT_EQ(list[2], "c.rpl");
}

TEST_F(ReplayControl, SlideshowWrapsBothWays)
{
    // Starts on the last of three entries, so one step forward wraps to 0 and one step back wraps
    // to 2.
    ASSERT_EQ(load_replay_at(2), 0);
    next_replay();
    EXPECT_EQ(replay_slideshow_index(), 0);
    previous_replay();
    EXPECT_EQ(replay_slideshow_index(), 2);
    EXPECT_EQ(get_client_state()->replay_mode, 1);
}

TEST_F(ReplayControl, EmptyFolderIsReported)
{
    const std::string empty = replay_test_path("empty-folder");
    std::filesystem::create_directories(empty);
    set_replay_folder(empty.c_str());
    refresh_replay_list();
    // The whole log is compared below, so messages from the setup must be gone first.
    host_log().messages.clear();
    EXPECT_EQ(load_replay_at(0), 1);
    EXPECT_EQ(host_log().messages, std::vector<std::string>{"replay folder is empty"});
}

TEST_F(ReplayControl, LoadingWhileConnectedClosesTheLink)
{
    replay_log().connected = true;
    ASSERT_EQ(load_replay_by_name("b.rpl"), 0);
    EXPECT_EQ(replay_log().link_closes, 1);
    // Being at the front means the link was closed before the load reported anything else.
    EXPECT_EQ(host_log().messages.front(), "disconnected");
    // Loading by name also moves the slideshow: b.rpl is second in the sorted list, hence 1.
    EXPECT_EQ(replay_slideshow_index(), 1);
    EXPECT_EQ(replay_log().hidden_display, 16);
}

TEST_F(ReplayControl, AFailedLoadLeavesTheMatchAndSaysSo)
{
    put_file(folder + "/broken.rpl", "NEWGAME 0;500");
    // Entry count and state hash are taken before the failing loads; together they show that
    // neither the history nor the live match was touched.
    const int entries = get_world()->history_index;
    const unsigned long long hash = state_hash();
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_replay_by_name("broken.rpl"), 1);
    EXPECT_EQ(load_replay_by_name("../../../etc/passwd"), 1);   // only a bare name inside the folder
    EXPECT_EQ(load_replay_by_name(".."), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(host_log().messages.back(), "Unable to load replay");
    EXPECT_EQ(get_world()->history_index, entries);
    EXPECT_EQ(state_hash(), hash);
}

TEST_F(ReplayControl, KeyframeStatesAdvanceWithEveryPlaybackStart)
{
    ASSERT_EQ(load_replay_by_name("a.rpl"), 0);
    replay_log().record_state = 1;   // armed ('i')
    // Each start moves the state on by one: armed 1 becomes recording 2, and the next start
    // completes it as 3 and builds the camera path once.
    start_replay_playback(0);
    EXPECT_EQ(replay_log().record_state, 2);
    EXPECT_EQ(host_log().messages.back(), "recording has started");
    start_replay_playback(0);
    EXPECT_EQ(replay_log().record_state, 3);
    EXPECT_EQ(replay_log().camera_mode, 0);
    EXPECT_EQ(replay_log().paths_built, 1);
    EXPECT_EQ(host_log().messages.back(), "recording is complete");

    replay_log().record_state = 0;
    // From state 0 the stored keys decide: with one key a start goes straight to 3, and with none
    // it falls back to 0.
    replay_log().keys.push_back({5, {0, 0, 0}, {1, 1, 1}});
    start_replay_playback(0);
    EXPECT_EQ(replay_log().record_state, 3);
    EXPECT_EQ(host_log().messages.back(), "viewing with keyframes");
    replay_log().keys.clear();
    start_replay_playback(0);
    EXPECT_EQ(replay_log().record_state, 0);
}

TEST_F(ReplayControl, TakingOverKeepsTheCurrentEntryAndDropsTheRest)
{
    ASSERT_EQ(load_replay_by_name("a.rpl"), 0);
    const int stored = get_world()->history_index;
    // With fewer than three entries there would be nothing after entry 1 for the takeover to drop.
    ASSERT_GE(stored, 3);
    const int frame = get_history_entry(1)->frame;
    play_replay_until(frame + 1);   // entry 1 was just played
    get_world()->game_paused = 1;
    // Playback ran one frame past the entry, so the frame is set back to make entry 1 the current
    // one. Entries 0 and 1 are then kept, which gives the index of 2 below.
    get_world()->match_frame = frame;
    take_over_replay();
    EXPECT_EQ(get_client_state()->replay_mode, 0);
    EXPECT_EQ(get_client_state()->game_type, 0);
    EXPECT_EQ(get_world()->history_index, 2);
    EXPECT_EQ(get_history_entry(1)->frame, frame);
    // Slot 2 held a stored entry before the takeover, so the zero shows that dropped entries are
    // emptied as well as uncounted.
    EXPECT_EQ(get_history_entry(2)->item_count[0], 0);
}

TEST_F(ReplayControl, PausingAReplayShowsTheHistoryEntryOfItsFrame)
{
    ASSERT_EQ(load_replay_by_name("a.rpl"), 0);
    const HistoryEntry* entry = get_history_entry(1);
    ASSERT_NE(entry, nullptr);
    const int frame = entry->frame;
    play_replay_until(frame);  // at the entry's frame; the step that plays it has not run
    WorldState* w = get_world();
    ASSERT_EQ(w->match_frame, frame);
    ASSERT_EQ(w->replay_index, 1);
    // Finds the first joint for which the entry holds a request; zero means none, and reaching 20
    // means the entry has no request at all.
    int joint = 0;
    while (joint < 20 && entry->joint_state[0][joint] == 0) ++joint;
    ASSERT_LT(joint, 20) << "the entry holds the turn's requests";
    PlayerRecord* p = get_player(0);
    // The request and the body position are both spoiled on purpose, so the matches below can only
    // come from the pause restoring them.
    p->pending_joint_state[joint] = 0;
    dBodySetPosition(p->body[0], 5, 5, 5);  // anywhere but where the replay has it
    // toggle_pause would resume a game that is already paused, so the game must be running first.
    if (w->game_paused) unpause_game();
    toggle_pause(0);
    EXPECT_NE(w->ghost_mode, 0) << "paused: the ghost preview shows the coming turn";
    EXPECT_EQ(p->pending_joint_state[joint], entry->joint_state[0][joint]) << "the coming turn's request is shown";
    const dReal* at = dBodyGetPosition(p->body[0]);
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(at[k], entry->position[0][0][k]) << "the replay's pose";
    EXPECT_EQ(w->replay_index, 1) << "the step plays the entry again when the replay runs on";
    // Resuming and stepping once plays entry 1 and moves the index from 1 to 2, which shows the
    // pause had not used the entry up.
    toggle_pause(0);
    step_game_frame(0);
    EXPECT_EQ(w->replay_index, 2);
}

TEST_F(ReplayControl, SavingByNameStaysInTheReplayFolder)
{
    std::string path;
    // Only the last part of the path is kept, so "../../escape" becomes escape.rpl in the folder.
    // "../.." and the empty name leave nothing usable and return 1.
    ASSERT_EQ(save_replay_by_name("../../escape", 0, &path), 0);
    EXPECT_EQ(path, folder + "/escape.rpl");
    EXPECT_TRUE(std::filesystem::exists(path));
    testing::internal::CaptureStderr();
    EXPECT_EQ(save_replay_by_name("../..", 0, &path), 1);
    EXPECT_EQ(save_replay_by_name("", 0, &path), 1);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(load_replay_by_name("escape.rpl"), 0);
}

TEST_F(ReplayControl, FrameTextsAreBoundedAndPlayedBack)
{
    set_player_emote(1, "boo", 5);
    // The emote is stamped with frame 12, the same frame that is recorded next.
    get_player(1)->emote_frame = 12;
    record_frame_texts(12);
    record_frame_texts(5000);   // past the table: ignored
    record_frame_texts(-1);
    EXPECT_STREQ(get_frame_text(12)->text[1], "boo");
    EXPECT_EQ(get_frame_text(2048), nullptr);
    // Cleared so that only playback can set it again.
    get_player(1)->emote_shown = 0;
    play_frame_texts(12);
    EXPECT_EQ(get_player(1)->emote_shown, 1);
    EXPECT_STREQ(get_player(1)->emote_text, "boo");
    clear_frame_texts();
    // Clearing empties the text but keeps the slot, so the lookup still returns an entry.
    EXPECT_STREQ(get_frame_text(12)->text[1], "");
}

TEST_F(ReplayControl, ABubbleSetDuringTheFreezeReachesItsFrameTextThroughARealStep)
{
    // Starts over because the fixture has already played three turns; entry 0 then belongs to the
    // turn with the bubble.
    start_recorded_match();
    set_player_emote(0, "ouch", 5);   // set while frozen, at the frame the next step records
    // Read before the turn runs, since stepping moves match_frame on.
    const int frame = get_world()->match_frame;
    script_turn(0);
    run_test_turn();
    EXPECT_STREQ(get_frame_text(frame)->text[0], "ouch");
    EXPECT_TRUE(get_history_entry(0)->flags[0] & HIST_EMOTE);
}

}  // namespace
