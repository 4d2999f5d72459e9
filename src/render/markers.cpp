/*
 * Draws rings, outlines, a ground quad, a line cross and camera dots into the 3D scene from the
 * current match and camera state. The draw functions do not call one another; only
 * draw_impact_rings uses a helper, impact_ring_shape, for its radii and alpha. The draw colour is
 * shared state, so it is set ahead of the shapes that use it. draw_impact_rings also changes match
 * state: it lowers the lifetime of each impact ring it shows, so how often it is called sets how
 * fast the rings grow and fade.
 */
#include "render/markers.h"

#include <GL/glew.h>

#include "match/world/impact_markers.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "particles/palette.h"
#include "render/camera.h"
#include "render/draw_colour.h"
#include "render/fighter_draw_looks.h"
#include "render/shapes.h"
#include "render/texture.h"
#include "shell/base/program_options.h"


void draw_dojo_ring(const MatchRules* rules)
{
    if (!rules)
        return;
    set_draw_colour_id_alpha(text_colour_ids[0], 1.0f);
    if (rules->dojotype == 0) {
        // The size setting is in hundredths of a scene unit: a dojosize of 400 gives 4.0. A
        // dojotype other than 0 or 1 draws no outline.
        draw_square_outline(1.0f, -0.1f, 0.01f, 45.0f, 1.0f, rules->dojosize * 0.01f);
    } else if (rules->dojotype == 1) {
        float r = rules->dojosize * 0.01f;
        const float centre[3] = {1.0f, -0.1f, 0.01f};
        // The band lies inside the radius: a dojosize of 400 gives a ring from 3.9 to 4.0.
        draw_ring_3d(centre, r - 0.1f, r, 32, 2, 180.0f, -360.0f, 0);
    }
}

void impact_ring_shape(int countdown, float* inner, float* outer, float* alpha)
{
    // At 100 the ring is a point with alpha 1. At 50 it spans 15 to 20 with alpha 0.125, so the
    // cube makes it fade much faster than it grows.
    float k = countdown * 0.01f;
    *inner = (100 - countdown) * 0.3f;
    *outer = (100 - countdown) * 0.4f;
    *alpha = k * k * k;
}

void draw_impact_rings(WorldState* world)
{
    const MatchRules* rules = get_match_rules();
    if (!world || !rules)
        return;
    // The lifetime counts down once per drawn frame from 99 or 100.
    for (int i = 0; i < world->num_players && i < 2; ++i) {
        const PlayerRecord* p = get_player(i);
        if (!p)
            continue;
        ImpactMarker& m = impact_markers[i];
        PlayerTextures* tex = get_player_textures(i);
        Texture* r = tex && texture_loaded(tex->dq) ? tex->dq : nullptr;
        const float centre[3] = {float(m.position[0]), float(m.position[1]), 0.01f};
        const int T = rules->dqtimeout, d = p->dq_frames;
        // The disqualification ring shows only while its count was updated in this very match
        // frame. The test of T also keeps the division below from dividing by zero. The continue
        // at the end of this branch holds back the impact ring, whose lifetime then stays where it
        // is.
        if (T != 0 && d != 0 && p->dq_last_frame == world->match_frame) {
            // Without a texture the ring grows more solid as the count nears the timeout: 50 of
            // 200 frames gives alpha 0.25, and the cap holds it at 1 once the count passes the
            // timeout.
            float a = float(d) / float(T);
            if (r)
                set_draw_colour_id_alpha(COLOUR_WHITE, 1.0f);
            else
                set_draw_colour_id_alpha(m.colour, a < 1.0f ? a : 1.0f);
            draw_ring(centre, 0.3f, 0.4f, 0, r);
            continue;
        }
        // A reference, so the decrement below is written back to the marker.
        int& c = m.lifetime;
        // A marker still at 100 starts only in the match frame that made it. Once it has dropped
        // to 99 the frame no longer matters and it runs down to 0.
        if (c > 0 && (c != 100 || m.frame == world->match_frame)) {
            float inner, outer, alpha;
            impact_ring_shape(c, &inner, &outer, &alpha);
            set_draw_colour_id_alpha(r ? COLOUR_WHITE : m.colour, alpha);
            draw_ring(centre, inner, outer, 0, r);
            --c;
        }
    }
}

void draw_floor_texture()
{
    PlayerTextures* t0 = get_player_textures(0);
    PlayerTextures* t1 = get_player_textures(1);
    // Player 0's ground texture wins; player 1's is used only when player 0 has none loaded.
    Texture* ground = t0 && texture_loaded(t0->ground) ? t0->ground : (t1 && texture_loaded(t1->ground) ? t1->ground : nullptr);
    if (!ground)
        return;
    set_draw_colour_id(COLOUR_WHITE);
    ground->draw_quad_3d(2.0f, 0.0f, 0.01f, 1.0f, true);
}

void draw_target_cross()
{
    const float* t = camera_get_target();
    set_draw_colour_id(4);
    double at[3] = {t[0], t[1], t[2]};
    draw_marker_sphere_d(at, 0.05);
    // GL_LINES joins the vertices in pairs: one line from the target along z to height 0.3, then
    // one along x and one along y, each reaching 0.8 to both sides.
    glBegin(GL_LINES);
    glVertex3f(t[0], t[1], t[2]);
    glVertex3f(t[0], t[1], 0.3f);
    glVertex3f(t[0] - 0.8f, t[1], t[2]);
    glVertex3f(t[0] + 0.8f, t[1], t[2]);
    glVertex3f(t[0], t[1] - 0.8f, t[2]);
    glVertex3f(t[0], t[1] + 0.8f, t[2]);
    glEnd();
}

void draw_keyframe_markers(WorldState* world)
{
    if (!option_table[OPT_KEYFRAMES].value)
        return;
    begin_billboards();
    begin_spots();
    set_draw_colour_id(5);
    // Bounded by the table and by the used slots: a replay can fill all 256 with non-zero frames.
    for (int i = 0; i < camera_keyframe_count && camera_keyframes[i].used; ++i) {
        // Frame 0 is a real keyframe only in slot 0; in a later slot it marks the end of the list.
        if (i > 0 && camera_keyframes[i].frame == 0)
            break;
        const float* e = camera_keyframes[i].eye;
        draw_billboard(e[0], e[1], e[2], 0.1f);
    }
    // Without a world this is -1, which equals no path index, so no dot is enlarged.
    const int now = world ? world->match_frame : -1;
    for (int f = 0; f < camera_path_length; f += 2) {
        if (!camera_path[f].set)
            continue;
        const float* e = camera_path[f].eye;
        if (f == now) {
            set_draw_colour_id(COLOUR_BLACK);
            draw_billboard(e[0], e[1], e[2], 0.2f);
        } else {
            set_draw_colour_id(3);
            draw_billboard(e[0], e[1], e[2], 0.05f);
        }
    }
    end_spots();
}
