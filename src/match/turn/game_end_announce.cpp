/*
 * Turns the result of a finished match into up to three lines of text, a colour, a display time
 * and a player to focus on, then presents them. Composing fills a plain record and changes nothing
 * else; the presenting step echoes the lines to the chat, selects the player and shows the centre
 * message. Server matches add belt upgrades, rewards and win streaks, taken from the room's member
 * list and the server's game info. The end sound is played before any of this.
 */
#include "match/turn/game_end_announce.h"

#include "match/host.h"
#include "match/turn/bout_list.h"
#include "match/turn/match_sound.h"
#include "match/turn/selection.h"
#include "match/turn/server_game_info.h"
#include "match/world/match_end.h"
#include "match/world/players.h"
#include "particles/customs_belts.h"
#include "particles/palette.h"
#include "shell/base/program_options.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr int kCentreFont = 2;
constexpr int kDrawColour = 16;
constexpr int kShortSeconds = 3;
constexpr int kUpgradeSeconds = 100;
// The world look's text colour, which every announcement uses unless it names another.
constexpr int kAnnouncementColour = COLOUR_TEXT;

// The server's upgrade marker (its result extra): 1 a belt upgrade, 2 a match won below the minimum turns.
int upgrade_marker()
{
    // Outside game type 1 the stored extra is ignored, so a value left from a server match has no
    // effect.
    return get_client_state()->game_type == 1 ? get_server_game_info()->result_extra : 0;
}

// snprintf onto the end of a line, never past its size.
void append(char* line, const char* format, const char* a, const char* b = "")
{
    // The size is fixed at 256, so the buffer passed in must be at least that large.
    const std::size_t used = std::strlen(line);
    if (used + 1 < 256) std::snprintf(line + used, 256 - used, format, a, b);
}

void set_lines(EndAnnouncement* out, const char* a, const char* b, const char* c, int seconds, int colour)
{
    std::snprintf(out->lines[0], sizeof out->lines[0], "%s", a);
    std::snprintf(out->lines[1], sizeof out->lines[1], "%s", b);
    std::snprintf(out->lines[2], sizeof out->lines[2], "%s", c);
    out->seconds = seconds;
    out->colour = colour;
}

