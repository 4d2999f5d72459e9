/*
 * Walks the pool once a frame inside one billboard and spot batch, colours each drop that has life
 * and a geom, and hands it either to the fluid renderer with its velocity or to the spot batch.
 */
#include "render/blood_drops.h"

#include "render/draw_colour.h"
#include "render/shader/fluid_blood.h"
#include "render/shapes.h"
#include "shell/base/program_options.h"

void draw_blood_drops()
{
    begin_billboards();
    begin_spots();
    for (int i = 0; i < blood_drop_count; ++i) {
        BloodBody* d = get_blood_drop(i);
        if (!d || d->life == 0 || !d->geom)
            continue;
        float rgb[3], pos[3];
        blood_drop_colour(*d, rgb);
        set_draw_colour(rgb[0], rgb[1], rgb[2], 1.0f);
        blood_drop_draw_position(*d, pos);
        // The fluid path needs a velocity, so a drop without a body is drawn as a spot even with
        // the option on.
        if (shader_path_active && option_table[OPT_FLUID].value != 0 && d->body) {
            const dReal* v = dBodyGetLinearVel(d->body);
            const float velocity[3] = {float(v[0]), float(v[1]), float(v[2])};
            add_fluid_particle(pos, velocity, d->radius);
        } else {
            draw_spot(pos, d->radius);
        }
    }
    end_spots();
}
