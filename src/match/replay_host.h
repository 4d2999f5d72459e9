#pragma once
// What the replay code asks of the renderer, the appearance code, the online link and the GUI. Every slot
// starts with a harmless default (nothing happens); the program fills them at start and tests put fakes in.

struct CameraKey {
    int frame;
    float target[3];
    float eye[3];
};

struct ReplayHost {
    // Appearance: the received customisation records (BODCOL, GRADCOL1, ... lines); match_host clears them.
    void (*customs_line)(const char* keyword, int player, const char* args);
    // Renderer: camera keyframes (up to 256 slots), the keyframe recording state and the fight camera.
    void (*clear_camera_keyframes)();
    void (*set_camera_keyframe)(int frame, const float target[3], const float eye[3]);
    int (*get_camera_keyframe)(int slot, CameraKey* out);   // 0 when the slot exists
    int (*camera_record_state)();
    void (*set_camera_record_state)(int state);
    void (*build_camera_path)();
    void (*set_camera_mode)(int mode);
    int (*camera_keyframes_exist)();
    void (*reset_match_camera)(float angle);
    // Online: the room's bout names (online matches), the main server link.
    const char* (*bout_name)(int i);   // null when none
    int (*server_connected)();
    void (*close_server_link)();
    // GUI and scripts.
    void (*hide_display)(int display);
    int (*run_script)(const char* name);
    // Shell: the sound log of a frame, replayed with the frame snapshots.
    void (*sound_log_play_frame)(int frame);
    // Frame snapshots: the life of a blood drop (renderer) and a player's ground-impact marker (match flow).
    int (*blood_life)(int drop);
    void (*set_blood_life)(int drop, int life);
    void (*get_impact_marker)(int player, float values[8]);
    void (*set_impact_marker)(int player, const float values[8]);
    // The shop replay's trails: every trail slot on with the shop colours and 300 frames of life.
    void (*shop_trails)();
};

ReplayHost* replay_host();
void reset_replay_host();
