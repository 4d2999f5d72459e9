// Shouts: texts floating in the scene for five seconds.
#include "match/world/players.h"
#include "particles/palette.h"
#include "render/draw_colour.h"
#include "render/host.h"
#include "render/markers.h"
#include "render/text.h"
#include "shell/base/program_options.h"

// Goes through four shout slots and draws those the host fills completely, all in the one colour
// set before the loop.
void draw_shouts()
{
    const ClientState* client = get_client_state();
    if (!option_table[OPT_SHOUT].value || !client)
        return;
    set_draw_colour_id_alpha(COLOUR_BLACK, 0.8f);
    for (int i = 0; i < 4; ++i) {
        // Zeroed for each slot, so a field the host leaves unset fails the tests below.
        ShoutView s = {};
        if (!render_host()->shout(i, &s) || s.time <= 0 || !s.pos || !s.dir || !s.text)
            continue;
        // A shout stamped 2000 is last drawn at tick 6999.
        if (client->frame_tick - s.time >= 5000)
            continue;
        draw_string_3d(FONT_MEDIUM, s.pos[0], s.pos[1], s.pos[2], s.dir[0], s.dir[1], s.dir[2], 1.0f, s.text);
    }
}
