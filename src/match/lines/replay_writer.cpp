/*
 * Turns the recorded history and the current match data into replay text and saves it through a
 * temporary file. The header goes out first, then the stored turns in history order, then the
 * camera keys. All text passes through one Writer, which remembers the first failure, so the line
 * writers check nothing and the save is judged once, before it is committed or abandoned.
 * Autosaving builds a path from the players' names and results and then runs the same save,
 * relying on errno to explain a failure.
 */
#include "match/lines/replay_file.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "match/host.h"
#include "match/turn/history_store.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "match/world/world_def.h"
#include "shell/base/program_folder.h"
#include "shell/base/program_options.h"
#include "shell/base/replacing_file.h"
#include "shell/base/safe_name.h"
#include "shell/base/text_helpers.h"

namespace {

// Pieces appended one after another (also keeps g++ 12 from a false overlap warning on chained string adds).
std::string join(std::initializer_list<std::string_view> parts)
{
    std::string out;
    for (std::string_view part : parts) out.append(part);
    return out;
}

// Texts go into the file as they are ("%" stays "%"), but never break a line: line ends become blanks.
std::string plain(const char* text)
{
    std::string out = text != nullptr ? text : "";
    for (char& c : out)
        if (c == '\n' || c == '\r') c = ' ';
    return out;
}

// The returned pointer is borrowed, not a copy. A null bout name falls back to the player's
// record, and a player without a record gets an empty name.
const char* player_name(int i, int bout_names)
{
    if (bout_names != 0) {
        const char* name = match_host()->bout_name(i);
        if (name != nullptr) return name;
    }
    const PlayerRecord* p = get_player(i);
    return p != nullptr ? p->name : "";
}

// The file is borrowed: Writer never closes it. Once ok is false it stays false and put writes
// nothing more, so a series of calls needs just one check at the end.
struct Writer {
    std::FILE* file;
    bool ok = true;
    void put(const std::string& s) { ok = ok && std::fwrite(s.data(), 1, s.size(), file) == s.size(); }
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        char buffer[1024];
        va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        // Text of 1024 bytes or more fails the whole save instead of leaving a cut line in the
        // replay. Texts of unknown length, such as names, therefore go through put.
        if (n < 0 || static_cast<std::size_t>(n) >= sizeof buffer) ok = false;
        else put(std::string(buffer, static_cast<std::size_t>(n)));
    }
};

void write_header(Writer& w, int players, int bout_names)
{
    const ClientState* client = get_client_state();
    const WorldState* world = get_world();
    w.put("#!/usr/bin/zelkadon\n");
    w.put(std::string("#made with zelkadon-") + kReplayVersionText + "\n");
    w.printf("#SCORE %i", static_cast<int>(get_player(0)->score));
    for (int i = 1; i < players; ++i) w.printf(" %i", static_cast<int>(get_player(i)->score));
    w.put("\n");
    w.printf("#WIN %i", world->result);
    // A flag of -1 leaves the player out of the list: with two players and flags -1 and 1, only
    // the second name follows the result.
    for (int i = 0; i < players; ++i)
        if (world->winner_flags[i] != -1) w.put(join({" ", plain(player_name(i, bout_names))}));
    w.put("\n");
    w.put("VERSION 0\n");
    w.put(join({"FIGHTNAME 0; ", plain(client->fight_name), "\n"}));
    for (int i = 0; i < players; ++i) w.put(join({"BOUT ", std::to_string(i), "; ", plain(player_name(i, bout_names)), "\n"}));
    w.put(join({"AUTHOR 0; ", plain(client->author), "\n"}));

    const MatchRules* rules = get_match_rules();
    if (rules->rpg != 0) {
        for (int i = 0; i < players; ++i) {
            const int* r = get_player(i)->rpg;
            const int* at = kRpgLineToRecord;  // the line's order: x, y, z, speed, endurance, strength
            w.printf("RPG %i;%i %i %i %i %i %i\n", i, r[at[0]], r[at[1]], r[at[2]], r[at[3]], r[at[4]], r[at[5]]);
        }
    }
    if (rules->engage_set != 0) {
        for (int i = 0; i < players; ++i) {
            const float* p = rules->engage_position[i];
            const int* r = rules->engage_rotation[i];
            w.printf("ENGAGE %i; %f %f %f %i %i %i\n", i, p[0], p[1], p[2], r[0], r[1], r[2]);
        }
    }
    // The line gives the player count and then one team per player, so teams 1, 2, 1 become "TEAMS
    // 3;1 2 1".
    if (rules->num_teams > 1) {
        w.printf("TEAMS %i;%i", players, get_player(0)->team);
        for (int i = 1; i < players; ++i) w.printf(" %i", get_player(i)->team);
        w.put("\n");
    }
    // The reader rejects a file without a NEWGAME line, so this one depends on no condition,
    // unlike the RPG, ENGAGE and TEAMS lines above it.
    w.put(format_newgame_line(client->game_type, rules));
}

