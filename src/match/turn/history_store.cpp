/*
 * Records match frames into a fixed array of entries and puts them back into the physics bodies
 * and player records for playback. store_history_frame fills the entry at the world's
 * history_index and moves on only when something worth keeping was recorded. apply_history_frame
 * reads the entry at replay_index and moves on only when that entry carries the requested frame
 * number, so entries may have gaps between their frames. Both paths share the same row per player
 * slot and the same packing of environment objects. clear_history cuts the array back and moves
 * both indexes to the cut.
 */
#include "match/turn/history_store.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include <ode/ode.h>

#include "match/world/env_objects.h"
#include "match/world/match_end.h"
#include "match/world/physics.h"
#include "match/world/players.h"
#include "shell/base/text_helpers.h"

namespace {

HistoryEntry history[kHistorySize];
// Entries at and above this one were never handed out since they were last cleared: a clear stops here,
// so that starting a match or reading a replay does not wipe all 256 entries (1.9 MB) every time.
int touched_entries = 0;

// Writable entries are handed out through here, which keeps touched_entries a true upper bound for
// clear_history. Touching entry 9 raises it to at least 10; touching entry 3 afterwards changes
// nothing.
HistoryEntry* touch(int i)
{
    if (i + 1 > touched_entries) touched_entries = i + 1;
    return &history[i];
}

// The real players that take part in recording and playback: built, not ghost copies, within the entry rows.
PlayerRecord* history_player(int slot)
{
    // Both limits are tested before the lookup: the slot doubles as the row index in the entry
    // arrays, so a slot past kHistoryPlayers would write outside them.
    if (slot >= get_players_created() || slot >= kHistoryPlayers) return nullptr;
    PlayerRecord* p = get_player(slot);
    return p != nullptr && p->is_ghost_copy == 0 ? p : nullptr;
}

// Besides NaN and infinity, a magnitude above one million fails, and one bad component rejects the
// whole vector.
bool finite(const double* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i]) || std::fabs(v[i]) > 1.0e6) return false;
    return true;
}

// Values read from files reach the physics only when they are usable: finite, and a quaternion not near zero.
bool usable_quaternion(const double* q)
{
    // The engine normalises a quaternion when it is set, which needs a length to divide by. The
    // squared length must exceed 1e-12, a length of about 0.000001, so the all-zero quaternion of
    // a cleared entry is refused and the body keeps its orientation.
    return finite(q, 4) && q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3] > 1.0e-12;
}

void copy3(double out[3], const dReal* v) { out[0] = v[0], out[1] = v[1], out[2] = v[2]; }

void record_bodies(const PlayerRecord& p, int row, HistoryEntry* entry)
{
    for (int b = 0; b < kHistoryBodies; ++b) {
        if (p.body[b] == nullptr) continue;
        copy3(entry->position[row][b], dBodyGetPosition(p.body[b]));
        const dReal* q = dBodyGetQuaternion(p.body[b]);
        for (int k = 0; k < 4; ++k) entry->orientation[row][b][k] = q[k];
        copy3(entry->linear_velocity[row][b], dBodyGetLinearVel(p.body[b]));
        copy3(entry->angular_velocity[row][b], dBodyGetAngularVel(p.body[b]));
    }
    // The bits are added, not assigned, because record_frame has already set the emote and break
    // bits for this row.
    entry->flags[row] |= HIST_BODY_STATE;
}

void record_env(HistoryEntry* entry)
{
    // Objects without a body take no slot. If only objects 0 and 2 have bodies, they land in slots
    // 0 and 1. apply_env counts in the same way, so playback needs the same objects to have bodies
    // as at recording.
    int slot = 0;
    for (int i = 0; i < kHistoryEnvObjects; ++i) {
        EnvObject* obj = get_env_object(i);
        if (obj == nullptr || obj->body == nullptr) continue;
        copy3(entry->env_position[slot], dBodyGetPosition(obj->body));
        const dReal* q = dBodyGetQuaternion(obj->body);
        for (int k = 0; k < 4; ++k) entry->env_orientation[slot][k] = q[k];
        copy3(entry->env_angular_velocity[slot], dBodyGetAngularVel(obj->body));
        copy3(entry->env_linear_velocity[slot], dBodyGetLinearVel(obj->body));
        ++slot;
    }
    entry->env_recorded = 1;
}

