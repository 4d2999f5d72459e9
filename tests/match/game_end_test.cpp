// The end-of-match announcement composed from the world, the server game record, the room's members and the
// winner's looks: wins, draws, disqualifications, belt upgrades, streaks and the reward line, and what the
// announcement shows in which order.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "match/turn/bout_list.h"
#include "match/turn/game_end_announce.h"
#include "match/turn/server_game_info.h"
#include "match/world/players.h"
#include "match_fixture.h"
#include "particles/customs_record.h"
#include "shell/base/program_options.h"

namespace {

// Composes the end announcement for a table of match ends and then checks how one of them is
// shown. A case is spread by set_up over the world's flags, the client state, the room's entries
// and the server game record, which compose_game_end turns into lines, a duration, a colour and a
// player to focus on. The last test goes through game_end_zoom with recording callbacks, so the
// order of chat and centre output can be compared. These records are shared by the whole program,
// so the fixture clears them before and after each test.
struct Case {
    const char* name;
    int game_type;
    int result;
    int winners[2];    // the world's winner flags
    int dq[2];         // its disqualification flags
    int members;       // the room's members (num_bouts)
    int streak;        // member 0's win streak
    int games;         // member 0's games played
    int marker;        // the server's result extra
    std::vector<std::string> lines;
    int seconds;
    int colour;
    int focus;
};

class GameEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_test_match();
        std::strcpy(get_player(0)->name, "zelk");
        std::strcpy(get_player(1)->name, "uke");
        clear_server_game_info();
        clear_bout_list();
        // Both the reward and the names are fixed here because the expected lines spell them out.
        get_player(0)->customs.win_reward = 250;
    }
    void TearDown() override
    {
        get_client_state()->game_type = 0;
        get_client_state()->num_bouts = 0;
        // Also reset here so that an ASSERT leaving a test early does not keep the benchmark line
        // on.
        option_table[OPT_BENCHMARK].value = 0;
        clear_server_game_info();
        get_player(0)->customs.win_reward = 0;
    }
    // Overwrites the fields the cases vary, so one case leaves none of those values to the next.
    void set_up(const Case& c)
    {
        WorldState* w = get_world();
        get_client_state()->game_type = c.game_type;
        get_client_state()->num_bouts = c.members;
        w->result = c.result;
        for (int i = 0; i < 2; ++i) {
            w->winner_flags[i] = c.winners[i];
            w->dq_flags[i] = c.dq[i];
        }
        ServerGameInfo* info = get_server_game_info();
        info->result_extra = c.marker;
        for (int i = 0; i < 2; ++i) {
            BoutEntry* e = get_bout_entry(i);
            std::strcpy(e->name, i == 0 ? "zelk" : "uke");
            e->id = 10 + i;
            e->raw.games = i == 0 ? c.games : 0;
            e->raw.value4 = i == 0 ? c.streak : 0;
            // The entry is copied whole, so name, id, games and streak have to be filled in first.
            info->winner_members[i] = *e;
            // An id of -1 marks a slot without a winner; it is set on the copy, leaving the room's
            // own entry intact.
            if (c.winners[i] == -1) info->winner_members[i].id = -1;
        }
    }
};

