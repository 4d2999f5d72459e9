/*
 * Keeps a fixed ring of drop records, each paired by index with a physics body and geom of the
 * world. Emitting takes the slot at a shared cursor, overwrites the drop that was there and sets
 * its body going; later hits add to a running amount and count and leave a stain. Handles are
 * fetched again by index on emit, reset, enable and disable, so a record follows the bodies of the
 * current world. Colour is looked up by player when a drop is drawn, not fixed at spawn.
 */
#include "render/blood_drops.h"

#include <cmath>

#include "match/world/players.h"
#include "particles/palette.h"
#include "render/host.h"
#include "render/shader/stain_store.h"
#include "shell/base/program_options.h"

namespace {

BloodBody pool[blood_drop_count];
// The next slot to fill. It may stand at 256 after the last slot was used; the next emit wraps it.
int cursor = 0;
int hit_count = 0;
double blood_amount = 0.0;
float default_colour[3] = {0.0f, 0.0f, 0.0f};
bool default_colour_set = false;

float base_radius_of(int i) { return float(std::fabs(2.0 * std::sin(std::tan(double(i)))) * 0.01 + 0.005); }

void refresh_handles(BloodBody& d, int i)
{
    d.body = get_blood_body(i);
    d.geom = get_blood_geom(i);
}

// Body and geom are switched together, and either may be null.
void set_enabled(BloodBody& d, bool on)
{
    if (d.body)
        on ? dBodyEnable(d.body) : dBodyDisable(d.body);
    if (d.geom)
        on ? dGeomEnable(d.geom) : dGeomDisable(d.geom);
}

void colour_for(int id, float out[3])
{
    // With the shader options on, colours are clamped to 1.
    if (option_table[OPT_SHADERS].value)
        colour_rgb_clamped(id, out);
    else
        colour_rgb(id, out);
}

bool pool_ready = false;
void ensure_pool()
{
    if (!pool_ready)
        init_blood_pool();
}
}  // namespace


void init_blood_pool()
{
    pool_ready = true;
    // A colour given through set_default_blood_colour before the first use of the pool is kept;
    // the palette's colour is taken only when none was set.
    if (!default_colour_set) {
        colour_rgb(COLOUR_BLOOD, default_colour);
        default_colour_set = true;
    }
    for (int i = 0; i < blood_drop_count; ++i) {
        BloodBody& d = pool[i];
        refresh_handles(d, i);
        d.base_radius = d.radius = base_radius_of(i);
        d.life = 0;
        d.resting = 0;
        d.colour_id = 0;
        d.source = 0;
        d.player = 0;
        for (int k = 0; k < 3; ++k)
            d.rgb[k] = default_colour[k];
    }
    cursor = 0;
}

// Free slots are returned too, so callers must test life themselves.
BloodBody* get_blood_drop(int i)
{
    ensure_pool();
    return i >= 0 && i < blood_drop_count ? &pool[i] : nullptr;
}

void emit_blood_drop(int player, int source, const double position[3], const double direction[3], double speed,
                     double scale)
{
    ensure_pool();
    // Wrap before indexing so the 257th drop takes slot 0.
    if (cursor >= blood_drop_count || cursor < 0)
        cursor = 0;
    int slot = cursor;
    cursor = slot + 1;
    BloodBody& d = pool[slot];
    refresh_handles(d, slot);
    d.player = player;
    d.source = source;
    d.life = 50;
    d.resting = 0;
    d.colour_id = render_host()->blood_colour_of_player(player);
    colour_rgb(d.colour_id, d.rgb);
    // The slot's own size times the scale, held to a drawable range. Base 0.005 at scale 1 is
    // raised to 0.01, base 0.02 at scale 2 stays 0.04, and base 0.02 at scale 3 gives 0.06 and so
    // becomes 0.03.
    float r = float(d.base_radius * scale);
    if (r < 0.01f)
        r = 0.01f;
    if (r > 0.05f)
        r = 0.03f;  // oversized drops are drawn at 0.03, not at the cap
    d.radius = r;
    // Without a body the slot still counts as live and the cursor has moved on; there is just
    // nothing to launch.
    if (!d.body)
        return;
    // The slot's last drop may have come to rest or been reset, which switched its body and geom
    // off. Without this the new drop would hang where it is placed.
    set_enabled(d, true);
    double b = d.base_radius;
    dBodySetPosition(d.body, position[0] + b, position[1] + b, position[2] + b);
    // A reused body still carries the spin of the drop before it.
    dBodySetAngularVel(d.body, 0, 0, 0);
    dBodySetLinearVel(d.body, direction[0] * speed, direction[1] * speed, direction[2] * speed);
}

void emit_impact_blood_drop(int player, int source, double x, double y, double z, const double direction[3])
{
    ensure_pool();
    if (cursor >= blood_drop_count - 1 || cursor < 0)
        cursor = 0;
    int slot = cursor;
    BloodBody& d = pool[slot];
    refresh_handles(d, slot);
    d.life = 50;
    d.resting = 0;
    d.colour_id = render_host()->blood_colour_of_player(player);
    d.player = player;
    d.source = source;
    // Unlike emit_blood_drop, the body is put exactly at the given point and starts with no
    // velocity.
    if (d.body) {
        set_enabled(d, true);
        dBodySetPosition(d.body, x, y, z);
        dBodySetAngularVel(d.body, 0, 0, 0);
        dBodySetLinearVel(d.body, direction[0] * 0.0, direction[1] * 0.0, direction[2] * 0.0);
    }
    cursor = slot + 1;
}

