#pragma once
// One scene frame a loop pass: the fixed GL state, the view from the camera, the frame callback once
// (twice at frame rate 30, drawing only on the first), and draw_frame with its fixed draw order.

#include "render/host.h"

struct MatchRules;
struct WorldState;

// The screen of the current action, or the match with its HUD (action 0) when the interface shows none.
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

// The renderer's start-up switches: sets the remembered clear colour to white and returns 1 when one of
// the arguments from the second on is exactly "-pause" ("-notex", "-full", "-noshadow", "-noshadows"
// are known and change nothing).
int render_options(int count, char** arguments);