void apply_bodies(PlayerRecord& p, int row, const HistoryEntry* entry)
{
    // Each quantity has its own flag and its own check, so a partly filled or partly unusable
    // entry sets what it can and leaves the body's other values as the simulation has them.
    const int flags = entry->flags[row];
    for (int b = 0; b < kHistoryBodies; ++b) {
        dBodyID body = p.body[b];
        if (body == nullptr) continue;
        const double* pos = entry->position[row][b];
        const double* q = entry->orientation[row][b];
        const double* w = entry->angular_velocity[row][b];
        const double* v = entry->linear_velocity[row][b];
        if ((flags & HIST_POSITION) && finite(pos, 3)) dBodySetPosition(body, pos[0], pos[1], pos[2]);
        if ((flags & HIST_ORIENTATION) && usable_quaternion(q)) {
            dQuaternion quat = {q[0], q[1], q[2], q[3]};
            dBodySetQuaternion(body, quat);
        }
        if ((flags & HIST_ANGULAR_VELOCITY) && finite(w, 3)) dBodySetAngularVel(body, w[0], w[1], w[2]);
        if ((flags & HIST_LINEAR_VELOCITY) && finite(v, 3)) dBodySetLinearVel(body, v[0], v[1], v[2]);
    }
}

// Grips, joint requests and breaks of one player from an entry.
void apply_inputs(int slot, PlayerRecord& p, int row, const HistoryEntry* entry)
{
    p.pending_grip_left = entry->grip_left[row];
    p.pending_grip_right = entry->grip_right[row];
    for (int j = 0; j < kHistoryJoints; ++j) {
        const int state = entry->joint_state[row][j];
        // Joint requests outside 0 to 4 become 0, which record_frame treats as no request.
        p.pending_joint_state[j] = state >= 0 && state <= 4 ? state : 0;
        const int kind = entry->breaks[row][j];
        // A joint that is already broken is skipped, so applying the same entry twice does not
        // break it again.
        if ((kind == 1 || kind == 2) && p.joint_state_rec[j].broken == 0) break_joint(slot, j, kind);
    }
}

// There are no flags per object here; the caller tests env_recorded for the whole entry.
void apply_env(const HistoryEntry* entry)
{
    int slot = 0;
    for (int i = 0; i < kHistoryEnvObjects; ++i) {
        EnvObject* obj = get_env_object(i);
        if (obj == nullptr || obj->body == nullptr) continue;
        const double* pos = entry->env_position[slot];
        const double* q = entry->env_orientation[slot];
        const double* w = entry->env_angular_velocity[slot];
        const double* v = entry->env_linear_velocity[slot];
        if (finite(pos, 3)) dBodySetPosition(obj->body, pos[0], pos[1], pos[2]);
        if (usable_quaternion(q)) {
            dQuaternion quat = {q[0], q[1], q[2], q[3]};
            dBodySetQuaternion(obj->body, quat);
        }
        if (finite(w, 3)) dBodySetAngularVel(obj->body, w[0], w[1], w[2]);
        if (finite(v, 3)) dBodySetLinearVel(obj->body, v[0], v[1], v[2]);
        ++slot;
    }
}

}  // namespace

// The entry counts as touched even if the caller only reads it, because the returned pointer
// allows writing.
HistoryEntry* get_history_entry(int i) { return i >= 0 && i < kHistorySize ? touch(i) : nullptr; }

// Returns the number of recorded items, with one extra for a full frame so that it counts even
// when nobody did anything. A left grip request and two joint requests give 3, or 4 when full.
// Recording also consumes emotes and break marks, so a second call for the same frame no longer
// finds them.
int record_frame(int full, HistoryEntry* entry)
{
    if (entry == nullptr) return 0;
    int count = full ? 1 : 0;
    // The entry may hold an earlier recording, so every row is reset, including those of slots
    // without a player.
    for (int row = 0; row < kHistoryPlayers; ++row) {
        entry->item_count[row] = full ? 1 : 0;
        entry->flags[row] = 0;
    }
    if (!full) entry->env_recorded = 0;

    for (int slot = 0; slot < kHistoryPlayers; ++slot) {
        PlayerRecord* p = history_player(slot);
        if (p == nullptr) continue;
        const int row = slot;
        auto item = [&] {
            ++count;
            ++entry->item_count[row];
        };
        entry->grip_left[row] = p->pending_grip_left;
        entry->grip_right[row] = p->pending_grip_right;
        if (p->pending_grip_left != 0) item();
        if (p->pending_grip_right != 0) item();
        if (p->emote_shown != 0) {
            // Clearing first keeps the tail of a longer earlier text out of the entry.
            std::memset(entry->emote_text[row], 0, kHistoryEmoteSize);
            n_strncpyz(entry->emote_text[row], p->emote_text, 32);
            entry->flags[row] |= HIST_EMOTE;
            item();
            p->emote_shown = 0;   // the bubble is recorded once
        }
        for (int j = 0; j < kHistoryJoints; ++j) {
            entry->joint_state[row][j] = p->pending_joint_state[j];
            if (p->pending_joint_state[j] != 0) item();
            const int kind = p->joint_state_rec[j].break_kind;
            entry->breaks[row][j] = kind;
            if (kind != 0) {
                entry->flags[row] |= kind == 1 ? HIST_DISMEMBER : HIST_FRACTURE;
                item();
                // The mark is taken down once recorded, otherwise the same break would be counted
                // and stored again in each later frame.
                p->joint_state_rec[j].break_kind = 0;
            }
        }
        record_bodies(*p, row, entry);
    }
    record_env(entry);
    // Body and environment states are already written by now but do not count as items. On 0 the
    // entry keeps its old frame number, and store_history_frame leaves the index alone, so the
    // next recording overwrites it.
    if (count == 0) return 0;
    for (int slot = 0; slot < kHistoryPlayers; ++slot) {
        const PlayerRecord* p = history_player(slot);
        if (p == nullptr) continue;
        entry->injury[slot] = p->injury;
        entry->score[slot] = p->score;
    }
    entry->frame = get_world()->match_frame;
    return count;
}

