#pragma once
// The match's noise: once per simulated frame the growth of the numbers that physics and damage
// accumulate (ground impacts, head hits, injury, limb speeds, breaks, blood) chooses sounds from
// level tables, on fixed mixer channels, every one logged for replays.

struct WorldState;

// A level row: the first row whose threshold the value exceeds is played. Tables end with id -1.
struct LevelRow {
    int sound_id;
    float threshold;
    int force;
    float factor;
};

inline constexpr LevelRow body_hit_levels[] = {
    {15, 8000, 1, 1.0f}, {14, 4000, 1, 1.0f}, {13, 2000, 0, 1.0f}, {12, 1000, 0, 1.0f}, {11, 500, 0, 0.5f},
    {-1, 0, 0, 0}};
inline constexpr LevelRow ground_impact_levels[] = {
    {17, 50, 1, 1.0f}, {16, 20, 0, 1.0f}, {19, 10, 0, 1.0f}, {18, 5, 0, 0.2f}, {21, 3, 0, 0.2f}, {20, 2, 0, 0.2f},
    {-1, 0, 0, 0}};
inline constexpr LevelRow pain_levels[] = {
    {7, 100000, 0, 1.0f}, {6, 80000, 0, 1.0f}, {5, 50000, 0, 1.0f}, {4, 10000, 0, 1.0f},
    {3, 3200, 0, 0.5f},   {2, 2500, 0, 0.3f},  {1, 1200, 0, 0.3f},  {0, 800, 0, 0.3f},
    {-1, 0, 0, 0}};
inline constexpr LevelRow splash_levels[] = {
    {42, 2500, 0, 0.5f}, {41, 2000, 0, 0.5f}, {40, 1600, 0, 0.4f}, {39, 1300, 0, 0.3f}, {38, 1000, 0, 0.2f},
    {37, 900, 0, 0.2f},  {36, 800, 0, 0.2f},  {35, 700, 0, 0.2f},  {34, 600, 0, 0.1f},
    {-1, 0, 0, 0}};

// Channels of the match sounds.
inline constexpr int kChannelHead = 4;
inline constexpr int kChannelBreaks = 6;   // also splashes and the done click
inline constexpr int kChannelAlerts = 7;   // alerts and the end of the match

// -1 and nothing when value < 1, no row is exceeded, or the row chosen is `skip`; else the row index.
int play_level_sound(int channel, int skip, float value, const LevelRow* table, int loop, int log);

void trigger_match_sounds(WorldState* world);
void play_break_sounds(WorldState* world);
void play_end_sound(WorldState* world);
void play_fight_alert();

// Every fighter's previous values back to zero (a new fighter); the remembered rows as at start.
void reset_match_sound_memory();
