// Avatar portraits of server matches: heads and emblems in 32-pixel viewports, icons and labels.
#include <GL/glew.h>
#include <GL/glu.h>

#include <SDL/SDL.h>

#include <cmath>

#include "match/world/players.h"
#include "render/camera.h"
#include "render/draw_colour.h"
#include "render/fighter_draw_looks.h"
#include "render/graphics_setup.h"
#include "render/hud.h"
#include "render/shapes.h"
#include "render/text.h"
#include "render/texture.h"
#include "shell/base/program_options.h"

// Non-zero hides the heads. The emblem, icon and label code reads it too, to close the gap a head
// would take.
int avatar_off = 0;

namespace {
int width() { return option_table[OPT_WIDTH].value; }
int height() { return option_table[OPT_HEIGHT].value; }
const double zero3[3] = {0.0, 0.0, 0.0};

int players_shown()
{
    const WorldState* w = get_world();
    // Without a world the count is 0, so the loops over players do nothing.
    return w ? w->num_players : 0;
}

// A rotation (3 x 4, row-major) from Euler angles about x, then y, then z.
void euler_rotation(double ax, double ay, double az, double r[12])
{
    double cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay), cz = std::cos(az),
           sz = std::sin(az);
    double m[9] = {cy * cz, -cy * sz, sy, sx * sy * cz + cx * sz, -sx * sy * sz + cx * cz, -sx * cy,
                   -cx * sy * cz + sx * sz, cx * sy * sz + sx * cz, cx * cy};
    // The 3 x 3 result is spread over rows of four with a zero last column, the layout ODE uses
    // for rotations. Three zero angles give the identity.
    for (int row = 0; row < 3; ++row) {
        for (int c = 0; c < 3; ++c)
            r[row * 4 + c] = m[row * 3 + c];
        r[row * 4 + 3] = 0.0;
    }
}
}  // namespace

void begin_avatar_projection()
{
    // Expects modelview mode, since end_avatar_projection() pops from that stack. The projection
    // is not saved but replaced, so each begin needs its end.
    glPushMatrix();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(50.0, 1.0, 0.1, 1000.0);
    glMatrixMode(GL_MODELVIEW);
}

void end_avatar_projection()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    int h = height();
    // Rebuilds the scene's projection from field_of_view. The cast keeps the ratio fractional, 800
    // by 600 giving 1.333, and a height of 0 falls back to 1.
    gluPerspective(field_of_view, h > 0 ? double(width()) / h : 1.0, 0.1, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glViewport(0, 0, width(), height());
}

