// The players' looks at match starts: what arrived is applied, saved or only shown, and every player's
// folder read, on the real match records (no window needed: the texture slots stay empty without one).
#include <gtest/gtest.h>

#include <ode/ode.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../particles/scratch_folder.h"
#include "match/host.h"
#include "online/web/download_queue.h"
#include "match/lines/line_commands.h"
#include "match/lines/replay_file.h"
#include "match/turn/new_match.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "particles/customs_record.h"
#include "render/host.h"
#include "render/player_customs.h"
#include "render/trails.h"
#include "scene_match_fixture.h"
#include "shell/base/base_host.h"
#include "shell/entry/slots.h"
#include "shell/platform/app_callbacks.h"

namespace {

class PlayerCustoms : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(start_scene_match(), 0);
        static AppCallbacks callbacks{};
        fill_appearance_slots(Hosts{&callbacks, base_host(), match_host(), render_host()});
        clear_all_customs();
        set_player_name(0, "zelk");
        set_player_name(1, "Bob[team]");
    }
    void TearDown() override { reset_match_host(); }

    static void line(int mode, const std::string& text)
    {
        unsigned char pending = 0;
        parse_cmd(mode, text.data(), text.size(), &pending);
    }
    ScratchFolder scratch{"player-customs"};
};

TEST_F(PlayerCustoms, AServerStartKeepsWhatArrivedInThePlayersItemFile)
{
    line(LINE_NETWORK, "BODCOL 1;0 12 5 40\n");
    line(LINE_NETWORK, "ITEM 1;0 0 0 0 0 22 0 31\n");  // ghost colour 22, timer colour 31
    line(LINE_NETWORK, "FLAME2 1;3 100 90 1 1 200 0 0 255\n");
    ASSERT_EQ(customs_record(1)->body_colours[0], 12);
    apply_received_customs(CUSTOMS_START_SERVER);
    const CustomsRecord& c = get_player(1)->customs;
    EXPECT_EQ(c.body_colours[0], 12);
    EXPECT_EQ(c.body_colours[5], 40);
    EXPECT_EQ(c.flames[2].raw[FLAME_BODYPART], 3);
    EXPECT_EQ(c.flames[2].raw[FLAME_COLOR_R], 200);
    // Read back from the file it went to, under the folder of the name without its clan tag.
    const std::string saved = ScratchFolder::read("custom/bob/item.dat");
    EXPECT_NE(saved.find("BODCOL 0;0 12 1 0"), std::string::npos) << saved;
    EXPECT_NE(saved.find("FLAME2 0; 3 100 90 1 1 200 0 0 255 "), std::string::npos) << saved;
    // The ghost copy of player 1 takes its ghost and timer colours; the received records are spent.
    const PlayerRecord* ghost = get_player(get_world()->num_players + 1);
    EXPECT_EQ(ghost->customs.ghost_colour, 22);
    EXPECT_EQ(ghost->customs.timer_colour, 31);
    EXPECT_EQ(customs_record(1)->active, 0);
    EXPECT_EQ(customs_record(1)->body_colours[0], 0);
    // Player 0 received nothing: its own folder gives it the default looks.
    EXPECT_EQ(get_player(0)->customs.active, 0);
}

TEST_F(PlayerCustoms, ANameThatIsNoFolderShowsWhatArrivedAndWritesNothing)
{
    set_player_name(1, "../../evil");
    ASSERT_STREQ(get_player(1)->custom_folder, "");
    line(LINE_NETWORK, "BODCOL 1;3 9\n");
    testing::internal::CaptureStderr();
    apply_received_customs(CUSTOMS_START_SERVER);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(get_player(1)->customs.body_colours[3], 9);
    EXPECT_FALSE(std::filesystem::exists("custom"));
    EXPECT_FALSE(std::filesystem::exists("../../evil"));
}

