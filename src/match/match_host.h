#pragma once
// Everything the match asks of the rest of the program goes through these slots. Each starts with a
// harmless default (nothing happens, hooks answer 0); the game fills them at start and tests put fakes in.
// Other subsystems may append slots at the end of the record.

// Script hook events, numbered like the hook table of the script host.
enum HookEvent {
    HOOK_NEW_GAME = 0, HOOK_NEW_MP_GAME = 1, HOOK_ENTER_FRAME = 2, HOOK_END_GAME = 3, HOOK_LEAVE_GAME = 4,
    HOOK_ENTER_FREEZE = 5, HOOK_EXIT_FREEZE = 6
};

// Chat line kinds (the values of MSGTYPE).
constexpr int HOST_MSG_NONE = 0, HOST_MSG_SERVER = 1, HOST_MSG_URL = 2, HOST_MSG_INGAME = 4,
              HOST_MSG_USER = 8, HOST_MSG_PLAYER = 16, HOST_MSG_PRIVATE = 32;

// Camera events the match raises.
enum CameraEvent { CAMERA_RESET_MATCH = 0 };

struct PlayerRecord;
struct WorldState;

struct MatchHost {
    // --- other subsystems ---
    int (*call_hook)(int event, int a, int b);                 // script hook; answer used by few events
    void (*play_sound)(int sound_id, float volume);
    // A blood drop leaving a part at a point in a direction (k: drop kind, amount: strength).
    void (*emit_blood)(int player, int part, const double pos[3], const double dir[3], int k, double amount);
    void (*blood_drop_hit)(int blood_index, double speed_squared);  // a drop met the ground
    void (*slow_blood_drops)();
    void (*update_trails)();
    void (*echo_message)(const char* text, int msgtype);
    void (*shout)(const char* text);
    void (*camera_event)(int event);
    int (*send_server_line)(const char* line);                 // 0 sent
    int (*server_link_up)();                                   // 1 when the game-server link is up
    void (*draw_scene)();
    void (*end_turn_alert)();
    int (*clock_ms)();                                         // milliseconds since start

    // --- match parts built beside the core (history, snapshots, ghost, flow, sounds) ---
    void (*record_history)(int turn_started);                  // store the current frame
    void (*store_received_history)();                          // server match: entry for awaited_frame
    int (*play_history_frame)(int frame);                      // replay: apply entry of this frame
    void (*record_frame_snapshot)(int frame);
    void (*record_frame_texts)(int frame);
    void (*ghost_end)();                                       // end the ghost preview
    void (*ghost_start)(int all_players);                      // 0: the selected player; 1: all
    int (*ghost_preference)();                                 // 1 one player, 2 all
    void (*match_sounds)(WorldState* world);
    void (*toggle_pause)();
    void (*announce_winner)();
    void (*autosave_replay)();
    void (*next_replay_in_slideshow)();
    void (*start_replay_playback)();
    void (*start_replay_slideshow)();
    void (*hit_button_step)();
    void (*add_impact_marker)(const double pos[3], float strength);
    void (*apply_received_customs)();
    void (*draw_break_marker)(int player, int joint, int kind);
    void (*refresh_ghost)();                                   // restart the ghost preview
    void (*show_dq_marker)(int player);
    // A drop from an impact at a point, directed along dir.
    void (*impact_blood)(int player, int part, const double pos[3], const double dir[3]);
    void (*freeze_sound)();
    void (*reset_blood)();                                     // match start: every drop back in the pool
    void (*clear_frame_snapshots)();
    void (*reset_history)();
    void (*pick_player)(int player);
    void (*match_start_extras)(int game_type, int keep);       // trails, centre lines, markers, sound log
    int (*received_history_frame)();                           // frame of the entry the server sent, -1 none
    void (*apply_received_history)();                          // applies that entry to players 0 and 1
    void (*clear_server_game_info)();
    int (*get_program_option)(const char* name);               // 0 when unknown
    void (*set_program_option)(const char* name, int value);
    // --- appearance and blood the game starts and replays clear ---
    void (*clear_all_customs)();                               // the received customisation records
    void (*clear_floor_blood)();                               // blood stains on the floor
};

MatchHost* match_host();
// Puts every slot back to its default.
void reset_match_host();
