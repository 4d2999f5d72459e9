/*
 * Draws the fighters and environment objects of a frame, choosing the passes from the replay mode,
 * the game type and the number of bouts. draw_fighters runs the lit pass and, for a live server
 * match, the shadows too; otherwise draw_fighter_shadows supplies them. The lit pass also changes
 * state: it fades the bruise tints stored in each player's looks and raises the height and speed
 * maxima, so drawing it twice in a frame fades the bruises twice.
 */
#include "render/fighter_draw.h"

#include <ode/ode.h>

#include "match/turn/bout_list.h"
#include "match/world/env_objects.h"
#include "match/world/joint_states.h"
#include "match/world/players.h"
#include "particles/palette.h"
#include "render/camera.h"
#include "render/draw_colour.h"
#include "render/fighter_draw_looks.h"
#include "render/shapes.h"
#include "render/shapes_geom.h"
#include "render/texture.h"
#include "shell/base/program_options.h"

// Heights are the z coordinate of a body's position. Speeds are kept squared, which is enough for
// comparing, so a reader needs the square root for a real speed. The altimeter and speed values
// restart at 0 in each draw_fighters call, while the best values last until reset_best_maxima.
double altimeter_height = 0.0;
int altimeter_body = 0, altimeter_player = 0;
double best_height = 0.0;
int best_height_body = 0, best_height_player = 0;
double speed_sq = 0.0;
int speed_body = 0, speed_player = 0;
double best_speed_sq = 0.0;
int best_speed_body = 0, best_speed_player = 0;

namespace {
const double zero3[3] = {0.0, 0.0, 0.0};

// False for a null world, so bruises do not fade without one.
bool world_running(const WorldState* w) { return w && !w->game_paused && !w->ghost_mode; }

int owner_index(const PlayerRecord* p)
{
    // Ghost copies sit in the slots after the real fighters, so subtracting the player count gives
    // the owner: with 2 players, ghost index 3 belongs to fighter 1. Without a world, 2 players
    // are assumed.
    if (!p->is_ghost_copy)
        return p->index;
    const WorldState* w = get_world();
    int n = w ? w->num_players : 2;
    return p->index >= n ? p->index - n : p->index;
}

// Camera modes 1 and 2 look out of the first or second fighter's head, which is then left out.
bool head_view_hides(const PlayerRecord* p, int index)
{
    return !p->is_ghost_copy && ((camera_mode() == 1 && index == 0) || (camera_mode() == 2 && index == 1));
}

// Index 0 follows OPT_ZELK; every other index shares OPT_UKE.
bool option_for_index(int index) { return option_table[index == 0 ? OPT_ZELK : OPT_UKE].value != 0; }

void set_colour(const float c[3], float alpha) { set_draw_colour(c[0], c[1], c[2], alpha); }

Texture* loaded_or_null(Texture* t) { return texture_loaded(t) ? t : nullptr; }

// Gives 0 for a null geom or one that is not a sphere, even after unwrapping a transform.
double sphere_radius_of(dGeomID g)
{
    if (!g)
        return 0.0;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // Joint spheres sit inside transform geoms; the engine marks the accessor deprecated but keeps it.
    if (dGeomGetClass(g) == dGeomTransformClass)
        g = dGeomTransformGetGeom(g);
#pragma GCC diagnostic pop
    return g && dGeomGetClass(g) == dSphereClass ? dGeomSphereGetRadius(g) : 0.0;
}

// ODE stores a rotation as three rows of four values, the fourth being padding, hence 12 entries.
// A null body gives the identity.
void rotation_d(dBodyID body, double out[12])
{
    static const double identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    const dReal* r = body ? dBodyGetRotation(body) : nullptr;
    for (int i = 0; i < 12; ++i)
        out[i] = r ? r[i] : identity[i];
}

// Keeps the larger value and which body of which player reached it.
void raise_maximum(double value, int body, int player, double& best, int& best_body, int& best_player)
{
    // On a tie the first holder stays. As the maxima start at 0, a body at or below height 0 is
    // not recorded.
    if (value > best) {
        best = value;
        best_body = body;
        best_player = player;
    }
}

// A joint's own texture and bump map, each null unless loaded.
void joint_textures(PlayerTextures* tex, int j, Texture*& texture, Texture*& bump)
{
    texture = tex ? loaded_or_null(tex->joint[j]) : nullptr;
    bump = tex ? loaded_or_null(tex->joint_bump[j]) : nullptr;
}

// The joint's geom textured when it has either map, else drawn as `type`.
void draw_joint_geom(const PlayerRecord* p, int j, int type, Texture* texture, Texture* bump)
{
    // A bump map alone is enough to need the textured shape.
    if (texture || bump)
        draw_geom(p->joint_geom[j], SHAPE_TEXTURED, texture, bump);
    else
        draw_geom(p->joint_geom[j], type, nullptr, nullptr);
}

void brighten(float c[3], bool textured)
{
    // Untextured colours move towards white: 0.5 becomes 0.85. Textured ones go well above 1: 0.5
    // becomes 0.05 + 1.8 = 1.85.
    for (int k = 0; k < 3; ++k)
        c[k] = textured ? 0.1f * c[k] + 0.9f * 2.0f : 0.3f * c[k] + 0.7f;
}

// Dismembered joints show the blood colour, fractured ones colour 25; returns true when drawn so.
bool draw_broken_joint(const PlayerRecord* p, int j, int type, float alpha, PlayerTextures* tex)
{
    int broken = p->joint_state_rec[j].broken;
    if (broken != 1 && broken != 2)
        return false;
    // A blood colour of 0 means none was chosen, so red is used.
    const int blood = p->customs.blood_colour ? p->customs.blood_colour : int(COLOUR_RED);
    set_draw_colour_id_alpha(broken == 1 ? blood : 25, alpha);
    Texture *t, *b;
    joint_textures(tex, j, t, b);
    draw_joint_geom(p, j, type, t, b);
    return true;
}
}  // namespace

