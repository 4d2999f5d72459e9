#pragma once
// The three colours every window shares.
#include <guichan/color.hpp>

extern const gcn::Color gui_transparent;  // (0, 0, 0, 0): foreground of the scroll areas
extern const gcn::Color gui_dark;         // (0, 0, 0, 191): base of text fields, lists and scroll areas
extern const gcn::Color gui_light;        // (255, 255, 255, 100): chat input and scroll-area background

// c with every channel lowered by amount (at least 0), its alpha kept. gcn::Color's own minus sets
// the alpha to 255, which would make the translucent base colours opaque.
gcn::Color darken_colour(const gcn::Color& c, int amount);
