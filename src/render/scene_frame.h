#pragma once
// One scene frame a loop pass: the fixed GL state, the view from the camera, the frame callback once
// (twice at frame rate 30, drawing only on the first), and draw_frame with its fixed draw order.

struct MatchRules;
struct WorldState;

// The screen of the current action (menus, about) as the scene frame needs it. The interface fills
// `current_scene_screen`; until then the match is shown with its HUD (action 0).
struct SceneScreen {
    int action;        // the action id (0 playing, 27 chat input)
    int show3d;        // 0: the 2D screen alone; 1: over the 3D scene; 2: over the scene, no floor texture
    void (*draw)();    // the 2D screen, or null
};
extern const SceneScreen* (*current_scene_screen)();
const SceneScreen* scene_screen();

// Called by end_frame once a pass with the window size and the frame slot of the callbacks.
void run_scene_frame(int width, int height, void (*frame)(int), int argument);
unsigned char is_extra_step_pass();
void set_scene_light();
// The milliseconds since the previous call into world->frame_ms (200 when 0 or less or above 200).
void update_frame_time(WorldState* world, int now_ms);
// Draws one picture; returns at once in the extra step pass.
void draw_frame(const MatchRules* rules, const void* server_info);
void draw_mode_screen();
void update_cursor_kind();
// The cursor setter of the run loop (1 the inverted arrow); none until the shell sets it.
extern void (*scene_set_cursor_kind)(int kind);
// The pick kind under the mouse (1 joint, 2 hand) and whether joints may be edited; 0 until set.
extern int (*scene_pick_kind)();
extern int (*scene_may_edit_joint)();

// The renderer's start-up switches: sets the remembered clear colour to white and returns 1 when one of
// the arguments from the second on is exactly "-pause" ("-notex", "-full", "-noshadow", "-noshadows"
// are known and change nothing).
int render_options(int count, char** arguments);

// Steps of draw_frame that other code hooks into (the script host, flames and trails once they exist).
struct SceneFrameHooks {
    void (*update_flames)();
    void (*draw_trails)();
    void (*draw_flames)();
    void (*draw3d)();
    void (*draw2d)();
    int (*camera)();  // non-zero: the script moved the camera itself
};
extern SceneFrameHooks scene_hooks;