void set_avatar_view(const int position[2], const int size[2], const float target[3])
{
    // Replaces the whole modelview matrix, so transforms set before this call are lost. The eye
    // stands 3 units from the target along negative y, with z up.
    glLoadIdentity();
    gluLookAt(target[0], target[1] - 3.0, target[2], target[0], target[1], target[2], 0.0, 0.0, 1.0);
    // OpenGL counts from the bottom, so position[1] is the distance from the window's top to the
    // portrait's lower edge: 142 with size 32 covers 110 to 142.
    glViewport(position[0], height() - position[1], size[0], size[1]);
    // The viewport does not limit glClear, so without a scissor test the whole window's depth and
    // stencil go. Anything relying on the scene's depth must be drawn before the portraits.
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void draw_avatar_heads()
{
    if (avatar_off)
        return;
    const int n = players_shown();
    const double t = SDL_GetTicks();
    for (int i = 0; i < n && i < 2; ++i) {
        const CustomsRecord* l = &fighter_customs(i);
        if (!l->icon_offset)
            continue;
        // Player 0 is at the right edge and player 1 at the left. With more than two players the
        // heads move up to the window's top.
        int pos[2] = {i == 0 ? width() - 32 : 0, n <= 2 ? 142 : 32};
        int size[2] = {32, 32};
        const float centre[3] = {0.0f, 0.0f, 0.0f};
        set_avatar_view(pos, size, centre);
        // The backdrop quad is drawn before the head, and its own matrix push keeps the scaling
        // and rotation off the head.
        if (Texture* shadow = static_textures[TEX_AV_SHADOW].texture; texture_loaded(shadow)) {
            glPushMatrix();
            glTranslatef(0.0f, 0.0f, -0.25f);
            glScalef(1.4f, 1.0f, 1.4f);
            glRotatef(270.0f, 1.0f, 0.0f, 0.0f);
            shadow->draw_quad_3d(0.0f, 0.0f, 0.0f, 1.0f, false);
            glPopMatrix();
        }
        float c[3];
        tinted_body_colour(get_world(), i, BODY_HEAD, c);
        set_draw_colour(c[0], c[1], c[2], 1.0f);
        double u = t * 3.14159265358979 / 10000.0;
        double rot[12];
        // cos(u) * tan(u) equals sin(u), so the turn about z swings smoothly within about 0.34
        // radians either way, once every 20 seconds. The two smaller terms add a slow nod and
        // tilt.
        euler_rotation(0.13 * std::sin(0.0003 * t), 0.05 * std::cos(0.0002 * t), 0.405 * std::sin(std::cos(u) * std::tan(u)),
                       rot);
        PlayerTextures* tex = get_player_textures(i);
        // A missing head texture falls back to the plain tinted sphere instead of skipping the
        // head.
        Texture* head = tex && texture_loaded(tex->body[0]) ? tex->body[0] : nullptr;
        Texture* bump = tex && texture_loaded(tex->body_bump[0]) ? tex->body_bump[0] : nullptr;
        draw_body_sphere_d(zero3, zero3, zero3, rot, 1.0, head ? SHAPE_TEXTURED : SHAPE_PLAIN, head, bump);
    }
}

void draw_avatar_emblems()
{
    const int n = players_shown();
    if (n > 2)
        return;
    const double t = SDL_GetTicks();
    for (int i = 0; i < n; ++i) {
        const CustomsRecord* l = &fighter_customs(i);
        PlayerTextures* tex = get_player_textures(i);
        if (!l->emblem_colour_a || !l->emblem_colour_b || !tex)
            continue;
        // Moves the emblem inward past the head and icon. With both shown the shift is 64, so in a
        // 1024-pixel window player 0's emblem starts at 928 and player 1's at 64.
        int shift = 0;
        if (!avatar_off && l->icon_offset)
            shift += 32 + (l->icon_loaded ? 32 : 0);
        int pos[2] = {i == 0 ? width() - 32 - shift : shift, 142};
        int size[2] = {32, 32};
        const float centre[3] = {0.0f, 0.0f, 0.0f};
        set_avatar_view(pos, size, centre);
        double rot[12];
        // About a quarter turn around y, rocking by 0.1 radians in opposite directions for the two
        // players.
        euler_rotation(0.0, 1.57 + (i == 0 ? 0.1 : -0.1) * std::sin(0.001 * t), 0.0, rot);
        set_draw_colour(1.0f, 1.0f, 1.0f, 1.0f);
        draw_body_capsule_d(zero3, zero3, zero3, rot, 1.0, 0.5, SHAPE_TEXTURED, tex->emblem, nullptr);
    }
}

void draw_player_icons()
{
    set_draw_colour_id(1);
    for (int i = 0; i < 2 && i < players_shown(); ++i) {
        PlayerTextures* tex = get_player_textures(i);
        const CustomsRecord* l = &fighter_customs(i);
        if (!tex || !texture_loaded(tex->icon))
            continue;
        // In a 640-pixel window player 0's icon is at 610, or 580 beside a head; player 1's is at
        // 5 or 35.
        float x = i == 0 ? float(width() - 30) : 5.0f;
        if (!avatar_off && l->icon_offset)
            x += i == 0 ? -30.0f : 30.0f;
        draw_texture_2d(tex->icon, x, 115, 0.2f, 0.2f);
    }
}

void draw_player_labels()
{
    const ClientState* client = get_client_state();
    // Labels wait until the member list is at least as long as the player count.
    if (players_shown() > 2 || !client || client->num_bouts < players_shown())
        return;
    set_draw_colour_id(text_colour_ids[0]);
    for (int i = 0; i < 2 && i < players_shown(); ++i) {
        const CustomsRecord* l = &fighter_customs(i);
        if (!l->text[0])
            continue;
        // Distance from the player's own window edge, grown by each picture present: head 40, plus
        // icon 72, plus emblem 104. These tests must match the ones that place the pictures, or
        // text and pictures overlap.
        float d = (!avatar_off && l->icon_offset) ? 40.0f : 8.0f;
        if (l->icon_loaded)
            d += 32.0f;
        if (l->emblem_colour_a && l->emblem_colour_b)
            d += 32.0f;
        if (i == 0)
            draw_string_right(FONT_SMALL, d, 116, l->text);
        else
            draw_string(FONT_SMALL, d, 116, l->text);
    }
}