// The values carry no body number: their place in the line is the body's index, so every body has
// to be written, in order. The format must take exactly three doubles.
void write_body_line(Writer& w, const char* keyword, int player, const double (*values)[3], const char* format)
{
    std::string line = join({keyword, " ", std::to_string(player), ";"});
    char buffer[128];
    for (int b = 0; b < kHistoryBodies; ++b) {
        std::snprintf(buffer, sizeof buffer, format, values[b][0], values[b][1], values[b][2]);
        line += buffer;
    }
    w.put(line + "\n");
}

void write_player(Writer& w, const HistoryEntry& e, int i)
{
    std::string line = join({"JOINT ", std::to_string(i), ";"});
    bool any = false;
    for (int j = 0; j < kHistoryJoints; ++j) {
        // State 0 is not written. Pairs name their joint, so gaps do no harm: joint 3 in state 1
        // and joint 5 in state 2 give "JOINT 0; 3 1 5 2" for player 0, and with no pairs the line
        // is dropped.
        if (e.joint_state[i][j] == 0) continue;
        line += join({" ", std::to_string(j), " ", std::to_string(e.joint_state[i][j])});
        any = true;
    }
    if (any) w.put(line + "\n");
    if (e.grip_left[i] != 0 || e.grip_right[i] != 0) w.printf("GRIP %i; %i %i\n", i, e.grip_left[i], e.grip_right[i]);
    // The flags tell which parts of this entry were recorded for the player; a part without its
    // bit gets no line, whatever its array holds.
    const int flags = e.flags[i];
    if (flags & HIST_POSITION) write_body_line(w, "POS", i, e.position[i], " %.8f %.8f %.8f");
    if (flags & HIST_ORIENTATION) {
        std::string q = join({"QAT ", std::to_string(i), ";"});
        char buffer[160];
        for (int b = 0; b < kHistoryBodies; ++b) {
            const double* o = e.orientation[i][b];
            std::snprintf(buffer, sizeof buffer, " %f %f %f %f", o[0], o[1], o[2], o[3]);
            q += buffer;
        }
        w.put(q + "\n");
    }
    if (flags & HIST_LINEAR_VELOCITY) write_body_line(w, "LINVEL", i, e.linear_velocity[i], " %f %f %f");
    if (flags & HIST_ANGULAR_VELOCITY) write_body_line(w, "ANGVEL", i, e.angular_velocity[i], " %f %f %f");
    // A joint holds one break value, so it lands in one of the two lines at most. With both flags
    // set, joint 4 at 1 and joint 7 at 2, player 0 gets "CRUSH 0; 4" and "FRACT 0; 7".
    for (int kind = 1; kind <= 2; ++kind) {
        if (!(flags & (kind == 1 ? HIST_DISMEMBER : HIST_FRACTURE))) continue;
        std::string marks = join({kind == 1 ? "CRUSH " : "FRACT ", std::to_string(i), ";"});
        for (int j = 0; j < kHistoryJoints; ++j)
            if (e.breaks[i][j] == kind) marks += join({" ", std::to_string(j)});
        w.put(marks + "\n");
    }
    if (flags & HIST_EMOTE) {
        char text[kHistoryEmoteSize];
        std::memcpy(text, e.emote_text[i], sizeof text);
        // The copy is closed here because plain reads up to a zero byte, and a text that fills the
        // whole array would have none.
        text[sizeof text - 1] = '\0';
        w.put(join({"EMOTE ", std::to_string(i), ";", plain(text), "\n"}));
    }
}

