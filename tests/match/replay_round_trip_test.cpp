// Golden round trips: a whole local match played headless, saved, read back and played again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "match/flow/replay_control.h"
#include "match/lines/replay_file.h"
#include "match/turn/history_store.h"
#include "match/turn/match_step.h"
#include "match/world/players.h"
#include "match_fixture.h"
#include "replay_test_support.h"

namespace {

struct TurnState {
    int frame;
    unsigned long long hash;
    std::vector<double> positions;
};

std::vector<double> all_positions()
{
    std::vector<double> out;
    for (int i = 0; i < 2; ++i)
        for (int b = 0; b < NUM_BODIES; ++b) {
            const dReal* p = dBodyGetPosition(get_player(i)->body[b]);
            out.insert(out.end(), p, p + 3);
        }
    return out;
}

// A default match of scripted turns; the state at the end of every turn.
std::vector<TurnState> play_live_match(int turns)
{
    start_recorded_match();
    std::vector<TurnState> states;
    for (int t = 0; t < turns && !get_world()->game_over; ++t) {
        script_turn(t);
        run_test_turn();
        states.push_back({get_world()->match_frame, state_hash(), all_positions()});
    }
    return states;
}

std::vector<TurnState> play_back(const std::vector<TurnState>& turns)
{
    start_replay_playback(0);
    std::vector<TurnState> states;
    for (const TurnState& t : turns) {
        play_replay_until(t.frame);
        states.push_back({get_world()->match_frame, state_hash(), all_positions()});
    }
    return states;
}

std::string after_header(const std::string& text) { return text.substr(text.find("VERSION ")); }

class ReplayRoundTrip : public ::testing::Test {
protected:
    static constexpr int kTurns = 30;
};

TEST_F(ReplayRoundTrip, SavedMatchReadsBackAndPlaysToTheSameStateAtEveryTurn)
{
    const std::vector<TurnState> live = play_live_match(kTurns);
    ASSERT_GE(live.size(), 20u);
    const int stored = get_world()->history_index;
    ASSERT_GE(stored, 20);
    std::vector<HistoryEntry> recorded(static_cast<std::size_t>(stored));
    for (int i = 0; i < stored; ++i) recorded[static_cast<std::size_t>(i)] = *get_history_entry(i);

    const std::string path = replay_test_path("golden.rpl");
    ASSERT_EQ(file_save_history(path.c_str(), 0), 0);
    const std::string saved = file_text(path);

    // Read back: the same entries, within what the text keeps (8 decimals for positions, 6 for the rest).
    ASSERT_EQ(read_replay_file(path.c_str()), 0);
    ASSERT_EQ(get_world()->history_index, stored);
    for (int i = 0; i < stored; ++i) {
        const HistoryEntry& a = recorded[static_cast<std::size_t>(i)];
        const HistoryEntry& b = *get_history_entry(i);
        ASSERT_EQ(a.frame, b.frame) << "entry " << i;
        for (int p = 0; p < 2; ++p) {
            EXPECT_EQ(a.flags[p], b.flags[p]) << "entry " << i;
            for (int j = 0; j < 20; ++j) EXPECT_EQ(a.joint_state[p][j], b.joint_state[p][j]) << "entry " << i;
            for (int k = 0; k < 21; ++k)
                for (int c = 0; c < 3; ++c) {
                    EXPECT_NEAR(a.position[p][k][c], b.position[p][k][c], 1e-8);
                    EXPECT_NEAR(a.linear_velocity[p][k][c], b.linear_velocity[p][k][c], 1e-6);
                }
        }
    }

    // Played back twice from the file: bit for bit the same state at every turn.
    const std::vector<TurnState> first = play_back(live);
    ASSERT_EQ(read_replay_file(path.c_str()), 0);
    const std::vector<TurnState> second = play_back(live);
    ASSERT_EQ(first.size(), live.size());
    for (std::size_t t = 0; t < live.size(); ++t) {
        EXPECT_EQ(first[t].frame, live[t].frame);
        EXPECT_EQ(first[t].hash, second[t].hash) << "turn " << t << " frame " << live[t].frame << " hash "
                                                 << std::hex << first[t].hash << " vs " << second[t].hash;
    }

    // And the playback follows the live match: every body where it was at the end of every turn.
    double worst_overall = 0;
    for (std::size_t t = 0; t < live.size(); ++t) {
        double worst = 0;
        for (std::size_t k = 0; k < live[t].positions.size(); ++k)
            worst = std::fmax(worst, std::fabs(live[t].positions[k] - first[t].positions[k]));
        EXPECT_LT(worst, 1e-3) << "turn " << t << " frame " << live[t].frame;
        worst_overall = std::fmax(worst_overall, worst);
    }
    std::printf("playback against live: worst body position deviation %.3g\n", worst_overall);

    // Reading and writing again reproduces the file from its first line on that the match does not rewrite.
    ASSERT_EQ(read_replay_file(path.c_str()), 0);
    const std::string again = replay_test_path("golden-again.rpl");
    ASSERT_EQ(file_save_history(again.c_str(), 0), 0);
    EXPECT_EQ(after_header(file_text(again)), after_header(saved));
}

}  // namespace
