#include "render/scene_frame.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cmath>
#include <cstring>

#include <SDL/SDL.h>

#include "match/match_rules.h"
#include "match/players.h"
#include "particles/palette.h"
#include "render/blood_drops.h"
#include "render/camera.h"
#include "render/camera_world.h"
#include "render/draw_colour.h"
#include "render/fighter_draw.h"
#include "render/hud.h"
#include "render/markers.h"
#include "render/scene_chat.h"
#include "render/shapes.h"
#include "render/text.h"
#include "shell/program_options.h"

SceneFrameHooks scene_hooks = {};

namespace {
unsigned char extra_step_pass = 0;

const SceneScreen playing_screen = {0, 1, nullptr};
const SceneScreen* no_screen() { return &playing_screen; }
int nothing_picked() { return 0; }
void no_cursor(int) {}
}  // namespace

const SceneScreen* (*current_scene_screen)() = no_screen;
void (*scene_set_cursor_kind)(int kind) = no_cursor;
int (*scene_pick_kind)() = nothing_picked;
int (*scene_may_edit_joint)() = nothing_picked;

const SceneScreen* scene_screen()
{
    const SceneScreen* s = current_scene_screen ? current_scene_screen() : nullptr;
    return s ? s : &playing_screen;
}

unsigned char is_extra_step_pass() { return extra_step_pass; }

void set_scene_light()
{
    const float* e = camera_get_eye();
    double len2 = double(e[0]) * e[0] + double(e[1]) * e[1] + double(e[2]) * e[2];
    double n[3] = {1.0, 0.0, 0.0};
    if (len2 > 0.0 && std::isfinite(len2)) {
        double len = std::sqrt(len2);
        n[0] = e[0] / len;
        n[1] = e[1] / len;
        n[2] = e[2] / len;
    }
    GLfloat pos[4] = {GLfloat(4.0 * n[0] + 1.0), GLfloat(4.0 * n[1] + 0.4), GLfloat(4.0 * n[2] + 1.0), 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, pos);
}

void update_frame_time(WorldState* world, int now_ms)
{
    if (!world)
        return;
    int d = now_ms - world->last_tick;
    world->last_tick = now_ms;
    world->frame_ms = (d <= 0 || d > 200) ? 200 : d;
}

void run_scene_frame(int width, int height, void (*frame)(int), int argument)
{
    (void)width;
    (void)height;
    if (!extra_step_pass) {
        glClearDepth(1.0);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glShadeModel(GL_FLAT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
        glEnable(GL_BLEND);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const float* e = camera_get_eye();
        const float* t = camera_get_target();
        gluLookAt(e[0], e[1], e[2], t[0], t[1], t[2], 0.0, 0.0, 1.0);
        set_scene_light();
        glColor3f(1.0f, 1.0f, 1.0f);
    }
    update_frame_time(get_world(), int(SDL_GetTicks()));
    if (frame)
        frame(argument);
    if (option_table[OPT_FRAMERATE].value == 30) {
        extra_step_pass = 1;
        if (frame)
            frame(argument);
        extra_step_pass = 0;
    }
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
}

void draw_mode_screen()
{
    const SceneScreen* s = scene_screen();
    if (!s->draw)
        return;
    begin_2d();
    s->draw();
    update_cursor_kind();
    end_2d();
}

void update_cursor_kind()
{
    int kind = 0;
    const ClientState* client = get_client_state();
    const MatchRules* rules = get_match_rules();
    if (scene_screen()->action == 0 && scene_may_edit_joint()) {
        int pick = scene_pick_kind();
        if (pick == 1 && client && client->selected_joint >= 0)
            kind = 1;
        if (pick == 2 && !(rules && (rules->flags & RULE_FLAG_NO_GRIP)))
            kind = 1;
    }
    scene_set_cursor_kind(kind);
}

void draw_frame(const MatchRules* rules, const void* server_info)
{
    WorldState* world = get_world();
    const ClientState* client = get_client_state();
    if (option_table[OPT_PARTICLES].value && world &&
        ((!world->game_paused && !world->ghost_mode) || world->flame_preview || world->match_frame == 0) &&
        scene_hooks.update_flames)
        scene_hooks.update_flames();
    if (is_extra_step_pass())
        return;
    refresh_chat_panel();
    set_draw_colour_id(4);
    const SceneScreen* row = scene_screen();
    if (row->show3d == 0) {
        draw_mode_screen();
        return;
    }
    if (!(scene_hooks.camera && scene_hooks.camera()))
        auto_camera(world, 0.97f);
    draw_fighter_shadows(world);
    draw_fighters(world);
    draw_grips(world);
    if (option_table[OPT_ALTIMETER].value)
        project_body_to_screen(altimeter_player, altimeter_body, altimeter_screen_pos);
    for (int i = 0; i < 2; ++i) {
        PlayerRecord* p = get_player(i);
        if (p && world && i < world->num_players && p->emote_text[0])
            project_head_to_screen(i, BODY_HEAD, emote_screen_pos[i]);
    }
    if (!shader_path_active) {
        if (option_table[OPT_TRAILS].value && scene_hooks.draw_trails)
            scene_hooks.draw_trails();
        if (option_table[OPT_PARTICLES].value && scene_hooks.draw_flames)
            scene_hooks.draw_flames();
        if (option_table[OPT_FLOORTEXTURE].value && row->show3d == 1)
            draw_floor_texture();
        draw_dojo_ring(rules);
        draw_impact_rings(world);
    }
    if (option_table[OPT_BLOOD].value)
        draw_blood_drops();
    draw_ghost_preview(world);
    if (camera_mode() == 5)
        draw_target_cross();
    if (scene_hooks.draw3d)
        scene_hooks.draw3d();
    draw_shouts();
    draw_keyframe_markers(world);
    if (row->show3d == 1 && row->draw) {
        const SceneScreen* again = scene_screen();
        if (again->draw) {
            begin_2d();
            again->draw();
            update_cursor_kind();
            end_2d();
        }
        return;
    }
    if (option_table[OPT_AVATAR].value) {
        bool was = shader_path_active;
        shader_path_active = false;
        if (row->show3d == 1 && client && client->game_type == 1) {
            begin_avatar_projection();
            draw_avatar_heads();
            draw_avatar_emblems();
            end_avatar_projection();
        }
        // Back to the path the frame started on (the shaders option, whenever that path exists).
        shader_path_active = was;
    }
    draw_hud(world, rules, server_info);
}

int render_options(int count, char** arguments)
{
    const float white[3] = {1.0f, 1.0f, 1.0f};
    for (int k = 0; k < 3; ++k)
        clear_colour[k] = white[k];
    // "-notex", "-full", "-noshadow" and "-noshadows" are accepted and change nothing.
    int pause = 0;
    for (int i = 1; i < count; ++i)
        if (arguments[i] && std::strcmp(arguments[i], "-pause") == 0)
            pause = 1;
    return pause;
}