void reset_best_maxima()
{
    // Only the best values are cleared here; draw_fighters resets the per-frame ones itself.
    best_height = 0.0;
    best_speed_sq = 0.0;
    best_height_body = best_height_player = best_speed_body = best_speed_player = 0;
}

bool fighter_body_shown(int player, int body)
{
    const PlayerRecord* p = get_player(player);
    if (!p)
        return false;
    int index = owner_index(p);
    // The bodies of the first fighter's ghost copy pass even when that fighter's option is off;
    // the joints have no such exception.
    if (!option_for_index(index) && !(index == 0 && p->is_ghost_copy))
        return false;
    // Body 0 is the head, the part that would block a view from inside it.
    if (body == 0 && head_view_hides(p, index))
        return false;
    return true;
}

bool fighter_joint_shown(int player, int joint)
{
    const PlayerRecord* p = get_player(player);
    if (!p)
        return false;
    int index = owner_index(p);
    if (!option_for_index(index))
        return false;
    if (joint == 0 && head_view_hides(p, index))
        return false;
    return true;
}

void draw_fighter_bodies(WorldState* world, int player, int type, float alpha)
{
    PlayerRecord* p = get_player(player);
    FighterLooks* l = get_fighter_looks(player);
    if (!p || !l)
        return;
    PlayerTextures* tex = get_player_textures(player);
    for (int b = 0; b < NUM_BODIES; ++b) {
        if (!p->body_geom[b] || !fighter_body_shown(player, b))
            continue;
        float c[3];
        body_colour(world, player, b, c);
        // A reference into the player's looks, so the fade below carries over to the next frame.
        float& m = l->bruise_body[b];
        if (m > 0.001f && option_table[OPT_BRUISE].value) {
            float t[3];
            colour_rgb_or(p->customs.bruise_colour, COLOUR_RED, t);
            float out[3];
            colour_lerp(t, c, m, out);
            set_colour(out, alpha);
            // The tint fades in the lit pass only, so once per drawn frame (the shadow pass draws too).
            if (type == SHAPE_PLAIN && world_running(world))
                m *= 0.99f;
        } else {
            set_colour(c, alpha);
        }
        int drawn_type = type;
        Texture* texture = nullptr;
        Texture* bump = nullptr;
        if (type == SHAPE_PLAIN) {
            // Measured in the lit pass only. A body hidden by the options or the head view was
            // skipped above and does not count towards the maxima.
            if (p->body[b]) {
                const dReal* pos = dBodyGetPosition(p->body[b]);
                const dReal* v = dBodyGetLinearVel(p->body[b]);
                double s = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
                raise_maximum(pos[2], b, player, altimeter_height, altimeter_body, altimeter_player);
                raise_maximum(pos[2], b, player, best_height, best_height_body, best_height_player);
                raise_maximum(s, b, player, speed_sq, speed_body, speed_player);
                raise_maximum(s, b, player, best_speed_sq, best_speed_body, best_speed_player);
            }
            if (tex) {
                texture = tex->body[b];
                if (b == 0 && option_table[OPT_ANIMATEDHEAD].value && texture_loaded(tex->head_frames[0])) {
                    // The picture changes every 10 match frames and repeats after 8: frame 57
                    // gives picture 5, frame 85 gives 8 % 8 = 0.
                    int f = world ? int(world->match_frame * 0.1) % 8 : 0;
                    // Steps back to the nearest earlier loaded picture. This ends on a usable one
                    // because picture 0 was checked before entering.
                    while (f > 0 && !texture_loaded(tex->head_frames[f]))
                        --f;
                    texture = tex->head_frames[f];
                }
                bump = loaded_or_null(tex->body_bump[b]);
            }
            // An unloaded texture is dropped, but a loaded bump map still selects the textured
            // shape. In other passes both maps stay null and the caller's type is kept.
            if (texture_loaded(texture)) {
                drawn_type = SHAPE_TEXTURED;
            } else {
                texture = nullptr;
                drawn_type = bump ? SHAPE_TEXTURED : SHAPE_PLAIN;
            }
        }
        draw_geom(p->body_geom[b], drawn_type, texture, bump);
    }
}

