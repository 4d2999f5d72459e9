/*
 * Checks the match history, a fixed array of entries that holds the requests, grips, breaks,
 * speech and body states of a frame. store_history_frame appends at history_index, and
 * apply_history_frame plays the entry at replay_index if its frame matches, then moves on. Several
 * tests store an entry, edit it in place and rewind replay_index, so what playback does can only
 * come from the entry. The last tests cover the file name and the messages of the autosave.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "match/lines/replay_file.h"
#include "match/turn/history_store.h"
#include "match/world/joint_states.h"
#include "match/world/players.h"
#include "match_fixture.h"
#include "replay_test_support.h"
#include "shell/base/program_options.h"

namespace {

// Starts a recorded match for every test, so each begins with an empty history.
class History : public ::testing::Test {
protected:
    void SetUp() override { start_recorded_match(); }
    // Pauses the match before making the request, as requests belong to the frozen state between
    // turns.
    void change(int player, int joint, int state)
    {
        get_world()->game_paused = 1;
        change_joint_state(player, joint, state);
    }
};

TEST_F(History, ATurnWithoutChangesStoresNothingUnlessFull)
{
    // Having nothing to store is no failure and also returns 0, so only history_index tells
    // whether an entry was made.
    EXPECT_EQ(store_history_frame(0), 0);
    EXPECT_EQ(get_world()->history_index, 0);
    EXPECT_EQ(store_history_frame(1), 0);
    EXPECT_EQ(get_world()->history_index, 1);
    // A full entry counts the body state as one item even when the player has requested nothing.
    EXPECT_EQ(get_history_entry(0)->item_count[0], 1);
    EXPECT_EQ(get_history_entry(0)->flags[0] & HIST_BODY_STATE, HIST_BODY_STATE);
}

TEST_F(History, RecordsRequestsGripsAndTheFrame)
{
    change(0, 3, 1);
    change(1, 19, 4);
    get_player(0)->pending_grip_left = 1;
    get_world()->match_frame = 40;
    get_player(1)->injury = 12.5f;
    ASSERT_EQ(store_history_frame(0), 0);
    const HistoryEntry& e = *get_history_entry(0);
    EXPECT_EQ(e.frame, 40);
    EXPECT_EQ(e.joint_state[0][3], 1);
    EXPECT_EQ(e.joint_state[1][19], 4);
    EXPECT_EQ(e.grip_left[0], 1);
    // Player 0 has a joint and a grip request, which makes 2; player 1 has one joint request, and
    // the injury is recorded without being counted.
    EXPECT_EQ(e.item_count[0], 2);
    EXPECT_EQ(e.item_count[1], 1);
    EXPECT_FLOAT_EQ(e.injury[1], 12.5f);
}

TEST_F(History, SpeechBubbleIsRecordedOnce)
{
    set_player_emote(1, "hello there", 5);
    // A request that stays pending, so the second store has something to write and entry 1 exists
    // to be checked for the missing bubble.
    get_player(0)->pending_joint_state[0] = 1;
    store_history_frame(0);
    EXPECT_STREQ(get_history_entry(0)->emote_text[1], "hello there");
    EXPECT_TRUE(get_history_entry(0)->flags[1] & HIST_EMOTE);
    store_history_frame(0);   // same requests still pending, the bubble is not
    EXPECT_FALSE(get_history_entry(1)->flags[1] & HIST_EMOTE);
}

TEST_F(History, BreaksAreMarkedAndTakenOnce)
{
    get_player(0)->joint_state_rec[5].break_kind = 2;
    store_history_frame(0);
    EXPECT_EQ(get_history_entry(0)->breaks[0][5], 2);
    EXPECT_TRUE(get_history_entry(0)->flags[0] & HIST_FRACTURE);
    // Storing takes the mark off the joint, so the same break can't be written into a later entry.
    EXPECT_EQ(get_player(0)->joint_state_rec[5].break_kind, 0);
}

TEST_F(History, FullStoreRefusesMore)
{
    for (int i = 0; i < kHistorySize; ++i) ASSERT_EQ(store_history_frame(1), 0);
    // A full store returns 1 and leaves history_index at kHistorySize, so nothing is written past
    // the array.
    EXPECT_EQ(store_history_frame(1), 1);
    EXPECT_EQ(get_world()->history_index, kHistorySize);
}

TEST_F(History, PlaybackIsStrictlyInOrderAndStopsAfterTheLastEntry)
{
    get_world()->match_frame = 10;
    store_history_frame(1);
    get_world()->match_frame = 20;
    store_history_frame(1);
    get_world()->replay_index = 0;
    // No entry is due at frame 5, so the call returns 1 and replay_index stays on the entry for
    // frame 10.
    EXPECT_EQ(apply_history_frame(5), 1);
    EXPECT_EQ(apply_history_frame(10), 0);
    EXPECT_EQ(apply_history_frame(10), 1);   // already played
    EXPECT_EQ(apply_history_frame(20), 0);
    EXPECT_EQ(get_world()->replay_index, 2);
    // Nothing after the stored entries is ever read, even a zeroed entry for frame 0.
    EXPECT_EQ(apply_history_frame(0), 1);
    // The index one past the array is a legal resting place after a full playback, and it must be
    // refused before any entry is read.
    get_world()->replay_index = kHistorySize;
    EXPECT_EQ(apply_history_frame(0), 1);
}

TEST_F(History, PlaybackRestoresBodiesAndReissuesRequests)
{
    store_history_frame(1);
    HistoryEntry* e = get_history_entry(0);
    // Written into the entry and not the player, so the pending request seen afterwards must have
    // come from playback.
    e->joint_state[1][7] = 2;
    e->position[0][0][2] = 5.0;
    get_world()->replay_index = 0;
    ASSERT_EQ(apply_history_frame(0), 0);
    EXPECT_EQ(get_player(1)->pending_joint_state[7], 2);
    EXPECT_DOUBLE_EQ(body_z(0, 0), 5.0);
}

TEST_F(History, UnusableValuesNeverReachThePhysics)
{
    store_history_frame(1);
    HistoryEntry* e = get_history_entry(0);
    const double before = body_z(0, 0);
    e->position[0][0][2] = 1e300;
    for (int k = 0; k < 4; ++k) e->orientation[0][1][k] = 0;   // a zero quaternion
    e->joint_state[0][2] = 99;
    get_world()->replay_index = 0;
    // An entry with unusable values still plays and returns 0; just those values are skipped, so
    // the body keeps its height and joint 2 gets no request.
    ASSERT_EQ(apply_history_frame(0), 0);
    EXPECT_DOUBLE_EQ(body_z(0, 0), before);
    EXPECT_EQ(get_player(0)->pending_joint_state[2], 0);
}

TEST_F(History, BreakIsRecreatedOnlyOnAnIntactJoint)
{
    store_history_frame(1);
    get_history_entry(0)->breaks[0][4] = 1;
    get_world()->replay_index = 0;
    ASSERT_EQ(apply_history_frame(0), 0);
    EXPECT_EQ(get_player(0)->joint_state_rec[4].broken, 1);
    const int count = get_player(0)->break_count;
    // Plays the same entry a second time. The joint is broken by now, so the break is passed over
    // and break_count doesn't grow.
    get_world()->replay_index = 0;
    apply_history_frame(0);
    EXPECT_EQ(get_player(0)->break_count, count);
}

TEST_F(History, ClearAndReset)
{
    for (int i = 0; i < 5; ++i) store_history_frame(1);
    // Keeps entries 0 and 1, empties the rest and puts both indexes at 2, so recording and
    // playback go on from the same place.
    clear_history(2);
    EXPECT_EQ(get_world()->history_index, 2);
    EXPECT_EQ(get_world()->replay_index, 2);
    EXPECT_EQ(get_history_entry(2)->item_count[0], 0);
    EXPECT_EQ(get_history_entry(1)->item_count[0], 1);
    // The argument is clamped to the store: -4 acts as 0 and 1000 as kHistorySize.
    clear_history(-4);
    EXPECT_EQ(get_world()->history_index, 0);
    clear_history(1000);
    EXPECT_EQ(get_world()->history_index, kHistorySize);
    get_client_state()->replay_mode = 1;
    get_world()->match_frame = 9;
    reset_history();
    EXPECT_EQ(get_client_state()->replay_mode, 0);
    EXPECT_EQ(get_world()->match_frame, 0);
    EXPECT_EQ(get_world()->history_index, 0);
    EXPECT_EQ(get_history_entry(-1), nullptr);
    EXPECT_EQ(get_history_entry(kHistorySize), nullptr);
}

// One row per pair of names and injuries. The file name gives the second player's injury first,
// rounded to whole numbers: 1.4 and 2.6 end in 3_1.
struct NameCase {
    const char* a;
    const char* b;
    float injury_a, injury_b;
    const char* expected;   // "" when refused
};

class AutosaveName : public History, public ::testing::WithParamInterface<NameCase> {};

// Path characters are dropped from the names, so "../../etc" becomes etc and the file can't leave
// the autosave folder. A name with nothing left, such as "..", gives 1 and an empty text.
TEST_P(AutosaveName, IsMadeOfBareNames)
{
    std::strcpy(get_player(0)->name, GetParam().a);
    std::strcpy(get_player(1)->name, GetParam().b);
    get_player(0)->injury = GetParam().injury_a;
    get_player(1)->injury = GetParam().injury_b;
    char name[300];
    const int result = autosave_replay_name(name, sizeof name);
    EXPECT_EQ(result, GetParam().expected[0] == '\0' ? 1 : 0);
    EXPECT_STREQ(name, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, AutosaveName,
    ::testing::Values(NameCase{"zelk", "uke", 10, 250, "autosave/zelk_vs_uke-250_10.rpl"},
                      NameCase{"../../etc", "uke", 0, 0, "autosave/etc_vs_uke-0_0.rpl"},
                      NameCase{"a/b\\c", "%s%n", 1.4f, 2.6f, "autosave/abc_vs_%s%n-3_1.rpl"},
                      NameCase{"..", "uke", 0, 0, ""},
                      NameCase{"", "uke", 0, 0, ""}));

TEST_F(History, AutosaveWritesIntoTheAutosaveFolderOrSaysWhy)
{
    get_client_state()->autosave_enabled = 0;
    autosave_replay();
    EXPECT_TRUE(host_log().messages.empty());
    get_client_state()->autosave_enabled = 1;
    // Either switch alone keeps the autosave quiet: the client state was off before, now it is on
    // and the option is off.
    option_table[OPT_AUTOSAVE].value = 0;   // the user switched autosaving off
    autosave_replay();
    EXPECT_TRUE(host_log().messages.empty());
    option_table[OPT_AUTOSAVE].value = 1;
    get_player(1)->name[0] = '\0';
    autosave_replay();
    ASSERT_EQ(host_log().messages.size(), 1u);
    EXPECT_EQ(host_log().messages[0], "Failed to save replay. players struct lack names");

    // With names, the file lands in the autosave folder of the working folder.
    std::strcpy(get_player(1)->name, "uke");
    // The working folder belongs to the whole process, so it is kept here and put back before the
    // next ASSERT, which would leave the test early on failure.
    const std::filesystem::path before = std::filesystem::current_path();
    // The folder is made when it is missing; a write that fails says the system's reason.
    const std::string folder = replay_test_path("cwd");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    autosave_replay();
    EXPECT_TRUE(std::filesystem::exists("autosave/zelk_vs_uke-0_0.rpl"));
    std::filesystem::remove_all("autosave");
    // A plain file named autosave blocks the folder, so opening the path below it fails with the
    // system's "Not a directory".
    std::ofstream("autosave") << "a file where the folder belongs";
    autosave_replay();
    std::filesystem::current_path(before);
    ASSERT_EQ(host_log().messages.size(), 3u);
    EXPECT_EQ(host_log().messages[1], "> autosave/zelk_vs_uke-0_0.rpl");
    EXPECT_EQ(host_log().messages[2], "Failed to save replay to autosave/zelk_vs_uke-0_0.rpl: Not a directory");
    EXPECT_STREQ(get_client_state()->fight_name, "vs");
}

}  // namespace
