// What the end of a server match says about belts: the one winner's reward line and the belts that one more
// game brings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "match/turn/bout_list.h"
#include "match/turn/game_end_announce.h"
#include "match/world/players.h"
#include "match_fixture.h"

namespace {

// Puts two named members into the room and checks the reward line and the belt list built from
// their game counts. SetUp makes it a server match with no winner, each test then sets winner
// flags and games, and the two helpers turn the composed text into a string. TearDown returns the
// shared client state to a local match with no members.
class GameEndBelts : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_test_match();
        install_fake_host();
        ClientState* c = get_client_state();
        c->game_type = 1;
        c->num_bouts = 2;
        const char* names[2] = {"ann", "bo"};
        for (int i = 0; i < 2; ++i) {
            BoutEntry& e = get_bout_list()[i];
            std::strcpy(e.name, names[i]);
            e.raw.games = 0;
            set_player_name(i, names[i]);
            // -1 means no winner in this slot; other values are the winning player's index.
            get_world()->winner_flags[i] = -1;
        }
        get_world()->result = 0;
    }
    void TearDown() override
    {
        get_client_state()->game_type = 0;
        get_client_state()->num_bouts = 0;
    }
    static std::string reward()
    {
        char out[128];
        // The functions return 0 when they wrote a line; otherwise the buffer is not read and a
        // marker is returned.
        return game_end_reward_line(get_world(), out, sizeof out) == 0 ? out : "(none)";
    }
    static std::string upgrades()
    {
        char out[128];
        return game_end_belt_upgrades(get_world(), out, sizeof out) == 0 ? out : "(none)";
    }
};

TEST_F(GameEndBelts, TheOneWinnerOfAServerMatchHearsItsRewardAndTheNextBelt)
{
    // The flag's value names the winner, not its slot: slot 0 holding 1 makes player 1 the winner,
    // so bo's reward and games count.
    get_world()->winner_flags[0] = 1;
    get_player(1)->customs.win_reward = 25;
    get_bout_list()[1].raw.games = 999;
    EXPECT_EQ(reward(), "+25 ZC, 1 games to Black Belt");
    get_bout_list()[1].raw.games = 1000000;
    // With a million games there is no next belt: the count is 0 and the name is empty, which
    // leaves two spaces.
    EXPECT_EQ(reward(), "+25 ZC, 0 games to  Belt");
    // Two winners, none, a local match, or a winner without a room member: no reward line.
    get_world()->winner_flags[1] = 0;
    EXPECT_EQ(reward(), "(none)");
    get_world()->winner_flags[0] = get_world()->winner_flags[1] = -1;
    EXPECT_EQ(reward(), "(none)");
    get_world()->winner_flags[0] = 1;
    // Player 1 is still the winner, but a room of one member has no entry for that index.
    get_client_state()->num_bouts = 1;
    EXPECT_EQ(reward(), "(none)");
    get_client_state()->num_bouts = 2;
    get_client_state()->game_type = 0;
    EXPECT_EQ(reward(), "(none)");
}

TEST_F(GameEndBelts, WinnersWhoseNextGameBringsABeltAreListed)
{
    get_world()->winner_flags[0] = 0;
    get_world()->winner_flags[1] = 1;
    get_bout_list()[0].raw.games = 19;
    get_bout_list()[1].raw.games = 999;
    // The game to come is counted: 19 + 1 reaches 20 for yellow and 999 + 1 reaches 1000 for
    // black.
    EXPECT_EQ(upgrades(), "ann - Yellow BELT,bo - Black BELT");
    get_bout_list()[0].raw.games = 20;
    // At 20 games the belt is already held and a 21st brings none, so ann drops off the list.
    EXPECT_EQ(upgrades(), "bo - Black BELT");
    get_bout_list()[1].raw.games = 1001;
    EXPECT_EQ(upgrades(), "(none)");
}

TEST_F(GameEndBelts, TheAnnouncementOfAWinCarriesTheRewardLine)
{
    get_world()->winner_flags[0] = 0;
    get_player(0)->customs.win_reward = 7;
    get_bout_list()[0].raw.games = 48;
    host_log().messages.clear();
    announce_game_end(get_world());
    ASSERT_EQ(host_log().messages.size(), 2u);
    EXPECT_EQ(host_log().messages[0], "ann  WINS !");
    // Orange starts at 50 games, so 48 played leaves 2.
    EXPECT_EQ(host_log().messages[1], "+7 ZC, 2 games to Orange Belt");
}

}  // namespace
