// The HUD's names, countdown, hints and debug read-out.
#include <ode/ode.h>

#include <cstdio>

#include "match/turn/bout_list.h"
#include "match/world/joint_states.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "particles/customs_belts.h"
#include "render/draw_colour.h"
#include "render/fighter_draw_looks.h"
#include "render/host.h"
#include "render/hud.h"
#include "render/shapes.h"
#include "render/text.h"
#include "shell/base/program_options.h"

namespace {
int window_width() { return option_table[OPT_WIDTH].value; }

void own_text_colour(int player)
{
    const int own = fighter_customs(player).text_colour;
    const PlayerRecord* p = get_player(player);
    set_draw_colour_id(own ? own : (p ? p->team_colour : 1));
}

bool connected() { return render_host()->server_link_up() != 0; }
// The own client among the room's fighters: the hook when set, else the room's member list.
bool own_fighting()
{
    const int fighting = render_host()->own_fighting();
    // A negative answer means the hook has no member list to judge by; 0 and above are final.
    return fighting >= 0 ? fighting != 0 : find_my_bout_index() >= 0;
}
}  // namespace

void draw_names(WorldState* world)
{
    const ClientState* client = get_client_state();
    if (!option_table[OPT_NAME].value || !world || !client)
        return;
    const PlayerRecord* p0 = get_player(0);
    const PlayerRecord* p1 = get_player(1);
    // Outside server matches the names come from the player records, and the second one also needs
    // a world with more than one player.
    if (client->game_type != 1) {
        if (p0) {
            own_text_colour(0);
            draw_string_right(FONT_MEDIUM, 8, 50, p0->name);
        }
        if (p1 && world->num_players > 1) {
            own_text_colour(1);
            draw_string(FONT_MEDIUM, 8, 50, p1->name);
        }
        return;
    }
    // A server match names its fighters from the room's members, each with the belt its games give.
    const BoutEntry* m0 = client->num_bouts > 0 ? get_bout_entry(0) : nullptr;
    // The count is checked before each entry is fetched, so a room with one member leaves this
    // null.
    const BoutEntry* m1 = client->num_bouts > 1 ? get_bout_entry(1) : nullptr;
    char belt[64];
    own_text_colour(0);
    if (m0) {
        draw_string_right(FONT_MEDIUM, 8, 50, m0->name);
        belt_line(fighter_customs(0).belt_text, m0->raw.games, m0->raw.rank, belt, sizeof belt);
        draw_string_right(FONT_SMALL, 8, 80, belt);
    }
    own_text_colour(1);
    // Only the second place has a placeholder; without a first member the right side stays empty.
    draw_string(FONT_MEDIUM, 6, 50, m1 ? m1->name : "Waiting..");
    if (m1) {
        belt_line(fighter_customs(1).belt_text, m1->raw.games, m1->raw.rank, belt, sizeof belt);
        draw_string_small_bold(11, 80, belt, 0);
    }
}

