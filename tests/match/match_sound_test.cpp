/*
 * Checks which sounds a match plays, on which channel, at what volume and in which frame. Most
 * tests write damage sums straight into zeroed player records, run trigger_match_sounds for a
 * chosen frame and compare the text lines the recording mixer collected. The trigger remembers
 * earlier sums and reacts to their growth, so the order of the frames within a test matters. The
 * sound log is checked beside the mixer, since it also holds sounds that a busy channel kept from
 * playing. The last test runs a real match with a falling fighter instead of made-up sums.
 */
#include "../shell/sound_recording_mixer.h"
#include "match/host.h"
#include "match/turn/ghost_preview.h"
#include "match/turn/match_sound.h"
#include "match/world/joint_states.h"
#include "match/world/match_end.h"
#include "match/world/players.h"
#include "match_fixture.h"
#include "shell/base/base_host.h"
#include "shell/base/sound_log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Fresh records, a recording mixer, and the sound log's frame taken from the world.
struct MatchSoundScene {
    // Being the first member, the mixer is in place before the constructor body runs and goes away
    // after the destructor body has reset the hosts.
    RecordingMixerScope mixer;
    WorldState* world = get_world();
    MatchSoundScene()
    {
        for (int i = 0; i < NUM_SLOTS; ++i) std::memset(get_player(i), 0, sizeof(PlayerRecord));
        world->num_players = 2;
        world->ghost_mode = 0;
        world->match_frame = 1;
        reset_match_sound_memory();
        reset_match_host();
        sound_log_clear();
        // With this hook a sound triggered by frame(5) is logged in sound_log.slots[5], which the
        // log checks below rely on.
        base_host()->sound_log_frame = [] { return get_world()->match_frame; };
    }
    ~MatchSoundScene()
    {
        reset_base_host();
        reset_match_host();
    }
    // Runs one frame's trigger and returns what the mixer was told, then forgets it.
    std::vector<std::string> frame(int f)
    {
        // The trigger picks its checks by match_frame, so the frame is set first. The recorded
        // calls are dropped before it runs so that the result holds this frame alone.
        world->match_frame = f;
        RecordingMixer::calls.clear();
        trigger_match_sounds(world);
        return RecordingMixer::calls;
    }
};

using Calls = std::vector<std::string>;

}  // namespace

// A row of -1 means that no sound is expected, and a skip of -1 that no row is held back. The skip
// stands for the row remembered from the last sound.
struct LevelCase {
    const char* name;
    const LevelRow* table;
    float value;
    int skip;
    int row;
    Calls calls;
};

void PrintTo(const LevelCase& c, std::ostream* os)
{
    *os << c.name;
}

class LevelSound : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelSound, ChoosesTheFirstRowExceeded)
{
    const LevelCase& c = GetParam();
    RecordingMixerScope mixer;
    EXPECT_EQ(play_level_sound(3, c.skip, c.value, c.table, 0, 0), c.row);
    EXPECT_EQ(RecordingMixer::calls, c.calls);
}

