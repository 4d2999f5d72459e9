/*
 * Walks a record's fields in groups and stops at the first value outside its allowed range, so
 * callers can compare the result with null or print it as the reason for a failure.
 */
#pragma once
// What every customisation record built by the parsers from a zeroed start must hold, whatever the text
// was; the tests and the fuzz target both check it. Returns the first broken field's name, or null.
#include <cstring>

#include "particles/customs_record.h"

inline const char* broken_customs_field(const CustomsRecord& r)
{
    // Colours run from 0 to 124; 125 is already out.
    auto colour = [](int id) { return id >= 0 && id < 125; };
    auto flag = [](int v) { return v == 0 || v == 1; };
    // icon_offset, win_reward and the two extra values are left out because they may hold any int,
    // negative ones included.
    const int singles[] = {r.blood_colour,     r.impact_colour, r.ghost_colour,    r.text_colour,
                           r.countdown_colour, r.emote_text_colour, r.marker_colour, r.bruise_colour,
                           r.timer_colour,     r.emblem_colour_a, r.emblem_colour_b};
    for (int c : singles)
        if (!colour(c)) return "a single colour field";
    for (int i = 0; i < CUSTOMS_PARTS; ++i) {
        if (!colour(r.force_colours[i]) || !colour(r.relax_colours[i]) || !colour(r.replay_colours[i])) return "joint colours";
        if (!colour(r.body_colours[i])) return "body_colours";
        if (!colour(r.gradient_primary[i]) || !colour(r.gradient_secondary[i])) return "gradients";
        if (!flag(r.default_body_textures[i]) || !flag(r.default_body_bumps[i])) return "body flags";
    }
    for (int i = 0; i < CUSTOMS_JOINTS; ++i)
        if (!flag(r.default_joint_textures[i]) || !flag(r.default_joint_bumps[i])) return "joint flags";
    for (int i = 0; i < CUSTOMS_TRAILS; ++i) {
        if (!colour(r.trail_colours[i])) return "trail_colours";
        if (!flag(r.default_trail_textures[i])) return "trail flags";
    }
    if (!flag(r.default_ground_texture)) return "default_ground_texture";
    // strnlen stops at the buffer's end, so a text without a terminator is reported instead of
    // read past.
    if (strnlen(r.text, sizeof r.text) > CUSTOMS_TEXT_KEPT) return "text";
    if (strnlen(r.belt_text, sizeof r.belt_text) > CUSTOMS_TEXT_KEPT) return "belt_text";
    // Comes after the length checks because strpbrk needs a terminator to stop at.
    for (const char* text : {r.text, r.belt_text})
        if (std::strpbrk(text, "\r\n") != nullptr) return "a line break in a text";
    // A length equal to the whole buffer means that no terminator was found.
    for (const auto& name : r.decal_names)
        if (strnlen(name, sizeof name) >= sizeof name) return "decal_names";
    if (r.active != 0 && r.active != 1) return "active";
    return nullptr;
}
