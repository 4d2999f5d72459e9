#pragma once
// The replay column of the line-command table: what each line of a replay file does to the history, the
// match set-up and the received looks. Handlers check every index they are given (players 0..1, joints 0..19)
// and drop what is out of range.
#include <cstddef>

struct MatchRules;

// The reader's state around one file: the history slot being filled and its frame, the staged rules.
void replay_reader_begin();   // clears the history, the received looks and the camera keyframes
void replay_reader_end();     // the history count becomes the last slot + 1; the staged rules go
int replay_reader_slot();
void replay_reader_set_slot(int slot);   // held within the store
int& replay_reader_frame();             // the frame of the slot being filled
MatchRules* replay_staged_rules();   // the staged rules, null when none is staged
// The staged rules record that TEAMS, ENGAGE and NEWGAME lines share (the game-server reader's NEWGAME handler
// takes it too): created empty on first use, discarded after the NEWGAME line.
MatchRules* line_staged_rules();
void discard_line_staged_rules();
int replay_file_version();

// A grab record of a player, as GRAB lines give it.
constexpr int kGrabRecords = 32;
struct GrabRecord {
    int used;
    int a, b, d;
    double point[3];
};
GrabRecord* get_grab_record(int player, int index);   // null out of range

#define ZK_REPLAY_HANDLER(name) void name(int zero, int value, const char* args, std::size_t length)
ZK_REPLAY_HANDLER(replay_newgame);
ZK_REPLAY_HANDLER(replay_teams);
ZK_REPLAY_HANDLER(replay_engage);
ZK_REPLAY_HANDLER(replay_bout);
ZK_REPLAY_HANDLER(replay_fight);
ZK_REPLAY_HANDLER(replay_fightname);
ZK_REPLAY_HANDLER(replay_author);
ZK_REPLAY_HANDLER(replay_version);
ZK_REPLAY_HANDLER(replay_frame);
ZK_REPLAY_HANDLER(replay_joint);
ZK_REPLAY_HANDLER(replay_grip);
ZK_REPLAY_HANDLER(replay_pos);
ZK_REPLAY_HANDLER(replay_qat);
ZK_REPLAY_HANDLER(replay_linvel);
ZK_REPLAY_HANDLER(replay_angvel);
ZK_REPLAY_HANDLER(replay_p_pos);
ZK_REPLAY_HANDLER(replay_p_qat);
ZK_REPLAY_HANDLER(replay_p_linvel);
ZK_REPLAY_HANDLER(replay_p_angvel);
ZK_REPLAY_HANDLER(replay_hinge_ignored);
ZK_REPLAY_HANDLER(replay_crush);
ZK_REPLAY_HANDLER(replay_fract);
ZK_REPLAY_HANDLER(replay_emote);
ZK_REPLAY_HANDLER(replay_epos);
ZK_REPLAY_HANDLER(replay_eqat);
ZK_REPLAY_HANDLER(replay_eangvel);
ZK_REPLAY_HANDLER(replay_elinvel);
ZK_REPLAY_HANDLER(replay_p_env);
ZK_REPLAY_HANDLER(replay_grab);
ZK_REPLAY_HANDLER(replay_cam);
ZK_REPLAY_HANDLER(replay_rpg);
ZK_REPLAY_HANDLER(replay_rpg_strength);
ZK_REPLAY_HANDLER(replay_rpg_speed);
ZK_REPLAY_HANDLER(replay_rpg_dm_thresh);
#undef ZK_REPLAY_HANDLER
