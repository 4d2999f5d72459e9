/*
 * Maps each sound id to a file name by its position in one array, and names some of those
 * positions in an enum. The ids are plain ints passed to play_sound, which checks them against
 * kSoundCount before it uses the mixer, and the sound log stores the same numbers. Order is
 * therefore the contract between the array, the enum and the logged sounds.
 */
#pragma once

// The 48 sound effects, indexed by sound id; each is the file "data/sounds/<name>".
// Header-only so that the sound generator in tools/ writes exactly the names the game loads.

inline constexpr int kSoundCount = 48;

// Add names at the end and raise kSoundCount with them: a name inserted in the middle shifts every
// later id. With fewer names than kSoundCount, the last entries would be null pointers.
inline constexpr const char* sound_file_names[kSoundCount] = {
    "pain1.wav", "pain2.wav", "pain3.wav", "pain4.wav",                          // 0-3
    "pain5.wav", "pain6.wav", "pain7.wav", "pain8.wav",                          // 4-7
    "body_hit_head1.wav", "body_hit_head2.wav", "body_hit_head3.wav",            // 8-10
    "body_hit1.wav", "body_hit2.wav", "body_hit3.wav", "body_hit4.wav",          // 11-14
    "body_hit5.wav",                                                             // 15
    "body_impact_hard1.wav", "body_impact_hard2.wav",                            // 16-17
    "body_impact_soft1.wav", "body_impact_soft2.wav",                            // 18-19
    "body_impact_mini1.wav", "body_impact_mini2.wav",                            // 20-21
    "body_break_hard1.wav", "body_swoosh_hand.wav", "body_swoosh_feet.wav",      // 22-24
    "body_swoosh.wav", "footstep.wav", "menu_click.wav", "select_player.wav",    // 25-28
    "joint_hold.wav", "button_click.wav", "fight_alert.wav", "gameover.wav",     // 29-32
    "foul.wav",                                                                  // 33
    "splash0.wav", "splash1.wav", "splash2.wav", "splash3.wav", "splash4.wav",   // 34-38
    "splash5.wav", "splash6.wav", "splash7.wav", "splash8.wav",                  // 39-42
    "slowdown.wav", "weapon-hit.wav", "weapon-clash.wav", "grading.wav",         // 43-46
    "neck_fracture.wav",                                                         // 47
};

// Sound ids the game flow plays by number.
enum SoundId : int {
    // These values are kept in step with the array by hand; 22 is the entry
    // "body_break_hard1.wav", and nothing checks the match.
    kSoundBodyBreak = 22,
    kSoundSwooshHand = 23,
    kSoundSwooshFeet = 24,
    kSoundMenuClick = 27,
    kSoundSelectPlayer = 28,
    kSoundButtonClick = 30,
    kSoundFightAlert = 31,
    kSoundGameOver = 32,
    kSoundSlowdown = 43,
    kSoundGrading = 46,
    kSoundNeckFracture = 47,
};