TEST_F(PlayerCustoms, AReplayShowsItsLooksWithoutTouchingTheUsersFiles)
{
    std::filesystem::create_directories("custom/bob");
    ScratchFolder::write("custom/bob/item.dat", "BODCOL 0;0 3\n");
    line(LINE_REPLAY, "BODCOL 1;0 44 2 45\n");
    line(LINE_REPLAY, "TRAILCOL 1;1 50\n");
    testing::internal::CaptureStderr();
    line(LINE_REPLAY, "JFORCE 1;0 7\n");  // not a replay line: ignored
    testing::internal::GetCapturedStderr();
    apply_received_customs(CUSTOMS_START_REPLAY);
    const CustomsRecord& c = get_player(1)->customs;
    EXPECT_EQ(c.body_colours[0], 44);
    EXPECT_EQ(c.body_colours[2], 45);
    EXPECT_EQ(c.trail_colours[1], 50);
    EXPECT_EQ(c.force_colours[0], 0);
    EXPECT_EQ(ScratchFolder::read("custom/bob/item.dat"), "BODCOL 0;0 3\n");
    // Without lines of its own, a replay's player looks as its folder says.
    apply_received_customs(CUSTOMS_START_REPLAY);
    EXPECT_EQ(get_player(1)->customs.body_colours[0], 3);
}

TEST_F(PlayerCustoms, ALocalStartReadsTheItemFilesAndDropsWhatArrived)
{
    std::filesystem::create_directories("custom/zelk");
    ScratchFolder::write("custom/zelk/item.dat", "ITEM 0;14 0 0 0\nTRAILCOL 0;0 6\n");
    line(LINE_NETWORK, "BODCOL 0;0 99\n");
    apply_received_customs(CUSTOMS_START_LOCAL);
    EXPECT_EQ(get_player(0)->customs.blood_colour, 14);
    EXPECT_EQ(blood_colour_of_player(0), 14);
    EXPECT_EQ(blood_colour_of_player(1), 0);
    EXPECT_EQ(blood_colour_of_player(7), 0);
    EXPECT_EQ(get_player(0)->customs.body_colours[0], 0);
    EXPECT_EQ(customs_record(0)->body_colours[0], 0);
    // The trail colour enables player 0's left-arm trail (no texture without graphics).
    EXPECT_TRUE(get_trail(0, 0)->enabled);
    EXPECT_FALSE(get_trail(0, 1)->enabled);
    // Saving writes the record back; clearing forgets every record.
    EXPECT_EQ(save_player_items(0), 0);
    EXPECT_NE(ScratchFolder::read("custom/zelk/item.dat").find("ITEM 0;14 "), std::string::npos);
    line(LINE_NETWORK, "TEXT 1;0 0 0 0 0 0 hello\n");
    clear_all_customs();
    EXPECT_EQ(get_player(0)->customs.blood_colour, 0);
    EXPECT_EQ(customs_record(1)->active, 0);
    EXPECT_EQ(save_player_items(5), 1);
}

TEST_F(PlayerCustoms, TheMatchStartItselfAppliesTheLooks)
{
    std::filesystem::create_directories("custom/zelk");
    ScratchFolder::write("custom/zelk/item.dat", "BODCOL 0;7 19\n");
    line(LINE_REPLAY, "TEXT 1;0 0 0 0 0 0 from the replay\n");
    MatchRules rules = *get_match_rules();
    ASSERT_EQ(new_match(0, 1, &rules, 1), 0);  // a replay's start
    EXPECT_EQ(get_player(0)->customs.body_colours[7], 19);
    EXPECT_STREQ(get_player(1)->customs.text, "from the replay");
}