// "STREAK %i, %i" of the winners, when the room holds more than the fighters and any streak is above 2.
bool streak_line(const int* winners, int count, char* out, std::size_t size)
{
    const ClientState* c = get_client_state();
    // A room with nobody beyond the fighters shows no streaks.
    if (c->game_type != 1 || c->num_bouts <= get_world()->num_players) return false;
    bool long_streak = false;
    for (int k = 0; k < count; ++k) {
        const BoutEntry* e = get_bout_entry(winners[k]);
        // One streak above 2 is enough to list all winners: 4 and 1 give "STREAK 4, 1", while 2
        // and 1 give no line.
        if (e != nullptr && e->raw.value4 > 2) long_streak = true;
    }
    if (!long_streak) return false;
    std::size_t used = 0;
    // snprintf returns the length it wanted, so used can pass size after a cut; the test stops the
    // loop before size - used wraps around.
    for (int k = 0; k < count && used < size; ++k) {
        const BoutEntry* e = get_bout_entry(winners[k]);
        const int n = std::snprintf(out + used, size - used, k == 0 ? "STREAK %i" : ", %i", e != nullptr ? e->raw.value4 : 0);
        if (n < 0) break;
        used += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// Joins the winners' names, as in "Ann & Bob  WINS !". The size must be above 0, because the first
// byte is written without a check.
void game_end_first_line(const WorldState* world, char* out, int size)
{
    const std::size_t capacity = static_cast<std::size_t>(size);
    out[0] = '\0';
    int winners = 0;
    std::size_t used = 0;
    for (int i = 0; i < 2 && i < world->num_players; ++i) {
        if (world->winner_flags[i] == -1) continue;
        const PlayerRecord* p = get_player(world->winner_flags[i]);
        if (p == nullptr) continue;
        const int n = std::snprintf(out + used, capacity - used, winners == 0 ? "%s" : " & %s", p->name);
        // When a name doesn't fit, the cut text stands as it is and the ending is not added.
        if (n < 0 || static_cast<std::size_t>(n) >= capacity - used) return;
        used += static_cast<std::size_t>(n);
        ++winners;
    }
    if (winners == 0 && world->result == 2) {
        std::snprintf(out, capacity, "DRAW !");
        return;
    }
    std::snprintf(out + used, capacity - used, "  WINS !");
}

// An upgrade announcement takes precedence and returns early. Otherwise the reward and winner
// texts are prepared first, and the result code picks which of them are shown. The time is passed
// in, in seconds on the same scale as the world's start time.
void compose_game_end(const WorldState* world, long now, EndAnnouncement* out)
{
    // Clearing everything lets the caller tell an unused benchmark or line by its empty text.
    std::memset(out, 0, sizeof *out);
    out->focus_player = -1;
    out->colour = kAnnouncementColour;
    const bool server = get_client_state()->game_type == 1;
    int winners[2], disqualified[2], num_winners = 0, num_disqualified = 0;
    // Both arrays hold two entries, which is why the loop stops at two even with more players.
    for (int i = 0; i < 2 && i < world->num_players; ++i) {
        if (world->winner_flags[i] != -1) winners[num_winners++] = i;
        if (world->dq_flags[i] != -1) disqualified[num_disqualified++] = i;
    }
    if (option_table[OPT_BENCHMARK].value) {
        const long seconds = now - world->start_time;
        // 1200 frames over 20 seconds give 60.00; a match ending within its starting second gives
        // 0 instead of a division by zero.
        const double rate = seconds > 0 ? world->match_frame / static_cast<double>(seconds) : 0.0;
        std::snprintf(out->benchmark, sizeof out->benchmark, "framerate %.2f time %.2f", rate,
                      static_cast<double>(seconds));
    }
    const int marker = upgrade_marker();
    const ServerGameInfo* info = get_server_game_info();
    if (marker == 1) {
        if (num_winners > 0) out->focus_player = winners[0];
        char upgrades[256] = "";
        for (int i = 0; i < 2; ++i) {
            const BoutEntry& member = info->winner_members[i];
            if (member.id == -1) continue;
            // Compares the belt for the games so far with the belt for one more, and names a
            // member only when the two differ.
            const char* before = belt_name(member.raw.games);
            const char* after = belt_name(member.raw.games + 1);
            if (std::strcmp(before, after) == 0) continue;
            append(upgrades, upgrades[0] == '\0' ? "%s - %s BELT" : ",%s - %s BELT", member.name, after);
        }
        // If no member's belt changes, the marker alone is not enough and the ordinary
        // announcement follows.
        if (upgrades[0] != '\0') {
            set_lines(out, "UPGRADED!", upgrades, "", kUpgradeSeconds, kAnnouncementColour);
            return;
        }
    }
    char reward[256] = "";
    // The reward line needs a single winner and is withheld for a match won below the minimum
    // turns.
    if (server && num_winners == 1 && marker != 2) {
        const BoutEntry* member = get_bout_entry(winners[0]);
        const int games = member != nullptr ? member->raw.games : 0;
        const int to_next = games_to_next_belt(games);
        const PlayerRecord* winner = get_player(winners[0]);
        // With 12 games played and 8 to go, the belt named is the one for 20 games.
        std::snprintf(reward, sizeof reward, "+%i ZC, %i games to %s Belt", winner != nullptr ? winner->customs.win_reward : 0,
                      to_next, belt_name(games + to_next));
    }
    char first[256] = "";
    // Result 1 has its own fixed text below, so no first line is prepared for it.
    if (world->result != 1) {
        if (world->result == 2 && num_winners == 0) std::snprintf(first, sizeof first, "DRAW !");
        else if (marker == 2) std::snprintf(first, sizeof first, "Match won below minimum turns.");
        else game_end_first_line(world, first, sizeof first);
    }
    char streak[256] = "";
    switch (world->result) {
    case 0:
        if (num_winners > 0) out->focus_player = winners[0];
        if (streak_line(winners, num_winners, streak, sizeof streak))
            set_lines(out, first, streak, reward, kShortSeconds, kAnnouncementColour);
        else
            set_lines(out, first, reward, "", kShortSeconds, kAnnouncementColour);
        break;
    case 1: set_lines(out, "DRAW!", "", "", kShortSeconds, kDrawColour); break;
    case 2:
        if (num_disqualified > 0) out->focus_player = disqualified[0];
        // A streak takes the middle line, so the winner's name is dropped and the reward is shown
        // instead. Without one, the name is shown and the reward is not.
        if (streak_line(winners, num_winners, streak, sizeof streak))
            set_lines(out, "DISQUALIFIED!", streak, reward, kShortSeconds, kAnnouncementColour);
        else
            set_lines(out, "DISQUALIFIED!", first, "", kShortSeconds, kAnnouncementColour);
        break;
    default: set_lines(out, first, reward, "", kShortSeconds, kAnnouncementColour); break;
    }
}

void game_end_zoom(WorldState* world)
{
    EndAnnouncement a;
    compose_game_end(world, static_cast<long>(std::time(nullptr)), &a);
    MatchHost* host = match_host();
    if (a.benchmark[0] != '\0') host->echo_message(a.benchmark, HOST_MSG_NONE);
    // Selecting comes before the test for an empty first line, so the focus moves even when there
    // is nothing to announce.
    if (a.focus_player >= 0) set_selected_player(a.focus_player);
    if (a.lines[0][0] == '\0') return;
    // The chat keeps the result too, after the centre message has gone.
    for (const char* line : a.lines)
        if (line[0] != '\0') host->echo_message(line, HOST_MSG_INGAME);
    host->centre_message(kCentreFont, a.colour, a.seconds, a.lines[0], a.lines[1], a.lines[2], 0, 0);
}

// Needs the result and the winner and disqualification flags already set in the world, since the
// text is composed from them.
void announce_game_end(WorldState* world)
{
    play_end_sound(world);
    game_end_zoom(world);
}