// Writes one line per quantity, each running over the moving objects in definition order.
void write_env(Writer& w, const HistoryEntry& e)
{
    const WorldDef* def = get_world_def();
    std::string lines[4] = {"EPOS 0;", "EQAT 0;", "EANGVEL 0;", "ELINVEL 0;"};
    int written = 0;
    char buffer[4][200];
    for (int i = 0; i < kHistoryEnvObjects && written < kHistoryEnvObjects; ++i) {
        const EnvObjectDef& obj = def->env_objects[i];
        if (!obj.defined || (obj.flag & ENV_FLAG_STATIC)) continue;
        // The history arrays are packed: they are indexed by the moving objects seen so far, not
        // by the object number. If object 1 is static, object 2 is read from entry 1.
        const double* p = e.env_position[written];
        const double* q = e.env_orientation[written];
        const double* a = e.env_angular_velocity[written];
        const double* v = e.env_linear_velocity[written];
        std::snprintf(buffer[0], sizeof buffer[0], " %.8f %.8f %.8f", p[0], p[1], p[2]);
        std::snprintf(buffer[1], sizeof buffer[1], " %.8f %.8f %.8f %.8f", q[0], q[1], q[2], q[3]);
        std::snprintf(buffer[2], sizeof buffer[2], " %.8f %.8f %.8f", a[0], a[1], a[2]);
        std::snprintf(buffer[3], sizeof buffer[3], " %.8f %.8f %.8f", v[0], v[1], v[2]);
        // The reader drops whatever exceeds its line buffer, so a piece that does not fit is left
        // out whole. The strict comparison allows 2047 bytes, which leaves room for the line feed
        // within 2048.
        for (int k = 0; k < 4; ++k)
            if (lines[k].size() + std::strlen(buffer[k]) < kReplayLineBuffer) lines[k] += buffer[k];
        ++written;
    }
    if (written == 0) return;
    for (const std::string& line : lines) w.put(line + "\n");
}

void write_camera(Writer& w)
{
    CameraKey key{};
    // Key 1 decides whether there is a camera path at all: if it is missing or at frame 0, not
    // even key 0 is written.
    if (match_host()->get_camera_keyframe(1, &key) != 0 || key.frame == 0) return;
    for (int slot = 0; slot < 256; ++slot) {
        if (match_host()->get_camera_keyframe(slot, &key) != 0) break;
        // Frame 0 is valid for the first key only; later it marks the end. Keys at frames 0, 50,
        // 120, 0 give three CAM lines.
        if (slot > 0 && key.frame == 0) break;
        w.printf("CAM %i; %.2f %.2f %.2f %.2f %.2f %.2f\n", key.frame, key.target[0], key.target[1], key.target[2],
                 key.eye[0], key.eye[1], key.eye[2]);
    }
}

}  // namespace

