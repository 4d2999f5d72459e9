#pragma once
// A fighter's looks: colour ids (into the named palette) for every body part and joint state,
// gradients, trail colours, texts, the belt text, decals, the flags that choose default textures and
// five flame slots. Each player keeps one; two more hold what arrived for players 0 and 1 over the
// game-server link or from a replay until the next match start applies them.
#include <cstdint>

#include "particles/flame_params.h"

constexpr int CUSTOMS_PARTS = 21;    // body parts 0..20; joint arrays use 0..19 and keep slot 20
constexpr int CUSTOMS_JOINTS = 20;
constexpr int CUSTOMS_TRAILS = 4;    // left arm, right arm, left leg, right leg
constexpr int CUSTOMS_FLAMES = 5;
constexpr int CUSTOMS_DECALS = 21;
constexpr int CUSTOMS_TEXT_SIZE = 256;
constexpr int CUSTOMS_TEXT_KEPT = 32;  // characters a text or belt line stores at most
constexpr int DECAL_NAME_SIZE = 10;    // so a decal name keeps 9 characters
constexpr int CUSTOMS_PLAYERS = 2;     // received records exist for players 0 and 1

struct CustomsRecord {
    std::int32_t active;  // 1 once a colour, text or flame line was parsed into the record
    std::int32_t blood_colour;
    std::int32_t force_colours[CUSTOMS_PARTS];
    std::int32_t relax_colours[CUSTOMS_PARTS];
    std::int32_t replay_colours[CUSTOMS_PARTS];
    std::int32_t body_colours[CUSTOMS_PARTS];
    std::int32_t impact_colour;     // 0: the player's own colour
    std::int32_t icon_offset;       // non-zero moves the HUD icon sideways
    std::int32_t ghost_colour;
    std::int32_t text_colour;       // 0: the player's own colour
    std::int32_t countdown_colour;  // 0: orange
    std::int32_t emote_text_colour;
    std::int32_t marker_colour;     // 0: green
    std::int32_t bruise_colour;     // 0: red
    char decal_names[CUSTOMS_DECALS][DECAL_NAME_SIZE];
    std::int32_t decal_values[CUSTOMS_DECALS];
    std::int32_t gradient_primary[CUSTOMS_PARTS];
    std::int32_t gradient_secondary[CUSTOMS_PARTS];
    std::int32_t timer_colour;
    std::int32_t emblem_colour_a, emblem_colour_b;
    std::int32_t win_reward;
    char text[CUSTOMS_TEXT_SIZE];       // at most CUSTOMS_TEXT_KEPT characters are ever stored
    char belt_text[CUSTOMS_TEXT_SIZE];  // likewise
    std::int32_t extra_value_a;
    std::int32_t trail_colours[CUSTOMS_TRAILS];
    std::int32_t default_body_textures[CUSTOMS_PARTS];  // 1: the default texture, 0: the player's own
    std::int32_t default_body_bumps[CUSTOMS_PARTS];
    std::int32_t default_joint_textures[CUSTOMS_JOINTS];  // 1: no texture of the player's own
    std::int32_t default_joint_bumps[CUSTOMS_JOINTS];
    std::int32_t default_trail_textures[CUSTOMS_TRAILS];
    std::int32_t default_ground_texture;
    std::int32_t icon_loaded;  // set when the textures are loaded, never written to a file
    std::int32_t extra_value_b;
    FlameSettings flames[CUSTOMS_FLAMES];
};

// The received record of player n, or null for any n but 0 and 1 (a line for another player is dropped).
CustomsRecord* customs_record(int n);
// Copies received record n over target: 0, or 1 for an n without a record (target untouched).
int copy_received_customs(int n, CustomsRecord& target);
// Zeroes both received records.
void clear_received_customs();

// The colour a player slot (0..3) takes when its customisation is reloaded: dark red, dark blue, green,
// purple; 0 for any other slot.
int customs_default_colour(int slot);
