/*
 * Defines the shared colours and derives darker shades.
 */
#include "gui/widgets/gui_colours.h"

#include <algorithm>

const gcn::Color gui_transparent(0, 0, 0, 0);
const gcn::Color gui_dark(0, 0, 0, 191);
const gcn::Color gui_light(255, 255, 255, 100);

gcn::Color darken_colour(const gcn::Color& c, int amount)
{
    // With amount 55, (255, 255, 255, 100) becomes (200, 200, 200, 100).
    return gcn::Color(std::max(0, c.r - amount), std::max(0, c.g - amount), std::max(0, c.b - amount), c.a);
}