// On failure errno holds the cause when this returns. It is put aside around the diagnostics and
// the clean-up, since those calls may change it, and autosave_replay builds its message from it.
int file_save_history(const char* path, int bout_names)
{
    if (path == nullptr) {
        errno = ENOENT;
        return 1;
    }
    // The replay and autosave folders are made when missing.
    ensure_parent_dirs(path);
    ReplacingFile out;
    if (replacing_file_open(out, path, 0666) != 0) {
        const int saved = errno;
        std::fprintf(stderr, "Unable to open %s: %s\n", path, file_failure_text(saved));
        errno = saved;
        return 1;
    }
    std::FILE* file = out.file;
    Writer w{file};
    const WorldState* world = get_world();
    // At least one player is written, because the header reads player 0 unconditionally, and at
    // most as many as a history entry has room for.
    const int players = world->num_players < 1 ? 1 : (world->num_players > kHistoryPlayers ? kHistoryPlayers : world->num_players);
    write_header(w, players, bout_names);
    const int built = get_players_created();
    for (int n = 0; n < world->history_index && n < kHistorySize; ++n) {
        const HistoryEntry& e = *get_history_entry(n);
        bool any = false;
        // One player with items is enough for a FRAME line, which then lists the injuries of all
        // players followed by their scores, both cut to whole numbers.
        for (int i = 0; i < players; ++i) any = any || e.item_count[i] != 0;
        if (any) {
            w.printf("FRAME %i;", e.frame);
            for (int i = 0; i < players; ++i) w.printf(" %i", static_cast<int>(e.injury[i]));
            for (int i = 0; i < players; ++i) w.printf(" %i", static_cast<int>(e.score[i]));
            w.put("\n");
        }
        // The match may count more players than have been created, so the records are bounded by
        // both numbers before get_player is used.
        for (int i = 0; i < players && i < built; ++i) {
            if (get_player(i)->is_ghost_copy != 0 || e.item_count[i] == 0) continue;
            write_player(w, e, i);
        }
        if (e.env_recorded) write_env(w, e);
    }
    write_camera(w);
    if (!w.ok) {
        // A failed save need not have set errno, as when a formatted text was too long; EIO then
        // stands in so that the caller still has a reason.
        const int saved = errno != 0 ? errno : EIO;
        replacing_file_abandon(out);
        errno = saved;
    }
    // The order of the test matters: after a write failure the file is already abandoned and must
    // not reach the commit.
    if (!w.ok || replacing_file_commit(out) != 0) {
        const int saved = errno;
        std::fprintf(stderr, "Unable to open %s: %s\n", path, file_failure_text(saved));
        errno = saved;
        return 1;
    }
    return 0;
}

// Returns 0 with the name in out, or 1. The buffer is emptied before the names are checked, so a
// failure leaves an empty string in it.
int autosave_replay_name(char* out, int size)
{
    if (out == nullptr || size <= 0) return 1;
    out[0] = '\0';
    const WorldState* world = get_world();
    const int n = world->num_players < 1 ? 1 : (world->num_players > kHistoryPlayers ? kHistoryPlayers : world->num_players);
    std::string name = "autosave/";
    for (int i = 0; i < n; ++i) {
        const PlayerRecord* p = get_player(i);
        const std::string bare = safe_bare_name(p->name, 31);
        if (bare.empty()) return 1;
        if (i > 0) name += "_vs_";
        name += bare;
    }
    if (n > 2) {
        name += format_temp("-%.0f", get_player(0)->score);
        for (int i = 1; i < n; ++i) name += format_temp("_%.0f", get_player(i)->score);
    } else if (n == 2) {
        // Each player's result as the damage the opponent took.
        name += format_temp("-%.0f", get_player(1)->injury);
        name += format_temp("_%.0f", get_player(0)->injury);
    }
    // The cut comes before the ending is added, so the extension survives: 251 characters plus
    // ".rpl" make at most 255, which fits the caller's 300 bytes.
    if (name.size() >= 252) name.resize(251);
    name += ".rpl";
    n_strncpyz(out, name.c_str(), static_cast<std::size_t>(size));
    return 0;
}

void autosave_replay()
{
    if (get_client_state()->autosave_enabled == 0) return;
    // The user's "autosave" option (built-in default on) decides as well as the match's own permission.
    if (option_table[OPT_AUTOSAVE].value == 0) return;
    char path[300];
    if (autosave_replay_name(path, sizeof path) != 0) {
        match_host()->echo_message("Failed to save replay. players struct lack names", HOST_MSG_INGAME);
        return;
    }
    set_fight_name("vs");
    // No call may come between a failed save and the reading of errno below, or the message could
    // give the wrong reason.
    if (file_save_history(path, 0) != 0) {
        // The system's reason, such as a full disk or a folder that may not be written.
        const char* reason = file_failure_text(errno);
        match_host()->echo_message(format_temp("Failed to save replay to %s: %s", path, reason), HOST_MSG_INGAME);
        return;
    }
    match_host()->echo_message(format_temp("> %s", path), HOST_MSG_INGAME);
}
