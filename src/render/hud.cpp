/*
 * Draws the 2D layer in one pass: draw_hud() opens 2D mode, calls the elements in a fixed order
 * and closes it again. Each element tests its own program option and the records it needs, and
 * returns without drawing when one is missing. Colour is draw state, so it is set before the
 * string it applies to, and later calls paint over earlier ones. The altimeter and the emotes take
 * their window positions from the two globals below, which are only read here.
 */
#include "render/hud.h"

#include <GL/glew.h>

#include <cmath>
#include <cstdio>

#include "match/world/joint_states.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "particles/palette.h"
#include "render/camera_world.h"
#include "render/draw_colour.h"
#include "render/fighter_draw.h"
#include "render/fighter_draw_looks.h"
#include "render/host.h"
#include "render/scene_chat.h"
#include "render/scene_frame.h"
#include "render/shapes.h"
#include "render/text.h"
#include "shell/base/program_options.h"
#include "shell/base/text_helpers.h"
#include "shell/platform/pick_ray.h"

double altimeter_screen_pos[3] = {0.0, 0.0, 0.0};
double emote_screen_pos[2][3] = {};

namespace {
int window_height() { return option_table[OPT_HEIGHT].value; }

void text_colour(float alpha) { set_draw_colour_id_alpha(text_colour_ids[0], alpha); }

// A player's text colour, or its own colour when none is set.
void player_text_colour(int player, float alpha)
{
    const int own = fighter_customs(player).text_colour;
    const PlayerRecord* p = get_player(player);
    // Colour id 0 counts as "not set", so the order is custom colour, team colour, then id 1 when
    // there is no player record.
    int id = own ? own : (p ? p->team_colour : 1);
    set_draw_colour_id_alpha(id, alpha);
}

// Indexed by ghost_row. draw_ghost_mode_label() lets only 1 to 5 through, so a name added here
// also needs that upper bound raised.
constexpr const char* ghost_mode_names[] = {"", "long", "turnframe", "stats", "console", "slow"};
}  // namespace

namespace {
// The window position of a body's centre raised by lift; 1 (out untouched) without such a body.
int project_raised_body(int player, int body, double lift, double out[3])
{
    const PlayerRecord* p = get_player(player);
    // The body index is range-checked before it is used on the array, and an empty body slot
    // counts as no body.
    if (!p || body < 0 || body >= NUM_BODIES || !p->body[body])
        return 1;
    const dReal* c = dBodyGetPosition(p->body[body]);
    // The lift goes on z, the vertical axis, in world units before projection, so its size in
    // pixels shrinks with distance.
    project_to_screen(float(c[0]), float(c[1]), float(c[2] + lift), out);
    return 0;
}
}  // namespace

int project_body_to_screen(int player, int body, double out[3])
{
    return project_raised_body(player, body, 0.0, out);
}

int project_head_to_screen(int player, int body, double out[3])
{
    return project_raised_body(player, body, 0.5, out);  // emotes float half a unit above the head
}

void draw_hud(WorldState* world, const MatchRules* rules, const void* server_info)
{
    const ClientState* client = get_client_state();
    int a = scene_screen()->action;
    // Both ways out of this function, the early return included, must reach end_2d().
    begin_2d();
    if (option_table[OPT_AVATAR].value && (a == 0 || a == 27) && client && client->game_type == 1) {
        draw_player_labels();
        draw_player_icons();
    }
    // With the HUD off the scripts' 2D hook still runs, but the cursor update and all elements
    // below are skipped.
    if (!option_table[OPT_HUD].value) {
        render_host()->draw2d();
        end_2d();
        return;
    }
    draw_debug_info();
    draw_scores(a);
    if (a == 0 || a == 27)
        draw_countdown(world, rules);
    draw_connection_state(world);
    if (option_table[OPT_TEXT].value) {
        draw_replay_title();
        draw_joint_feedback(world);
        draw_hints(world, server_info);
        draw_names(world);
        draw_centre_message();
    }
    // Chooses how chat reaches the screen; a value other than 1, 2 or 3 draws the lines directly.
    switch (option_table[OPT_CHATCACHE].value) {
    case 1: draw_screen_textures(); break;
    case 2: draw_chat_overlay(); break;
    case 3: draw_chat_framebuffer(); break;
    default: draw_chat_lines(8, 80, 1); break;
    }
    draw_altimeter();
    draw_speedometer();
    draw_ghost_mode_label(world);
    draw_money();
    draw_emotes(world);
    // Called after the HUD elements, so what a script draws lands on top of them.
    render_host()->draw2d();
    update_cursor_kind();
    end_2d();
}