void reset_blood_drops()
{
    ensure_pool();
    blood_amount = 0.0;
    for (int i = 0; i < blood_drop_count; ++i) {
        BloodBody& d = pool[i];
        refresh_handles(d, i);
        // Parks the bodies apart from each other, one unit further along y and z per slot: slot 0
        // at (0, 20, 2), slot 255 at (0, 275, 257).
        if (d.body)
            dBodySetPosition(d.body, 0.0, i + 20.0, i + 2.0);
        set_enabled(d, false);
        d.life = 0;
        d.resting = 0;
        d.colour_id = 0;
        d.source = 0;
    }
    cursor = 0;
}

// Leaves life, resting and the geoms alone, so enable_live_blood_bodies can tell afterwards which
// bodies to wake.
void disable_blood_bodies()
{
    ensure_pool();
    for (int i = 0; i < blood_drop_count; ++i) {
        refresh_handles(pool[i], i);
        if (pool[i].body)
            dBodyDisable(pool[i].body);
    }
}

void enable_live_blood_bodies()
{
    ensure_pool();
    for (int i = 0; i < blood_drop_count; ++i) {
        refresh_handles(pool[i], i);
        // Resting drops stay off: damp_blood_drops has switched them off for good, and waking them
        // would simulate them again.
        if (pool[i].life > 0 && !pool[i].resting && pool[i].body)
            dBodyEnable(pool[i].body);
    }
}

void blood_drop_hit(int slot, double impact)
{
    ensure_pool();
    if (slot < 0 || slot >= blood_drop_count)
        return;
    BloodBody& d = pool[slot];
    ++hit_count;
    // Grows with drop size and impact: radius 0.02 with impact 4 adds 8. It is counted before the
    // body check, so a drop without a body still adds to the totals.
    blood_amount += d.radius * impact * 100.0;
    float colour[3];
    blood_drop_colour(d, colour);
    // On the shader path with bloodstains on the drop paints a stain where it is (add_blood_splat checks).
    if (!d.body)
        return;
    const dReal* p = dBodyGetPosition(d.body);
    const dReal* v = dBodyGetLinearVel(d.body);
    const float position[3] = {float(p[0]), float(p[1]), float(p[2])};
    const float velocity[3] = {float(v[0]), float(v[1]), float(v[2])};
    add_blood_splat(position, velocity, d.radius, colour);
}

double get_blood_amount() { return blood_amount; }
int get_blood_hits() { return hit_count; }

// The amount restarts from the given value while the hit count goes back to zero.
void reset_blood_amount(double value)
{
    blood_amount = value;
    hit_count = 0;
}

// Takes effect on the next draw of drops whose player has colour id 0, since blood_drop_colour
// reads this array directly.
void set_default_blood_colour(const float rgb[3])
{
    for (int k = 0; k < 3; ++k)
        default_colour[k] = rgb[k];
    default_colour_set = true;
}

const float* get_default_blood_colour()
{
    ensure_pool();
    return default_colour;
}

void set_blood_colour_id_all(int id)
{
    ensure_pool();
    for (BloodBody& d : pool)
        d.colour_id = id;
}

int blood_spawn_cursor() { return cursor; }

void blood_drop_colour(BloodBody& drop, float out[3])
{
    // Asking the host on each call lets a change of the player's colour show on drops already in
    // flight. Id 0 means the default colour and leaves the slot's rgb as it was.
    int id = render_host()->blood_colour_of_player(drop.player);
    if (id != 0) {
        colour_for(id, drop.rgb);
        for (int k = 0; k < 3; ++k)
            out[k] = drop.rgb[k];
        return;
    }
    for (int k = 0; k < 3; ++k)
        out[k] = default_colour[k];
}

void blood_drop_draw_position(const BloodBody& drop, float out[3])
{
    out[0] = out[1] = out[2] = 0.0f;
    if (!drop.geom)
        return;
    const dReal* p = dGeomGetPosition(drop.geom);
    out[0] = float(p[0]);
    out[1] = float(p[1]);
    // The collision sphere has radius 0.1 whatever the drawn size. A geom resting at z 0.1 with a
    // drawn radius of 0.03 is moved down by 0.07 to z 0.03, so the small drop touches the floor.
    out[2] = float(p[2] - (0.1 - drop.radius));
}

void host_emit_blood(int player, int part, const double pos[3], const double dir[3], int k, double amount)
{
    emit_blood_drop(player, part, pos, dir, double(k), amount);
}

void host_impact_blood(int player, int part, const double pos[3], const double dir[3])
{
    emit_impact_blood_drop(player, part, pos[0], pos[1], pos[2], dir);
}

void host_blood_drop_hit(int blood_index, double speed_squared) { blood_drop_hit(blood_index, speed_squared); }