// Draws each joint by its current state, which needs a live hinge; broken joints are handled first
// because they are drawn without one. The type argument reaches only those broken joints. index is
// compared with the client's selected player to highlight the selected joint.
void draw_fighter_joints(WorldState* world, int player, int index, int type, float alpha)
{
    PlayerRecord* p = get_player(player);
    FighterLooks* l = get_fighter_looks(player);
    const ClientState* client = get_client_state();
    if (!p || !l)
        return;
    PlayerTextures* tex = get_player_textures(player);
    for (int j = 0; j < NUM_JOINTS; ++j) {
        if (!p->joint_geom[j] || !fighter_joint_shown(player, j))
            continue;
        if (draw_broken_joint(p, j, type, alpha, tex))
            continue;
        dJointID hinge = p->hinge[j];
        if (!hinge)
            continue;
        // The state drawn depends on the hinge motor's present velocity and maximum force as well
        // as on the stored joint state.
        int s = drawn_joint_state(get_joint_state(player, j), dJointGetHingeParam(hinge, dParamVel),
                                  dJointGetHingeParam(hinge, dParamFMax));
        double r = sphere_radius_of(p->joint_geom[j]);
        if (s == 4)
            r *= 0.9;
        float a[3], bcol[3];
        joint_state_colours(player, j, a, bcol);
        Texture *texture, *bump;
        joint_textures(tex, j, texture, bump);
        // Highlighting comes before the bruise blend, so a bruise tints the brightened colours
        // too.
        if (client && client->selected_player == index && client->selected_joint == j) {
            brighten(a, texture != nullptr);
            brighten(bcol, texture != nullptr);
        }
        float& m = l->bruise_joint[j];
        if (option_table[OPT_BRUISE].value && m > 0.001f) {
            blend_towards_colour(p->customs.bruise_colour, a, m);
            blend_towards_colour(p->customs.bruise_colour, bcol, m);
            if (world_running(world))
                m *= 0.95f;
        }
        dVector3 anchor;
        dJointGetHingeAnchor(hinge, anchor);
        double pos[3] = {anchor[0], anchor[1], anchor[2]};
        double rot[12];
        int body = joint_to_body(j);
        // The drawn joint turns with its body; with no body it gets the identity rotation.
        rotation_d(body >= 0 ? p->body[body] : nullptr, rot);
        int textured_type = texture || bump ? SHAPE_TEXTURED : SHAPE_PLAIN;
        // States 1 and 2 are drawn as two pieces facing opposite ways along the joint axis: a disc
        // of full radius in the first colour and a half at 0.8 of it in the second. State 2
        // negates the axis, which swaps the sides. Without a joint definition the z axis is used.
        if (s == 1 || s == 2) {
            const JointDef* def = player_joint_def(player, j);
            double ax[3] = {def ? def->axis[0] : 0.0, def ? def->axis[1] : 0.0, def ? def->axis[2] : 1.0};
            if (s == 2)
                for (double& v : ax)
                    v = -v;
            set_colour(a, alpha);
            draw_joint_d(pos, rot, r, ax[0], ax[1], ax[2], SHAPE_JOINT_DISC, texture, bump);
            set_colour(bcol, alpha);
            draw_joint_d(pos, rot, 0.8 * r, -ax[0], -ax[1], -ax[2], SHAPE_JOINT_HALF, texture, bump);
        } else {
            // The remaining states are one sphere, in the first colour for state 3 and in the
            // second otherwise.
            set_colour(s == 3 ? a : bcol, alpha);
            draw_body_sphere_d(pos, zero3, zero3, rot, r, textured_type, texture, bump);
        }
    }
}

