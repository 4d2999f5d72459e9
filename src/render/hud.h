#pragma once
// The 2D layer over the match: scores, names, the turn countdown, hints, the centre message, chat, the
// altimeter and speedometer, labels, emotes, a debug read-out and the avatar portraits of server
// matches. Positions are window pixels from the top-left corner; "right-aligned at x" ends x pixels
// from the right edge. Each element has its program option.

#include "render/host.h"

struct MatchRules;
struct WorldState;

extern double altimeter_screen_pos[3];
extern double emote_screen_pos[2][3];


void draw_hud(WorldState* world, const MatchRules* rules, const void* server_info);
// Window position of a body's centre (the head variant half a unit above it); 1 when the player or
// body does not exist.
int project_body_to_screen(int player, int body, double out[3]);
int project_head_to_screen(int player, int body, double out[3]);

void draw_scores(int action);
void draw_names(WorldState* world);
void draw_countdown(WorldState* world, const MatchRules* rules);
void draw_connection_state(WorldState* world);
void draw_replay_title();
void draw_joint_feedback(WorldState* world);
void draw_hints(WorldState* world, const void* server_info);
void draw_centre_message();
void draw_altimeter();
void draw_speedometer();
void draw_ghost_mode_label(WorldState* world);
void draw_money();
void draw_emotes(WorldState* world);
void draw_debug_info();

// The text a hint line shows in this situation (empty: none); kept apart from drawing for tests.
const char* hint_text(const WorldState* world);
// Alpha of the centre message at a time: 1, fading linearly over the last 1,000 ms.
float centre_message_alpha(int end_time, int now);

void draw_hint(const char* text);
void draw_title(const char* text);
void draw_lines_shadowed(const char* const* lines);

// Avatar portraits of server matches.
extern int avatar_off;
void begin_avatar_projection();
void draw_avatar_heads();
void draw_avatar_emblems();
void end_avatar_projection();
void set_avatar_view(const int position[2], const int size[2], const float target[3]);
void draw_player_labels();
void draw_player_icons();