void draw_countdown(WorldState* world, const MatchRules* rules)
{
    const ClientState* client = get_client_state();
    if (!option_table[OPT_TIMER].value || !world || !rules || !client)
        return;
    // Turn rings; a reaction time of 0 or less has no rings (it would divide by zero).
    if (world->turn_frame == 0 && client->replay_mode == 0 && client->game_type == 1 && bouts_ready() &&
        rules->reactiontime > 0) {
        // The share of the reaction time still left: a limit of 20 seconds with 5000 ms to go
        // gives 0.25. At 0 or below, time is up and no ring is drawn.
        float f = float(client->turn_timeout - client->frame_tick) / (float(rules->reactiontime) * 1000.0f);
        if (f > 0.0f) {
            for (int i = 0; i < 2; ++i) {
                const PlayerRecord* p = get_player(i);
                // A player who has committed the turn loses the ring, so the rings show who is
                // still being waited for.
                if (!p || p->turn_committed)
                    continue;
                const int timer = fighter_customs(i).timer_colour;
                int id = timer ? timer : (i == 0 ? 3 : 5);
                // The ring grows more solid as time runs out: alpha is 0.1 at f = 1 and 0.775 at f
                // = 0.25.
                set_draw_colour_id_alpha(id, 1.0f - 0.9f * f);
                // Each player has one half of the circle, starting at opposite sides. The sweep
                // shrinks with f, from 180 degrees down to 45 at f = 0.25.
                draw_partial_disk_2d(window_width() / 2.0f, 42, 20, 40, 32, 2, i == 0 ? 180.0f : 0.0f, -180.0f * f, 0);
            }
        }
    }
    const int countdown = fighter_customs(0).countdown_colour;
    set_draw_colour_id(countdown ? countdown : 16);
    // Frames left in the match: 500 match frames with 120 played shows 380. Once none are left, or
    // the game is over, a plain 0 is shown instead.
    int n = rules->matchframes - world->match_frame;
    char text[32];
    if (n >= 1 && !world->game_over) {
        std::snprintf(text, sizeof text, "%i", n);
        draw_string_fixed_centered(FONT_BIG, 0, text);
        // The length of the turn is shown only when the rules list several; the same test keeps
        // the modulo below from dividing by zero.
        if (rules->turnframes_count > 1 && client->replay_mode == 0) {
            int idx = world->turnframes_index % rules->turnframes_count;
            // The remainder of a negative index is negative in C++: -1 with 3 entries gives -1,
            // moved here to the last entry, 2.
            if (idx < 0)
                idx += rules->turnframes_count;
            std::snprintf(text, sizeof text, "%i", rules->turnframes[idx]);
            draw_string_centered(FONT_SMALL, 50, text, 0);
        }
    } else {
        draw_string_fixed_centered(FONT_BIG, 0, "0");
    }
}

// The first matching case wins, so the order of the tests matters: replay, then finished game,
// then paused or ghost. The result is never null, which lets draw_hints() look at its first
// character; it is either a literal or the static queue buffer.
const char* hint_text(const WorldState* world)
{
    const ClientState* client = get_client_state();
    if (!world || !client)
        return "";
    const PlayerRecord* own = get_player(client->my_player);
    // A server match whose link is down counts as local here, so it gets the local hints.
    const bool server = client->game_type == 1 && connected();
    if (client->replay_mode != 0) {
        if (!server)
            return client->replay_mode == 2 ? "Press the SPACEBAR to Play!" : "SPACEBAR - New Game   ;   F - Save Replay";
        if (!own_fighting())
            return "SPECTATOR";
        if (own && own->turn_committed)
            return "Waiting For Other Player";
        return "SPACEBAR - New Game   ;   F - Save Replay";
    }
    // Applies to game type 0 only; a finished server match goes on to the tests below.
    if (world->game_over && client->game_type == 0)
        return "Press the SPACEBAR for REPLAY";
    // While the match runs with neither pause nor ghost there is no hint.
    if (world->game_paused || world->ghost_mode) {
        if (!server)
            return client->selected_player >= 0 ? "Hit SPACE when ready with move" : "Click to Select Player";
        // Has to come before the fighting test: a non-member is a spectator, while a member who is
        // not fighting is in the queue.
        if (!client->own_member)
            return "SPECTATOR";
        if (!own_fighting()) {
            // Static because the caller gets a pointer to it. The next queue hint overwrites the
            // text, so it should be drawn or copied straight away.
            static char queue[64];
            int place = render_host()->queue_position();
            // The default hook returns 0, so without a queue provider this situation shows no
            // hint.
            if (place <= 0)
                return "";
            std::snprintf(queue, sizeof queue, "Waiting for your turn: #%d in queue", place);
            return queue;
        }
        if (!bouts_ready())
            return "Waiting for Opponent";
        if (own && own->turn_committed)
            return "Waiting for Other Player";
    }
    return "";
}

void draw_hints(WorldState* world, const void*)
{
    if (!option_table[OPT_HINT].value)
        return;
    const char* text = hint_text(world);
    if (text[0])
        draw_hint(text);
}

