/*
 * Chooses the sounds of a simulated frame by how far running sums of limb speed, injury, ground
 * and head impacts and blood have moved since an earlier check. trigger_match_sounds is the entry
 * for the frame step and spreads the checks over different frame intervals. play_level_sound turns
 * a measured value into a row of a level table and plays it. The earlier readings are kept per
 * slot in memory, in each player's ghost_values for the limbs, and in a few variables shared by
 * all players.
 */
#include "match/turn/match_sound.h"

#include "match/host.h"
#include "match/world/body_defs.h"
#include "match/world/match_end.h"
#include "match/world/players.h"
#include "shell/base/sound_play.h"
#include "shell/base/sound_table.h"

#include <cmath>

namespace {

// The previous copies this file keeps of each slot's accumulated numbers.
struct SoundMemory {
    float ground_sum;
    float head_sum;
    float injury_at_hit_check;   // every 3 frames
    float injury_at_pain_check;  // every 20 frames
};

SoundMemory memory[NUM_SLOTS];
int ground_row = 0;  // set once at program start, never again at a new match
int pain_row = -1;
int splash_row = -1;
float previous_blood = 0;

// Limb speed sums live in the player's ghost values (a ghost copy takes them over):
// [0..3] the sums of bodies 20, 19, 12, 11; [4..7] their previous sums.
constexpr int kLimbBodies[4] = {BODY_L_FOOT, BODY_R_FOOT, BODY_L_HAND, BODY_R_HAND};
constexpr double kPerSecond = 16.666666521794266;
// After the factor above, a hand's ten-frame sum has to exceed that of the window before by about
// 90 (90 * 16.67 = 1500), a foot's by about 60.
constexpr double kHandSwoosh = 1500;
constexpr double kFootSwoosh = 1000;

double body_speed(dBodyID body)
{
    if (body == nullptr) return 0;
    const dReal* v = dBodyGetLinearVel(body);
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// 1 when a swoosh played.
int limb_swoosh(PlayerRecord& p, int channel, int frame)
{
    for (int k = 0; k < 4; ++k) p.ghost_values[k] += body_speed(p.body[kLimbBodies[k]]);
    if (frame % 10 != 0) return 0;
    int chosen = -1;
    for (int k = 0; k < 4; ++k) {
        // The sum is emptied after each window, so this compares two windows of ten frames: a limb
        // at steady speed gives about 0 and stays silent. Hands come last in the loop, so a fast
        // hand overrides a fast foot.
        const double h = (p.ghost_values[k] - p.ghost_values[4 + k]) * kPerSecond;
        p.ghost_values[4 + k] = p.ghost_values[k];
        p.ghost_values[k] = 0;
        const bool hand = k >= 2;
        if (hand && h > kHandSwoosh) chosen = kSoundSwooshHand;
        if (!hand && h > kFootSwoosh) chosen = kSoundSwooshFeet;
    }
    if (chosen < 0) return 0;
    play_sound(channel, chosen, 1, 1.0f, 0, 1);
    return 1;
}

void pain(PlayerRecord& p, SoundMemory& m, int channel, int frame)
{
    if (frame == 1) pain_row = -1;
    if (frame % 20 != 0) return;
    // pain_row goes in as the row to skip: the level heard last stays silent until another level
    // sounds or frame 1 clears it, whichever player caused it. A rise of 3000 exceeds 2500 but not
    // 3200 and gives row 5, sound 2.
    const int row = play_level_sound(channel, pain_row, p.injury - m.injury_at_pain_check, pain_levels, 0, 1);
    if (row >= 0) pain_row = row;
    m.injury_at_pain_check = p.injury;
}

void body_hits_and_ground(PlayerRecord& p, SoundMemory& m, int channel, int frame)
{
    if (frame % 3 != 0) return;
    const int row = play_level_sound(channel, -1, p.injury - m.injury_at_hit_check, body_hit_levels, 0, 1);
    m.injury_at_hit_check = p.injury;
    // Ground sounds give way to a body hit and are due on every sixth frame. When a hit wins on
    // such a frame, the ground sum is not emptied and keeps growing until the next check.
    if (row >= 0 || frame % 2 != 0) return;
    // Half the change between two windows counts: a sum of 30 after one of 0 gives 15, which
    // exceeds 10 and picks row 2, sound 19.
    const int ground = play_level_sound(0, ground_row, (p.ground_impact_sum - m.ground_sum) * 0.5f,
                                        ground_impact_levels, 0, 1);
    if (ground >= 0) ground_row = ground;
    m.ground_sum = p.ground_impact_sum;
    p.ground_impact_sum = 0;
}

// 1 when a head hit played.
int head_hit(PlayerRecord& p, SoundMemory& m)
{
    const float d = p.head_impact_sum - m.head_sum;
    m.head_sum = p.head_impact_sum;
    if (d > 100) {
        play_sound(kChannelHead, 10, 1, 1.0f, 0, 1);
    } else if (d > 30) {
        play_sound(kChannelHead, 9, 1, 1.0f, 0, 1);
    } else if (d > 5) {
        play_sound(kChannelHead, 8, 0, 1.0f, 0, 1);
    } else {
        return 0;
    }
    return 1;
}

void splashes(int frame)
{
    MatchHost& host = *match_host();
    if (frame == 1) {
        previous_blood = 0;
        splash_row = -1;
        host.reset_blood_amount();
    }
    if (frame % 4 != 0) return;
    const float blood = host.get_blood_amount();
    // The host's amount is emptied at each check, so this compares two windows of four frames;
    // less blood than before gives a negative value and no sound.
    float d = blood - previous_blood;
    // The first blood of a match is louder than its amount says.
    if (previous_blood == 0 && blood > 10) d += 100;
    const int row = play_level_sound(kChannelBreaks, -1, d, splash_levels, 0, 1);
    if (row >= 0) splash_row = row;
    previous_blood = blood;
    host.reset_blood_amount();
}

}  // namespace

int play_level_sound(int channel, int skip, float value, const LevelRow* table, int loop, int log)
{
    // The negated form refuses NaN as well as small values.
    if (!(value >= 1)) return -1;
    for (int i = 0; table[i].sound_id != -1; ++i) {
        if (!(value > table[i].threshold)) continue;
        // Rows run from the highest threshold down, and meeting the skipped row ends the search
        // instead of falling through to a weaker one.
        if (i == skip) return -1;
        play_sound(channel, table[i].sound_id, table[i].force, table[i].factor, loop, log);
        return i;
    }
    return -1;
}

void play_break_sounds(WorldState* world)
{
    const int players = world->num_players < MAX_PLAYERS ? world->num_players : MAX_PLAYERS;
    for (int i = 0; i < players; ++i) {
        PlayerRecord* p = get_player(i);
        if (p == nullptr || p->break_count == p->sound_counter) continue;
        // One sound covers all breaks not yet heard: 3 new ones play break_sound, 11 or more play
        // kSoundSlowdown.
        const int id = p->break_count - p->sound_counter > 10 ? kSoundSlowdown : p->break_sound;
        play_sound(kChannelBreaks, id, 1, 1.0f, 0, 1);
        p->sound_counter = p->break_count;
    }
}

void trigger_match_sounds(WorldState* world)
{
    if (world->ghost_mode != 0) return;
    const int f = world->match_frame;
    play_break_sounds(world);
    for (int i = 0; i < MAX_PLAYERS; ++i) {
        PlayerRecord* p = get_player(i);
        if (p == nullptr) continue;
        // A swoosh takes the place of the pain check. The injury reading then stays as it was, so
        // the growth counts at the next check.
        if (!limb_swoosh(*p, i + 2, f)) pain(*p, memory[i], i + 2, f);
        body_hits_and_ground(*p, memory[i], i, f);
    }
    if (f % 3 == 0) {
        PlayerRecord* p1 = get_player(1);
        PlayerRecord* p0 = get_player(0);
        // Player 0 is looked at only when player 1 made no head sound; otherwise his old reading
        // stays and the difference carries over.
        if (!head_hit(*p1, memory[1])) head_hit(*p0, memory[0]);
    }
    splashes(f);
}

void play_end_sound(WorldState*)
{
    if (get_server_result()->extra != 0) {
        play_sound(kChannelAlerts, kSoundGrading, 1, 1.0f, 0, 0);
    } else {
        play_sound(kChannelAlerts, kSoundGameOver, 1, 1.0f, 0, 1);
    }
}

void play_fight_alert()
{
    play_sound(kChannelAlerts, kSoundFightAlert, 1, 1.0f, 0, 0);
}

void reset_match_sound_memory()
{
    for (SoundMemory& m : memory) m = SoundMemory{};
    for (int i = 0; i < NUM_SLOTS; ++i) {
        if (PlayerRecord* p = get_player(i)) {
            for (double& v : p->ghost_values) v = 0;
        }
    }
    pain_row = -1;
    splash_row = -1;
    previous_blood = 0;
}