// A level must be exceeded, not just reached: 500 is silent and 500.5 plays row 4. When the row
// found is the skipped one the result is silence, not the next lower row, so 900 with skip 7 plays
// nothing but with skip 6 plays row 7.
INSTANTIATE_TEST_SUITE_P(Tables, LevelSound, ::testing::Values(
    LevelCase{"BelowOne", ground_impact_levels, 0.99f, -1, -1, {}},
    LevelCase{"BelowEveryRow", ground_impact_levels, 1.5f, -1, -1, {}},
    LevelCase{"EqualDoesNotReach", body_hit_levels, 500.0f, -1, -1, {}},
    LevelCase{"JustAbove", body_hit_levels, 500.5f, -1, 4, {"volume 3 64", "play 3 11 0"}},
    LevelCase{"TopRowForced", body_hit_levels, 9000.0f, -1, 0, {"volume 3 128", "play 3 15 0"}},
    LevelCase{"SkipTheRemembered", pain_levels, 900.0f, 7, -1, {}},
    LevelCase{"SkipAnother", pain_levels, 900.0f, 6, 7, {"volume 3 38", "play 3 0 0"}},
    LevelCase{"SplashSmallest", splash_levels, 601.0f, -1, 8, {"volume 3 12", "play 3 34 0"}}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

// Injury is a running total and the level comes from its growth since the last pain check: 1000,
// then 1000 again, then 1500. Body hits are checked on multiples of three, so frame 60 is their
// first check here and sees the full growth of 3500.
TEST(MatchSounds, SamePainLevelTwiceIsHeardOnce)
{
    MatchSoundScene scene;
    PlayerRecord* p0 = get_player(0);
    scene.frame(1);
    p0->injury = 1000;  // row 7 ("pain1")
    EXPECT_EQ(scene.frame(20), (Calls{"volume 2 38", "play 2 0 0"}));
    p0->injury = 2000;
    EXPECT_EQ(scene.frame(40), Calls{});  // same level again
    p0->injury = 3500;  // growth 1500: row 6 ("pain2"); frame 60 also checks the body hits
    EXPECT_EQ(scene.frame(60), (Calls{"volume 2 38", "play 2 1 0", "volume 0 128", "play 0 13 0"}));
}

// With 11 breaks in one frame player 0's own sound 22 gives way to sound 43, while player 1 with a
// single break keeps 47. sound_counter then equals break_count, which is why frame 7 is silent.
TEST(MatchSounds, ElevenBreaksInOneFrameSlowDown)
{
    MatchSoundScene scene;
    PlayerRecord* p0 = get_player(0);
    PlayerRecord* p1 = get_player(1);
    p0->break_count = 11;
    p0->break_sound = 22;
    p1->break_count = 1;
    p1->break_sound = 47;
    EXPECT_EQ(scene.frame(5), (Calls{"volume 6 128", "play 6 43 0", "volume 6 128", "play 6 47 0"}));
    EXPECT_EQ(p0->sound_counter, 11);
    EXPECT_EQ(scene.frame(7), Calls{});
    // Both were logged for the replay.
    EXPECT_EQ(sound_log.slots[5][0].sound_id, 43);
    EXPECT_EQ(sound_log.slots[5][1].sound_id, 47);
}

// Besides staying silent, a preview must leave sound_counter at 0, so its breaks are not counted
// as already heard.
TEST(MatchSounds, NothingDuringAGhostPreview)
{
    MatchSoundScene scene;
    get_player(0)->break_count = 2;
    get_player(0)->injury = 50000;
    get_player(1)->head_impact_sum = 500;
    scene.world->ghost_mode = 1;
    for (int f = 1; f <= 60; ++f) EXPECT_EQ(scene.frame(f), Calls{}) << f;
    EXPECT_EQ(get_player(0)->sound_counter, 0);
}

TEST(MatchSounds, FirstBloodAddsOneHundred)
{
    MatchSoundScene scene;
    // The hooks below capture nothing, so the values they share with the test are static.
    static float blood = 0;
    static int resets = 0;
    match_host()->get_blood_amount = [] { return blood; };
    match_host()->reset_blood_amount = [] {
        blood = 0;
        ++resets;
    };
    scene.frame(1);
    EXPECT_EQ(resets, 1);
    blood = 550;  // 550 + 100 passes 600: "splash0"
    EXPECT_EQ(scene.frame(4), (Calls{"volume 6 12", "play 6 34 0"}));
    EXPECT_EQ(blood, 0);
    EXPECT_EQ(resets, 2);
}

TEST(MatchSounds, BodyHitsEveryThirdFrameAndGroundOnEvenOnes)
{
    MatchSoundScene scene;
    PlayerRecord* p1 = get_player(1);
    p1->injury = 2500;  // growth 2500: "body_hit3" on player 1's channel
    EXPECT_EQ(scene.frame(2), Calls{});
    EXPECT_EQ(scene.frame(3), (Calls{"volume 1 128", "play 1 13 0"}));
    // No body hit: the ground impact of an even third frame, on channel 0.
    p1->ground_impact_sum = 60;  // (60 - 0) * 0.5 = 30: "body_impact_hard1"
    // Frame 9 is a third frame but odd, so the impact is neither played nor cleared. It waits for
    // frame 12, which is both even and a multiple of three.
    EXPECT_EQ(scene.frame(9), Calls{});
    EXPECT_EQ(scene.frame(12), (Calls{"volume 0 128", "play 0 16 0"}));
    EXPECT_EQ(p1->ground_impact_sum, 0);
}

TEST(MatchSounds, HeadHitOfPlayerOneComesFirst)
{
    MatchSoundScene scene;
    get_player(0)->head_impact_sum = 200;
    get_player(1)->head_impact_sum = 40;
    EXPECT_EQ(scene.frame(3), (Calls{"volume 4 128", "play 4 9 0"}));
    EXPECT_EQ(scene.frame(6), (Calls{"volume 4 128", "play 4 10 0"}));  // now player 0's turn
    get_player(1)->head_impact_sum = 47;  // growth 7: not forced
    // Bit 4 marks channel 4, the one used for head hits, as busy.
    RecordingMixer::busy_channels = 1u << 4;
    EXPECT_EQ(scene.frame(9), Calls{});
    EXPECT_EQ(sound_log.slots[9][0].sound_id, 8);  // skipped on the busy channel, logged all the same
}

// The swoosh check reads the speed from a physics body, so this test needs a real one. The pointer
// is taken out of the record before the world is destroyed, because it would dangle afterwards.
TEST(MatchSounds, FastHandSwooshesEveryTenthFrame)
{
    MatchSoundScene scene;
    dInitODE2(0);
    dWorldID w = dWorldCreate();
    dBodyID hand = dBodyCreate(w);
    dBodySetLinearVel(hand, 0, 12, 0);  // 12 per frame, 10 frames: 120 * 16.67 = 2000 > 1500
    get_player(0)->body[BODY_L_HAND] = hand;
    for (int f = 1; f < 10; ++f) EXPECT_EQ(scene.frame(f), Calls{}) << f;
    EXPECT_EQ(scene.frame(10), (Calls{"volume 2 128", "play 2 23 0"}));
    // The same speed again is no growth: silence.
    for (int f = 11; f <= 20; ++f) EXPECT_EQ(scene.frame(f), Calls{}) << f;
    get_player(0)->body[BODY_L_HAND] = nullptr;
    dWorldDestroy(w);
}

TEST(MatchSounds, EndOfMatchSounds)
{
    MatchSoundScene scene;
    play_end_sound(scene.world);
    EXPECT_EQ(RecordingMixer::calls, (Calls{"volume 7 128", "play 7 32 0"}));
    EXPECT_EQ(sound_log.slots[1][0].sound_id, 32);
    RecordingMixer::calls.clear();
    // The first end sound was logged in frame 1. Clearing the log lets the check below show that
    // neither of the next two sounds adds an entry.
    sound_log_clear();
    get_server_result()->extra = 3;  // the server's result extra
    play_end_sound(scene.world);
    clear_server_result();
    play_fight_alert();
    EXPECT_EQ(RecordingMixer::calls, (Calls{"volume 7 128", "play 7 46 0", "volume 7 128", "play 7 31 0"}));
    EXPECT_EQ(sound_log.slots[1][0].used, 0);  // neither is logged
}

TEST(MatchSounds, FallingFighterIsHeardAndLoggedInARealMatch)
{
    RecordingMixerScope mixer;
    start_test_match();
    base_host()->sound_log_frame = [] { return get_world()->match_frame; };
    sound_log_clear();
    set_every_joint(1, JS_RELAX);
    for (int turn = 0; turn < 12; ++turn) {
        // Sounds are held back during a ghost preview, so with it left on, the turn would record
        // nothing.
        ghost_off();  // the turn start showed the preview
        run_test_turn();
    }
    bool ground = false;
    for (const std::string& call : RecordingMixer::calls) {
        // Sounds 16 to 21 on channel 0 are taken as ground impacts. One of them anywhere in the
        // twelve turns is enough, because the exact frame depends on how the fighter falls.
        for (int id = 16; id <= 21; ++id) ground = ground || call == "play 0 " + std::to_string(id) + " 0";
    }
    EXPECT_TRUE(ground) << ::testing::PrintToString(RecordingMixer::calls);
    int logged = 0;
    for (int f = 0; f < kSoundLogFrames; ++f) logged += sound_log.slots[f][0].used;
    EXPECT_GT(logged, 0);
    reset_base_host();
}