void draw_debug_info()
{
    const ClientState* client = get_client_state();
    if (!option_table[OPT_DEBUG].value || !client)
        return;
    const int pi = client->selected_player, j = client->selected_joint;
    const PlayerRecord* p = get_player(pi);
    // The joint index is checked before it is used, and the ODE calls below need an existing
    // hinge.
    if (!p || j < 0 || j >= NUM_JOINTS || !p->hinge[j])
        return;
    const JointDef* def = player_joint_def(pi, j);
    const MatchRules* rules = get_match_rules();
    dJointID h = p->hinge[j];
    const dJointFeedback& fb = p->hinge_feedback[j];
    char line[400];
    set_draw_colour_id_alpha(2, 0.9f);
    // Captures line by reference and draws whatever it holds at that moment, so each snprintf must
    // be followed by its own put(). The rows run up the window from 400 in steps of 20.
    auto put = [&](int y) { draw_string(FONT_SMALL, 10, float(y), line); };
    std::snprintf(line, sizeof line, "DEBUG: PRESS 'i' TO EXIT");
    put(400);
    // A joint may scale the rule's threshold by a percentage: 200 with a dm_threshold of 50 gives
    // 100. A negative dm_threshold leaves the rule's value as it is, and missing rules give 0.
    double threshold = rules ? rules->dismemberthreshold : 0.0;
    if (def && def->dm_threshold >= 0)
        threshold = threshold * def->dm_threshold / 100.0;
    std::snprintf(line, sizeof line, "tot fmx%.2f vl%.2f jf%.2f %.2f %.2f<t%.2f rpg(e=%i sp=%i st=%i)\n",
                  double(get_joint_strength(pi, j)), double(get_joint_velocity(pi, j)), fb.f1[0], fb.f1[1], fb.f1[2],
                  threshold, p->rpg[RPG_ENDURANCE], p->rpg[RPG_SPEED], p->rpg[RPG_STRENGTH]);
    put(380);
    // Without a joint definition the axis is printed as zeros.
    std::snprintf(line, sizeof line, "axis %.2f %.2f %.2f", def ? def->axis[0] : 0.0, def ? def->axis[1] : 0.0,
                  def ? def->axis[2] : 0.0);
    put(360);
    std::snprintf(line, sizeof line, "hinge angle %f rate %f", dJointGetHingeAngle(h), dJointGetHingeAngleRate(h));
    put(340);
    std::snprintf(line, sizeof line, "vel %.2f fmax %.2f\n", dJointGetHingeParam(h, dParamVel),
                  dJointGetHingeParam(h, dParamFMax));
    put(320);
    std::snprintf(line, sizeof line, "Lo %.2f Hi %.2f\n", dJointGetHingeParam(h, dParamLoStop),
                  dJointGetHingeParam(h, dParamHiStop));
    put(300);
    std::snprintf(line, sizeof line, "jfb F %.1f %.1f %.1f T %.1f %.1f %.1f", fb.f1[0], fb.f1[1], fb.f1[2], fb.t1[0],
                  fb.t1[1], fb.t1[2]);
    put(280);
    // The last three rows describe the body attached to the joint; when there is none, the
    // read-out ends with the joint's rows.
    int b = joint_to_body(j);
    if (b < 0 || !p->body[b])
        return;
    const char* name = bodypart_name(b);
    // ODE returns pointers into the body's own state here, so the values are printed at once and
    // not kept.
    const dReal* lv = dBodyGetLinearVel(p->body[b]);
    const dReal* av = dBodyGetAngularVel(p->body[b]);
    const dReal* pos = dBodyGetPosition(p->body[b]);
    dMass mass;
    // This fills a local copy, so the body's mass is only read.
    dBodyGetMass(p->body[b], &mass);
    std::snprintf(line, sizeof line, "%s lvel %.3f %.3f %.3f avel %.3f %.3f %.3f", name, lv[0], lv[1], lv[2], av[0],
                  av[1], av[2]);
    put(260);
    std::snprintf(line, sizeof line, "%s pos %.2f %.2f %2f", name, pos[0], pos[1], pos[2]);
    put(240);
    std::snprintf(line, sizeof line, "%s mass %f", name, mass.mass);
    put(220);
}