// Draws joints without reading hinges or joint states, so it suits replays and fighters whose
// joint states are not to be displayed. Colours come from the customisation's replay colours, one
// per joint.
void draw_fighter_joints_replay(WorldState* world, int player, int type, float alpha)
{
    PlayerRecord* p = get_player(player);
    FighterLooks* l = get_fighter_looks(player);
    if (!p || !l)
        return;
    PlayerTextures* tex = get_player_textures(player);
    for (int j = 0; j < NUM_JOINTS; ++j) {
        if (!p->joint_geom[j] || !fighter_joint_shown(player, j))
            continue;
        if (draw_broken_joint(p, j, type, alpha, tex))
            continue;
        Texture *texture, *bump;
        joint_textures(tex, j, texture, bump);
        float c[3] = {1.0f, 1.0f, 1.0f};
        // Textured joints start from white so that the replay colour does not tint the texture.
        if (!texture)
            colour_rgb_or(p->customs.replay_colours[j], COLOUR_WHITE, c);
        float& m = l->bruise_joint[j];
        if (option_table[OPT_BRUISE].value && m > 0.001f)
            blend_towards_colour(p->customs.bruise_colour, c, m);
        set_colour(c, alpha);
        draw_joint_geom(p, j, type, texture, bump);
        // Unlike the live joints, the fade here depends only on the pause flag.
        if (world && !world->game_paused)
            m *= 0.95f;
    }
}

void draw_fighter_joints_plain(int player, int colour, int type, float alpha)
{
    PlayerRecord* p = get_player(player);
    FighterLooks* l = get_fighter_looks(player);
    if (!p || !l)
        return;
    // One colour serves all joints, so it is set once before the loop. A ghost colour set in the
    // customisation takes precedence over the colour passed in.
    set_draw_colour_id_alpha(p->customs.ghost_colour != 0 ? p->customs.ghost_colour : colour, alpha);
    for (int j = 0; j < NUM_JOINTS; ++j) {
        if (!p->joint_geom[j])
            continue;
        // Ghost copies skip the visibility test, so options and head views do not hide their
        // joints here.
        if (!p->is_ghost_copy && !fighter_joint_shown(player, j))
            continue;
        draw_geom(p->joint_geom[j], type, nullptr, nullptr);
    }
}

void draw_env_objects(int type, bool shown_only)
{
    for (int i = 0; i < MAX_ENV_OBJECTS; ++i) {
        EnvObject* o = get_env_object(i);
        if (!o || !o->geom)
            continue;
        if (shown_only && !o->visible)
            continue;
        // Only the plain pass uses the object's own colour and alpha; other types are drawn in
        // whatever draw colour is current.
        if (type == SHAPE_PLAIN)
            set_draw_colour(o->colour[0], o->colour[1], o->colour[2], o->colour[3]);
        draw_geom(o->geom, type, nullptr, nullptr);
    }
}

