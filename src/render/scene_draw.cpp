// draw_frame: the fixed order in which every element of a picture is drawn.
#include "render/scene_frame.h"

#include <GL/glew.h>

#include "match/turn/selection.h"
#include "match/turn/snapshot_store.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "render/blood_drops.h"
#include "render/camera.h"
#include "render/camera_world.h"
#include "render/draw_colour.h"
#include "render/fighter_draw.h"
#include "render/host.h"
#include "render/hud.h"
#include "render/markers.h"
#include "render/scene_chat.h"
#include "render/shader/shader_frame.h"
#include "render/shapes.h"
#include "render/text.h"
#include "shell/base/program_options.h"
#include "shell/platform/cursors.h"
#include "shell/platform/pick_ray.h"

void draw_mode_screen()
{
    const SceneScreen* s = scene_screen();
    // scene_screen never returns null, but its callback may be; then neither the picture nor the
    // cursor changes.
    if (!s->draw)
        return;
    begin_2d();
    s->draw();
    update_cursor_kind();
    end_2d();
}

// The cursor becomes kind 1 only in action 0 while joints may be edited and something usable is
// under the pointer. A hovered joint also needs to be selected in the client state, so a null
// client gives 0; a hovered grip counts unless the rules forbid it, so null rules allow it.
void update_cursor_kind()
{
    int kind = 0;
    const ClientState* client = get_client_state();
    const MatchRules* rules = get_match_rules();
    if (scene_screen()->action == 0 && may_edit_joint(false, false)) {
        int pick = hover_kind;
        if (pick == 1 && client && client->selected_joint >= 0)
            kind = 1;
        if (pick == 2 && !(rules && (rules->flags & RULE_FLAG_NO_GRIP)))
            kind = 1;
    }
    set_cursor_kind(kind);
}

void draw_frame(const MatchRules* rules, const void* server_info)
{
    WorldState* world = get_world();
    const ClientState* client = get_client_state();
    // Stands before the extra-pass return, so at frame rate 30 the flames can advance twice for
    // one picture. Pause and ghost mode hold them still, except during a flame preview or at match
    // frame 0.
    if (option_table[OPT_PARTICLES].value && world &&
        ((!world->game_paused && !world->ghost_mode) || world->flame_preview || world->match_frame == 0))
        render_host()->update_flames();
    if (is_extra_step_pass())
        return;
    // Must come before any drawing: in cache mode 1 it clears the window's colour, depth and
    // stencil.
    refresh_chat_panel();
    set_draw_colour_id(4);
    const SceneScreen* row = scene_screen();
    if (row->show3d == 0) {
        draw_mode_screen();
        return;
    }
    // The view of this 3D pass, for pick rays and the window positions of the HUD.
    store_view_matrices();
    auto_camera(world, 0.97f);
    setup_shader_lights();
    draw_fighter_shadows(world);
    draw_fighters(world);
    if (snapshot_playback && world)
        draw_snapshot_grips(world->match_frame);
    else
        draw_grips(world);
    if (option_table[OPT_ALTIMETER].value)
        project_body_to_screen(altimeter_player, altimeter_body, altimeter_screen_pos);
    // Only a player present in the world with text to show is projected; other entries keep their
    // old position.
    for (int i = 0; i < 2; ++i) {
        PlayerRecord* p = get_player(i);
        if (p && world && i < world->num_players && p->emote_text[0])
            project_head_to_screen(i, BODY_HEAD, emote_screen_pos[i]);
    }
    if (!shader_path_active) {
        if (option_table[OPT_TRAILS].value)
            render_host()->draw_trails();
        if (option_table[OPT_PARTICLES].value)
            render_host()->draw_flames();
        // Any nonzero show3d gets the 3D pass, but only the value 1 gets the floor.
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
    render_host()->draw3d();
    draw_shader_frame(rules, world, row->show3d == 1);
    draw_shouts();
    draw_keyframe_markers(world);
    // A 3D screen with its own callback takes the place of the avatars and the HUD.
    if (row->show3d == 1 && row->draw) {
        // The row is read afresh, so a screen that changed during the 3D pass is drawn as it now
        // stands, and its callback needs testing again.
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
        // The avatars are drawn with the shader path switched off, so the flag is saved here and
        // must be restored on the way out.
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
    // Comes last so that it lies over the whole picture.
    draw_hud(world, rules, server_info);
}

