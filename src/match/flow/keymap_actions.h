#pragma once
// The key map's conditions and effects: what each command key checks and does. The table that ties
// keys to them, and the key handler that reads it, are in keymap.cpp.

struct WorldState;

extern int space_lockout_time;  // ms clock; before it space does not start a new game from a replay
void set_space_lockout(int time_ms);

namespace key_actions {

struct KeyContext {
    WorldState* world;
    int key;
    int unicode;
    bool shift;
    bool ctrl;
};

bool always(const KeyContext&);
bool replay_shown(const KeyContext&);
bool no_replay_shown(const KeyContext&);
bool not_server_match(const KeyContext&);
bool not_online(const KeyContext&);
bool over_with_result(const KeyContext& k);
bool not_running(const KeyContext&);
bool running_server_match(const KeyContext&);
bool may_take_over(const KeyContext&);
bool camera_mode_is_not(int mode);
void open_screen(int action);
void open_chat_with_slash(const KeyContext&);
void space_from_replay(const KeyContext&);
void space_replay_result(const KeyContext&);
void space_commit(const KeyContext& k);
void space_ready(const KeyContext&);
void new_local_game(const KeyContext&);
void ghost_first_row(const KeyContext&);
void take_over(const KeyContext&);
void arm_keyframes(const KeyContext&);
void clear_keyframes(const KeyContext&);
void store_keyframe(const KeyContext&);
void commit_one_frame(const KeyContext&);
void pause_with(int frames);
void restart(const KeyContext&);
void next(const KeyContext&);
void previous(const KeyContext&);
void default_camera(const KeyContext&);
void orbital_camera(const KeyContext&);
void free_camera(const KeyContext&);
void zelk_camera(const KeyContext&);
void uke_camera(const KeyContext&);
void keyframe_playback(const KeyContext&);
void ghost_both_toggle(const KeyContext&);
bool player_editable(const KeyContext&);
bool joint_editable(const KeyContext&);
void hold_or_relax_all(const KeyContext&);
void forward_or_back(const KeyContext&);
void hold_or_relax(const KeyContext&);
bool wrist_grip_editable(const KeyContext& k);
void toggle_hand(const KeyContext&);

template <int Mode>
bool camera_mode_not(const KeyContext&)
{
    return camera_mode_is_not(Mode);
}

template <int Action>
void open(const KeyContext&)
{
    open_screen(Action);
}

template <int Frames>
void pause(const KeyContext&)
{
    pause_with(Frames);
}

}  // namespace key_actions