void draw_scores(int action)
{
    if (!option_table[OPT_SCORE].value || action == 1)
        return;
    const PlayerRecord* p0 = get_player(0);
    const PlayerRecord* p1 = get_player(1);
    if (!p0 || !p1)
        return;
    char text[32];
    // A player's score is the injury of the opponent: player 0's colour at the right edge goes
    // with p1->injury, and player 1's at the left with p0->injury. The format rounds to whole
    // points, so 1234.6 shows as 1235.
    player_text_colour(0, 1.0f);
    std::snprintf(text, sizeof text, "%.0f", double(p1->injury));
    draw_string_right(FONT_BIG, 10, 0, text);
    player_text_colour(1, 1.0f);
    std::snprintf(text, sizeof text, "%.0f", double(p0->injury));
    draw_string(FONT_BIG, 10, 0, text);
}

void draw_connection_state(WorldState*)
{
    const ClientState* client = get_client_state();
    // Only a live server match can lack a connection; replays and local games leave here.
    if (!client || client->game_type != 1 || client->replay_mode != 0)
        return;
    if (render_host()->server_link_up())
        return;
    text_colour(0.7f);
    draw_string_centered(FONT_MEDIUM, 300, "Not Connected", 0);
}

void draw_replay_title()
{
    const ClientState* client = get_client_state();
    if (!option_table[OPT_INFO].value || !client || client->replay_mode == 0)
        return;
    text_colour(0.9f);
    // The fight name is required: an author without one draws nothing.
    if (client->fight_name[0] && client->author[0]) {
        char text[520];
        std::snprintf(text, sizeof text, "%s by %s", client->fight_name, client->author);
        draw_string_centered(FONT_SMALL, 60, text, 0);
    } else if (client->fight_name[0]) {
        draw_string_centered(FONT_SMALL, 60, client->fight_name, 0);
    }
}

void draw_joint_feedback(WorldState* world)
{
    const ClientState* client = get_client_state();
    if (!option_table[OPT_FEEDBACK].value || !world || !client)
        return;
    // In a server match the line is useful only while the own player can still change the move, so
    // it goes once the turn is committed or the game is over.
    if (client->game_type == 1) {
        const PlayerRecord* own = get_player(client->my_player);
        if (!bouts_ready() || !own || own->turn_committed || world->game_over)
            return;
    }
    if (client->selected_player < 0 || client->selected_joint < 0 || client->replay_mode != 0)
        return;
    // Joints are described only while the match is paused or the ghost is shown, not while the
    // simulation runs freely.
    if (!world->game_paused && !world->ghost_mode)
        return;
    // The joint words are the interface's; without them there is no line.
    RenderHost& host = *render_host();
    const char* word = host.joint_action_word(get_joint_state(client->selected_player, client->selected_joint),
                                              client->selected_joint);
    const char* name = host.joint_display_name(client->selected_joint);
    if (!word || !name)
        return;
    char text[300];
    std::snprintf(text, sizeof text, "%s %s", word, name);
    text_colour(0.9f);
    draw_string_centered(FONT_MEDIUM, float(window_height() - 60), text, 0);
}

float centre_message_alpha(int end_time, int now)
{
    // With 250 ms left the result is 0.25. Past the end time it turns negative, so the caller has
    // to drop expired messages first.
    int left = end_time - now;
    return left < 1000 ? float(left) * 0.001f : 1.0f;
}

void draw_centre_message()
{
    if (!option_table[OPT_MESSAGE].value)
        return;
    CentreMessageView* m = render_host()->centre_message();
    const ClientState* client = get_client_state();
    // An empty first line means no message, even if later lines hold text.
    if (!m || !client || !m->lines[0] || !m->lines[0][0])
        return;
    // The comparison is strict, so on the end tick itself the message is still drawn, with alpha
    // 0. The view is not touched again after the clear.
    if (client->frame_tick > m->end_time) {
        render_host()->clear_centre_message();
        return;
    }
    float alpha = centre_message_alpha(m->end_time, client->frame_tick);
    // The first line sits 55% down the window and the next ones 35 pixels apart: a height of 600
    // gives 330, 365 and 400.
    int y = int(window_height() * 0.55);
    // Stops at the first null or empty line, so a gap hides the lines after it.
    for (int i = 0; i < 3 && m->lines[i] && m->lines[i][0]; ++i) {
        // Shadow colour 0 means no shadow. It is drawn first, one pixel higher, so that the text
        // covers it.
        if (m->shadow) {
            set_draw_colour_id_alpha(m->shadow, alpha);
            draw_string_center_offset(m->lines[i], float(y - 1), m->font, 1);
        }
        set_draw_colour_id_alpha(m->colour, alpha);
        draw_string_center_offset(m->lines[i], float(y), m->font, 0);
        y += 35;
    }
}