TEST_F(PlayerCustoms, TrailsTakeSegmentsAsTheLimbsMoveAndTheShopLightsThemAll)
{
    get_player(0)->customs.trail_colours[1] = 2;
    get_player(0)->customs.default_trail_textures[1] = 1;
    load_player_trails(0);
    reset_trails();
    Trail* right_arm = get_trail(0, 1);
    ASSERT_TRUE(right_arm->enabled);
    EXPECT_FALSE(right_arm->textured);
    update_trails();
    EXPECT_EQ(right_arm->live_count(), 0);
    dBodyID hand = get_player(0)->body[trail_ends[1].a];
    const dReal* at = dBodyGetPosition(hand);
    dBodySetPosition(hand, at[0] + 0.2, at[1], at[2]);
    update_trails();
    EXPECT_EQ(right_arm->live_count(), 1);
    EXPECT_FLOAT_EQ(right_arm->vertices()[0].a, 0.6f - 0.02f);
    // The shop replay: player 0's dark trails light up white and live 300 frames until it ends.
    shop_trails();
    EXPECT_TRUE(get_trail(0, 0)->enabled);
    EXPECT_EQ(get_trail(0, 0)->life, 300);
    EXPECT_EQ(right_arm->life, 300);
    float a[4], b[4];
    get_trail(0, 0)->get_colours(a, b);
    EXPECT_FLOAT_EQ(b[3], 0.55f);
    restore_shop_trails();
    EXPECT_EQ(right_arm->life, TRAIL_LIFE);
    EXPECT_EQ(get_trail(5, 0), nullptr);
    EXPECT_EQ(get_trail(0, 4), nullptr);
}

TEST_F(PlayerCustoms, LooksAfterAReplaysNewgameLineStillDressItsPlayers)
{
    const std::string replay = std::string("VERSION 0\nBOUT 0; zelk\nBOUT 1; bob\n") +
                               format_newgame_line(0, get_match_rules()) + "BODCOL 1;0 21\nITEM 0;0 0 0 0 0 17\n";
    ASSERT_EQ(read_replay_bytes("late looks", reinterpret_cast<const unsigned char*>(replay.data()), replay.size()), 0);
    EXPECT_EQ(get_player(1)->customs.body_colours[0], 21);
    EXPECT_EQ(get_player(0)->customs.ghost_colour, 17);
    EXPECT_EQ(get_player(get_world()->num_players)->customs.ghost_colour, 17);
    EXPECT_EQ(customs_record(1)->active, 0);
    EXPECT_FALSE(std::filesystem::exists("custom/bob/item.dat"));
    get_client_state()->replay_mode = 0;
}

TEST_F(PlayerCustoms, ReloadingEveryPlayerGivesDefaultColoursButKeepsTeamColours)
{
    get_player(0)->team_colour = 40;
    get_player(1)->team_colour = 41;
    reload_all_player_customs();
    EXPECT_EQ(get_player(0)->team_colour, 3);
    EXPECT_EQ(get_player(1)->team_colour, 5);
    EXPECT_STREQ(get_player(1)->name, "Bob[team]");
    get_world()->num_teams = 2;
    get_player(1)->team_colour = 41;
    reload_all_player_customs();
    EXPECT_EQ(get_player(1)->team_colour, 41);
    get_world()->num_teams = 1;
}

std::vector<std::string>& chat()
{
    static std::vector<std::string> lines;
    return lines;
}

TEST_F(PlayerCustoms, WhatTheDownloadThreadBroughtReloadsLooksAndFlames)
{
    match_host()->echo_message = [](const char* text, int) { chat().push_back(text); };
    chat().clear();
    // Nothing raised: nothing happens.
    match_host()->customs_downloaded();
    EXPECT_TRUE(chat().empty());
    // New customisation files: the players' looks are read again from their folders.
    std::filesystem::create_directories("custom/bob");
    ScratchFolder::write("custom/bob/item.dat", "BODCOL 0;2 33\n");
    customs_downloaded.store(1);
    match_host()->customs_downloaded();
    EXPECT_EQ(get_player(1)->customs.body_colours[2], 33);
    EXPECT_EQ(customs_downloaded.load(), 0);
    // A new flame cache: said in the chat, and the flames last chosen are loaded from it again.
    flames_downloaded.store(1);
    match_host()->customs_downloaded();
    ASSERT_FALSE(chat().empty());
    EXPECT_EQ(chat()[0], "download of flames cache complete");
    EXPECT_EQ(flames_downloaded.load(), 0);
}

}  // namespace
