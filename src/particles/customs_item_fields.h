#pragma once
// The 18 integers of the ITEM line in line order, shared by its parser and its writer.
#include <array>

template <class Record>  // CustomsRecord or const CustomsRecord
auto item_fields(Record& r)
{
    return std::array{&r.blood_colour,     &r.force_colours[0],  &r.relax_colours[0], &r.replay_colours[0],
                      &r.impact_colour,    &r.ghost_colour,      &r.icon_offset,      &r.timer_colour,
                      &r.emblem_colour_a,  &r.emblem_colour_b,   &r.win_reward,       &r.text_colour,
                      &r.countdown_colour, &r.emote_text_colour, &r.marker_colour,    &r.bruise_colour,
                      &r.extra_value_a,    &r.extra_value_b};
}

// Which of them are colour ids (the rest are the icon offset, the reward and two kept integers).
inline constexpr bool item_field_is_colour[] = {true, true, true,  true, true, true, false, true,  true,
                                                true, false, true, true, true, true, true, false, false};
static_assert(sizeof item_field_is_colour == 18, "one mark per ITEM integer");
