/*
 * Connects the camera to the match, the program options and OpenGL. The automatic camera, the
 * match reset and the key and mouse entries first copy the options into camera_settings, then call
 * the camera code that reads them. For the automatic camera, the player bodies and match state are
 * gathered into one input record, with window extents added when the smart zoom will use them. The
 * projection is written straight to the OpenGL matrix, so that call needs a current context.
 */
#include "render/camera_world.h"

#include <ode/ode.h>

#include <GL/glew.h>
#include <GL/glu.h>

#include <climits>

#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "render/camera.h"
#include "render/host.h"
#include "render/scene_frame.h"
#include "shell/base/program_options.h"
#include "shell/platform/pick_ray.h"

namespace {
// Reached through camera_settings when the controls switch the smart camera off, so the choice
// outlasts the next sync.
void store_smartcam(int value) { option_table[OPT_SMARTCAM].value = value; }

void body_centre(const PlayerRecord* p, int b, double out[3])
{
    // A null player or body reads as the origin, so callers get a defined point.
    out[0] = out[1] = out[2] = 0.0;
    if (!p || !p->body[b])
        return;
    // ODE returns a pointer to its own storage, so the values are copied out.
    const dReal* pos = dBodyGetPosition(p->body[b]);
    out[0] = pos[0];
    out[1] = pos[1];
    out[2] = pos[2];
}

CameraAimInput gather(const WorldState* world)
{
    CameraAimInput in;
    const ClientState* client = get_client_state();
    const MatchRules* rules = get_match_rules();
    in.num_players = world ? world->num_players : 0;
    // The count bounds the writes into the record's fixed arrays below.
    if (in.num_players > MAX_PLAYERS)
        in.num_players = MAX_PLAYERS;
    in.game_type = client ? client->game_type : 0;
    in.replay_mode = client ? client->replay_mode : 0;
    in.match_frame = world ? world->match_frame : 0;
    in.dojo_size = rules ? rules->dojosize : 0;
    in.focus_player = -1;
    // In a server game with my_player at -1 no one is focused. The selected player is not checked
    // against the count here; aim_point does that.
    if (client && !(client->game_type == 1 && client->my_player == -1))
        in.focus_player = client->selected_player;
    for (int i = 0; i < in.num_players; ++i) {
        const PlayerRecord* p = get_player(i);
        body_centre(p, BODY_HEAD, in.head[i]);
        body_centre(p, BODY_CHEST, in.chest[i]);
        body_centre(p, BODY_STOMACH, in.stomach[i]);
    }
    return in;
}

// Window extents of every body centre, for the smart zoom (top-left origin, the view of the 3D pass).
void project_extents(CameraAimInput& in)
{
    int min_x = INT_MAX, max_x = INT_MIN, min_y = INT_MAX, max_y = INT_MIN;
    for (int i = 0; i < in.num_players; ++i) {
        const PlayerRecord* p = get_player(i);
        for (int b = 0; b < NUM_BODIES; ++b) {
            double c[3], s[3];
            body_centre(p, b, c);
            project_to_screen(float(c[0]), float(c[1]), float(c[2]), s);
            int x = int(s[0]), y = int(s[1]);
            min_x = x < min_x ? x : min_x;
            max_x = x > max_x ? x : max_x;
            min_y = y < min_y ? y : min_y;
            max_y = y > max_y ? y : max_y;
        }
    }
    // With no players the start value survives and screen_known stays 0, so the smart zoom carries
    // on at its previous speed.
    if (min_x == INT_MAX)
        return;
    in.screen_known = 1;
    in.screen_min_x = min_x;
    in.screen_max_x = max_x;
    in.screen_min_y = min_y;
    in.screen_max_y = max_y;
}
}  // namespace

void camera_sync_settings(const WorldState* world)
{
    camera_settings.framerate = option_table[OPT_FRAMERATE].value;
    camera_settings.smoothcam = option_table[OPT_SMOOTHCAM].value;
    camera_settings.smartcam = option_table[OPT_SMARTCAM].value;
    camera_settings.width = option_table[OPT_WIDTH].value;
    camera_settings.height = option_table[OPT_HEIGHT].value;
    camera_settings.store_smartcam = store_smartcam;
    // Without a world the last frame time is kept.
    if (world)
        camera_settings.frame_ms = world->frame_ms;
}

void auto_camera(WorldState* world, float smoothing)
{
    camera_sync_settings(world);
    CameraAimInput in = gather(world);
    // A script that answers the camera hook moves the camera itself.
    if (render_host()->script_camera())
        return;
    // The same conditions under which auto_camera_with runs the smart zoom, so the projection work
    // is skipped when nothing would read it.
    if (camera_settings.smartcam && in.replay_mode != 0 && current_camera_mode == 0)
        project_extents(in);
    auto_camera_with(in, smoothing);
}

void reset_match_camera(WorldState* world, int yaw)
{
    camera_sync_settings(world);
    const MatchRules* rules = get_match_rules();
    // No extents are projected here: the armed snap sets the smart zoom distance by itself. The
    // script hook is not asked either.
    CameraAimInput in = gather(world);
    reset_match_camera_with(in, rules ? rules->dojosize : 0, yaw);
}

void camera_start_shop_view(float angle)
{
    // The origin stands in when player 0 or the chest hinge is absent.
    float chest[3] = {0.0f, 0.0f, 0.0f};
    const PlayerRecord* p = get_player(0);
    if (p && p->hinge[JOINT_CHEST]) {
        // ODE fills a dVector3, which has a fourth padding element, so only the first three are
        // copied.
        dVector3 a;
        dJointGetHingeAnchor(p->hinge[JOINT_CHEST], a);
        chest[0] = float(a[0]);
        chest[1] = float(a[1]);
        chest[2] = float(a[2]);
    }
    camera_start_shop_view_at(chest, angle);
}

void set_projection_fov(float fov)
{
    field_of_view = fov;
    int w = option_table[OPT_WIDTH].value, h = option_table[OPT_HEIGHT].value;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A height of 0 falls back to aspect 1 to avoid dividing by zero. The cast keeps the fraction:
    // 960 by 540 gives about 1.78, not 1.
    gluPerspective(fov, h > 0 ? double(w) / h : 1.0, 0.1, 1000.0);
    // Selects the modelview matrix again, or later transforms would change the projection.
    glMatrixMode(GL_MODELVIEW);
}

void camera_frame_keys(const WorldState* world)
{
    // Must come before the handler, since the default mode scales its steps by the frame time.
    camera_sync_settings(world);
    camera_keys_for_mode(camera_key_bits);
}

void camera_frame_mouse(int type, int dx, int dy)
{
    // Mouse movement is not scaled by time, so no world is needed for the frame time.
    camera_sync_settings(nullptr);
    camera_mouse_for_mode(type, dx, dy);
}