int store_history_frame(int full)
{
    WorldState* world = get_world();
    // When the array is full this returns 1 before recording, so pending emotes and break marks
    // are not consumed.
    if (world->history_index < 0 || world->history_index >= kHistorySize) return 1;
    if (record_frame(full, touch(world->history_index)) > 0) ++world->history_index;
    return 0;
}

int restore_history_frame(int frame)
{
    WorldState* world = get_world();
    // Never past the stored entries: after the last one there is nothing to play.
    const int index = world->replay_index;
    if (index < 0 || index >= kHistorySize || index >= world->history_index) return 1;
    const HistoryEntry* entry = &history[index];
    // With entries for frames 0 and 50 and replay_index at 1, asking for frame 20 changes nothing
    // and returns 1; the entry waits until frame 50 is asked for.
    if (entry->frame != frame) return 1;
    for (int slot = 0; slot < kHistoryPlayers; ++slot) {
        PlayerRecord* p = history_player(slot);
        if (p == nullptr) continue;
        apply_inputs(slot, *p, slot, entry);
        if (entry->flags[slot] & HIST_EMOTE) set_player_emote(slot, entry->emote_text[slot], 5);
        // Poses and velocities go in after the inputs and breaks, so the recorded body state is
        // what stands at the end.
        apply_bodies(*p, slot, entry);
    }
    if (entry->env_recorded) apply_env(entry);
    return 0;
}

// The index advances only after a successful restore. restore_history_frame alone can therefore
// repeat the same entry.
int apply_history_frame(int frame)
{
    if (restore_history_frame(frame) != 0) return 1;
    ++get_world()->replay_index;
    return 0;
}

// Works from an entry the caller supplies, so neither the indexes nor the frame number matter.
// Unlike restore_history_frame it also sets the hinge motors.
void apply_history_frame_player(int player, const HistoryEntry* entry)
{
    PlayerRecord* p = history_player(player);
    if (p == nullptr || entry == nullptr) return;
    apply_inputs(player, *p, player, entry);
    apply_bodies(*p, player, entry);
    const int flags = entry->flags[player];
    for (int j = 0; j < kHistoryJoints; ++j) {
        if (p->hinge[j] == nullptr) continue;
        const double vel = entry->hinge_velocity[player][j];
        const double fmax = entry->hinge_fmax[player][j];
        if ((flags & HIST_HINGE_VELOCITY) && physics_in_range(vel, kVelocity))
            dJointSetHingeParam(p->hinge[j], dParamVel, vel);
        // A motor's maximum force cannot be negative in the engine, hence the extra test that the
        // target velocity does not need.
        if ((flags & HIST_HINGE_FMAX) && physics_in_range(fmax, kStrength) && fmax >= 0)
            dJointSetHingeParam(p->hinge[j], dParamFMax, fmax);
    }
}

void clear_history(int a)
{
    if (a < 0) a = 0;
    if (a > kHistorySize) a = kHistorySize;
    // Entries from touched_entries up are still zero, from program start or an earlier clear. With
    // 10 touched and a = 4, entries 4 to 9 are wiped, 0 to 3 stay, and the mark drops to 4.
    for (int i = a; i < touched_entries; ++i) std::memset(&history[i], 0, sizeof history[i]);
    if (touched_entries > a) touched_entries = a;
    get_world()->history_index = a;
    // Playback also moves to the cut, where restore_history_frame finds nothing until a new entry
    // is stored.
    get_world()->replay_index = a;
}

void reset_history()
{
    clear_history(0);
    get_client_state()->replay_mode = 0;
    // Recorded entries are stamped with match_frame, so a new recording starts counting from 0
    // together with the emptied array.
    get_world()->match_frame = 0;
}