void draw_fighter_shadows(WorldState* world)
{
    set_draw_colour_id(text_colour_ids[0]);
    const ClientState* client = get_client_state();
    if (!world || !client)
        return;
    if (client->replay_mode == 0 && client->game_type == 1)
        return;  // a live server match draws its shadows with the fighters
    int n = world->num_players;
    for (int i = 0; i < n; ++i)
        draw_fighter_bodies(world, i, SHAPE_SHADOW, 1.0f);
    for (int i = 0; i < n; ++i)
        draw_fighter_joints_plain(i, COLOUR_BLACK, SHAPE_SHADOW, 1.0f);
    draw_env_objects(SHAPE_SHADOW, true);
}

void draw_fighters(WorldState* world)
{
    // Reset before the early return, so a frame without a world or client reports 0 instead of the
    // previous frame's values.
    altimeter_height = 0.0;
    speed_sq = 0.0;
    set_draw_colour_id(text_colour_ids[0]);
    const ClientState* client = get_client_state();
    if (!world || !client)
        return;
    const int n = world->num_players, b = client->num_bouts;
    auto lit = [&](int i, float alpha) {
        draw_fighter_bodies(world, i, SHAPE_PLAIN, alpha);
        draw_fighter_joints(world, i, i, SHAPE_PLAIN, alpha);
    };
    auto shadow = [&](int i) {
        draw_fighter_bodies(world, i, SHAPE_SHADOW, 1.0f);
        draw_fighter_joints_plain(i, COLOUR_BLACK, SHAPE_SHADOW, 1.0f);
    };
    // A replay takes precedence over the game type. Shadows are not drawn in this branch or the
    // next, as draw_fighter_shadows covers both.
    if (client->replay_mode != 0) {
        for (int i = 0; i < n; ++i) {
            draw_fighter_bodies(world, i, SHAPE_PLAIN, 1.0f);
            draw_fighter_joints_replay(world, i, SHAPE_PLAIN, 1.0f);
        }
        draw_env_objects(SHAPE_PLAIN, true);
    } else if (client->game_type == 0) {
        for (int i = 0; i < n; ++i)
            lit(i, 1.0f);
        draw_env_objects(SHAPE_PLAIN, true);
    } else if (client->game_type == 1) {
        // Before any bout exists, all fighters are drawn faintly and cast no shadow.
        if (b == 0) {
            draw_env_objects(SHAPE_SHADOW, true);
            draw_env_objects(SHAPE_PLAIN, true);
            for (int i = 0; i < n; ++i)
                lit(i, 0.15f);
        } else if (b < n) {
            // Shadows go down before the objects and fighters. With 4 fighters and 2 bouts,
            // fighters 0 and 1 get shadows and full alpha, while 2 and 3 are drawn at 0.15 without
            // shadows. Passing false also draws objects not marked visible.
            draw_env_objects(SHAPE_SHADOW, false);
            for (int i = 0; i < b; ++i)
                shadow(i);
            draw_env_objects(SHAPE_PLAIN, false);
            for (int i = 0; i < n; ++i)
                lit(i, i < b ? 1.0f : 0.15f);
        } else {
            int m = find_my_bout_index();
            draw_env_objects(SHAPE_SHADOW, false);
            for (int i = 0; i < n; ++i)
                shadow(i);
            draw_env_objects(SHAPE_PLAIN, false);
            for (int i = 0; i < n; ++i) {
                // With an index of -1 every fighter shows its joint states. Otherwise only the
                // fighter at that index does, and the others get replay colours, which do not
                // reveal their states.
                if (m == -1 || i == m) {
                    lit(i, 1.0f);
                } else {
                    draw_fighter_bodies(world, i, SHAPE_PLAIN, 1.0f);
                    draw_fighter_joints_replay(world, i, SHAPE_PLAIN, 1.0f);
                }
            }
        }
    }
}