TEST_F(GameEnd, WhatEachEndShows)
{
    // The streak line needs both a room of more than two and a long enough run: 3 members with
    // streak 3 show it, 2 members with streak 9 or 3 members with streak 2 do not. Marker 1 gives
    // the upgrade text for 100 seconds only if the next game brings a belt: 19 games do, while 5
    // games fall back to the normal win with 20 - 5 = 15 to go. Marker 2 replaces the win lines
    // altogether.
    const Case cases[] = {
        {"local_win", 0, 0, {0, -1}, {-1, -1}, 0, 0, 0, 0, {"zelk  WINS !", "", ""}, 3, 77, 0},
        {"local_draw", 0, 1, {-1, -1}, {-1, -1}, 0, 0, 0, 0, {"DRAW!", "", ""}, 3, 16, -1},
        {"local_disqualification", 0, 2, {-1, 1}, {0, -1}, 0, 0, 0, 0, {"DISQUALIFIED!", "uke  WINS !", ""}, 3, 77, 0},
        {"disqualification_without_a_winner", 0, 2, {-1, -1}, {0, 1}, 0, 0, 0, 0, {"DISQUALIFIED!", "DRAW !", ""}, 3,
         77, 0},
        {"server_win_with_the_reward", 1, 0, {0, -1}, {-1, -1}, 2, 0, 19, 0,
         {"zelk  WINS !", "+250 ZC, 1 games to Yellow Belt", ""}, 3, 77, 0},
        {"two_members_show_no_streak", 1, 0, {0, -1}, {-1, -1}, 2, 9, 19, 0,
         {"zelk  WINS !", "+250 ZC, 1 games to Yellow Belt", ""}, 3, 77, 0},
        {"a_streak_in_a_fuller_room", 1, 0, {0, -1}, {-1, -1}, 3, 3, 19, 0,
         {"zelk  WINS !", "STREAK 3", "+250 ZC, 1 games to Yellow Belt"}, 3, 77, 0},
        {"a_short_streak", 1, 0, {0, -1}, {-1, -1}, 3, 2, 19, 0,
         {"zelk  WINS !", "+250 ZC, 1 games to Yellow Belt", ""}, 3, 77, 0},
        {"server_draw", 1, 1, {-1, -1}, {-1, -1}, 2, 0, 19, 0, {"DRAW!", "", ""}, 3, 16, -1},
        {"belt_upgrade", 1, 0, {0, -1}, {-1, -1}, 2, 0, 19, 1, {"UPGRADED!", "zelk - Yellow BELT", ""}, 100, 77, 0},
        {"upgrade_marker_without_a_new_belt", 1, 0, {0, -1}, {-1, -1}, 2, 0, 5, 1,
         {"zelk  WINS !", "+250 ZC, 15 games to Yellow Belt", ""}, 3, 77, 0},
        {"won_below_minimum_turns", 1, 0, {0, -1}, {-1, -1}, 2, 0, 19, 2, {"Match won below minimum turns.", "", ""}, 3,
         77, 0},
    };
    for (const Case& c : cases) {
        set_up(c);
        EndAnnouncement a;
        compose_game_end(get_world(), 0, &a);
        // The extra parentheses keep the preprocessor from splitting the macro argument at the
        // commas inside the braces.
        EXPECT_EQ((std::vector<std::string>{a.lines[0], a.lines[1], a.lines[2]}), c.lines) << c.name;
        EXPECT_EQ(a.seconds, c.seconds) << c.name;
        EXPECT_EQ(a.colour, c.colour) << c.name;
        EXPECT_EQ(a.focus_player, c.focus) << c.name;
        EXPECT_STREQ(a.benchmark, "") << c.name;
    }
}

TEST_F(GameEnd, TheBenchmarkLineComesFirstThenTheChatAndTheCentreMessage)
{
    // Only the input fields matter here; the expected lines, seconds, colour and focus are left
    // empty because this test checks the output itself.
    const Case win = {"local_win", 0, 0, {0, -1}, {-1, -1}, 0, 0, 0, 0, {}, 0, 0, 0};
    set_up(win);
    option_table[OPT_BENCHMARK].value = 1;
    get_world()->match_frame = 120;
    // A start 60 seconds ago with 120 frames played gives a rate of about 120 / 60 = 2.
    get_world()->start_time = static_cast<int>(std::time(nullptr)) - 60;
    // Static so that the captureless lambdas below can reach it; both write to this one list,
    // which records their order.
    static std::vector<std::string> shown;
    shown.clear();
    match_host()->echo_message = [](const char* text, int type) { shown.push_back(std::to_string(type) + " " + text); };
    match_host()->centre_message = [](int font, int colour, int seconds, const char* a, const char* b, const char* c,
                                      int pause, int shadow) {
        shown.push_back("centre " + std::to_string(font) + " " + std::to_string(colour) + " " + std::to_string(seconds) +
                        " " + a + "|" + b + "|" + c + " " + std::to_string(pause) + " " + std::to_string(shadow));
    };
    // Starts with no player selected, so the 0 checked at the end must come from game_end_zoom.
    get_client_state()->selected_player = -1;
    game_end_zoom(get_world());
    ASSERT_EQ(shown.size(), 3u);
    // Only the start is compared, since the decimals depend on the clock.
    EXPECT_EQ(shown[0].rfind("0 framerate 2.", 0), 0u) << shown[0];   // 120 frames in about 60 seconds
    EXPECT_EQ(shown[1], "4 zelk  WINS !");
    // Reads as font 2, colour 77 and 3 seconds, then the three lines split by bars with the last
    // two empty, then pause and shadow both 0.
    EXPECT_EQ(shown[2], "centre 2 77 3 zelk  WINS !|| 0 0");
    EXPECT_EQ(get_client_state()->selected_player, 0) << "the camera turns to the winner";
}

}  // namespace