void draw_altimeter()
{
    if (!option_table[OPT_ALTIMETER].value)
        return;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f", altimeter_height, best_height);
    text_colour(0.8f);
    draw_string(FONT_MEDIUM, float(altimeter_screen_pos[0]), float(altimeter_screen_pos[1]), text);
}

void draw_speedometer()
{
    if (!option_table[OPT_SPEEDOMETER].value)
        return;
    char text[64];
    player_text_colour(best_speed_player, 1.0f);
    // Speeds are held squared and the root is taken only for display: 144 shows as 12.00. The best
    // speed is on the upper row, the current one 20 pixels below.
    std::snprintf(text, sizeof text, "%.2f", std::sqrt(best_speed_sq));
    draw_string_right(FONT_MEDIUM, 0, float(window_height() - 120), text);
    player_text_colour(speed_player, 1.0f);
    std::snprintf(text, sizeof text, "%.2f", std::sqrt(speed_sq));
    draw_string_right(FONT_MEDIUM, 0, float(window_height() - 100), text);
}

void draw_ghost_mode_label(WorldState* world)
{
    if (!option_table[OPT_EQUIPMENT].value || !world || world->ghost_row <= 0 || world->ghost_row > 5)
        return;
    text_colour(0.6f);
    draw_string_right(FONT_SMALL, 10, float(window_height() - 25), ghost_mode_names[world->ghost_row]);
}

void draw_money()
{
    const ClientState* client = get_client_state();
    int amount = 0;
    // The hook is asked last, after the cheap tests, and amount is used only when it returns
    // non-zero; the default hook returns 0, which hides the line.
    if (!option_table[OPT_MONEY].value || !client || client->game_type != 1 || !render_host()->money(&amount))
        return;
    char text[32];
    std::snprintf(text, sizeof text, "ZC %i", amount);
    text_colour(0.6f);
    draw_string(FONT_SMALL, 10, float(window_height() - 25), text);
}

void draw_emotes(WorldState* world)
{
    const ClientState* client = get_client_state();
    if (!option_table[OPT_EMOTE].value || !world || !client)
        return;
    // Limited to two because emote_screen_pos has room for two players.
    for (int i = 0; i < 2 && i < world->num_players; ++i) {
        const PlayerRecord* p = get_player(i);
        // The duration test also protects the division below.
        if (!p || !p->emote_text[0] || p->emote_expiry <= client->frame_tick || p->emote_duration <= 0)
            continue;
        const int emote = fighter_customs(i).emote_text_colour;
        int id = emote ? emote : p->emote_colour;
        // Fades evenly from 0.8 to 0 over the emote's life: with 500 of 2000 ticks left, alpha is
        // 0.2.
        float alpha = 0.8f * float(p->emote_expiry - client->frame_tick) / float(p->emote_duration);
        set_draw_colour_id_alpha(id, alpha);
        draw_string(FONT_MEDIUM, float(emote_screen_pos[i][0]), float(emote_screen_pos[i][1]), p->emote_text);
    }
}

void draw_hint(const char* text)
{
    text_colour(1.0f);
    draw_string_centered(FONT_MEDIUM, float(window_height() - 30), text, 0);
}

void draw_title(const char* text)
{
    // The centred x is measured once, so the shadow can be drawn at an exact offset of two pixels
    // right and down before the text.
    float x = string_center_x(FONT_BIG, text);
    set_draw_colour_id_alpha(text_colour_ids[2], 0.6f);
    draw_string(FONT_BIG, x + 2, 32, text);
    text_colour(1.0f);
    draw_string(FONT_BIG, x, 30, text);
}

void draw_lines_shadowed(const char* const* lines)
{
    // The list ends with a null pointer. All shadows are drawn before any text, so no shadow can
    // cover a neighbouring line; rows start at 150 and step by 40.
    set_draw_colour_id(text_colour_ids[1]);
    for (int k = 0; lines[k]; ++k)
        draw_string_centered(FONT_MEDIUM, float(152 + 40 * k), lines[k], 0);
    text_colour(1.0f);
    for (int k = 0; lines[k]; ++k)
        draw_string_centered(FONT_MEDIUM, float(150 + 40 * k), lines[k], 0);
}
