#pragma once
// What the game flow (callbacks, key map, turn commit, ghost preview, match sounds) asks of the
// subsystems above the match: renderer, interface, scripts, online, replays. Each slot starts
// harmless (nothing happens, answers are 0 or "none"); the program fills them when it wires the
// callbacks, and tests put fakes in.

// What the camera keys ask of the camera (the chat texts are the key map's).
enum CameraCommand {
    kCameraDefault = 0,       // reset, mode 0, keyframe playback off, field of view 50, automatic step 0.97
    kCameraOrbitalSwap,       // modes 4 and 5 swap
    kCameraOrbital,           // aim at the stored free-camera target, field of view 50, mode 4, playback off
    kCameraFree,              // aim at the stored target, mode 3, playback off, field of view 50
    kCameraPlayer0,           // mode 1, playback off, field of view 90
    kCameraPlayer1,           // mode 2, playback off, field of view 90
    kCameraKeyframePlayback,  // playback on (state 3, mode 0), or off (state 0) when it was on
    kCameraArmKeyframes,      // clear the keyframes, arm the recording (state 1)
    kCameraClearKeyframes,    // clear the keyframes, recording off; in modes 3 to 5 aim at the stored aims
    kCameraStoreKeyframe,     // a keyframe at frame 0 when none exists, then one at the current frame
};

struct GameLinks {
    // --- blood drops (renderer): how much blood hit something since the last reset ---
    float (*get_blood_amount)();
    void (*reset_blood_amount)();
    void (*enable_live_blood_drops)();     // after a ghost preview: drops still alive move again
    // --- the server's result record: its "result extra" value (0 when none) ---
    int (*server_result_extra)();
    // --- interface ---
    int (*text_field_has_focus)();         // a GUI text field takes the keys
    int (*current_action)();               // the open screen, -1 none
    void (*open_action)(int action, const char* text);  // text: the chat input's first text, or null
    void (*action_back)();
    int (*action_shows_world)(int action); // 1 when the 3D view is drawn behind the screen
    void (*draw_mode_screen)();
    void (*chat_scroll)(int how);          // 0 one row down, 1 one row up, 2 top, 3 bottom
    void (*chat_toggle_lines)();           // Tab: 5 chat lines or 22
    void (*chat_send_input)();
    void (*hide_chat_input)();
    void (*chat_mouse_move)(int x, int y);
    int (*open_chat_url)(int x, int y);    // 0 when a link under the pointer was opened
    void (*release_keyboard_to_game)();    // no action current, the game view has the keyboard
    void (*clear_chat)();
    void (*menu_scroll_tick)(int frame_counter);
    // --- window ---
    int (*window_has_mouse_focus)();
    int (*window_has_key_focus)();
    void (*flash_window)();
    void (*set_mouse_look)(int on);        // grab the input and turn with the mouse, or release it
    void (*take_screenshot)();
    // --- camera (renderer) ---
    void (*camera_keys)(int key_bits);     // the held camera keys, read by the camera every frame
    void (*camera_command)(int command);   // CameraCommand: the key map's camera changes
    const char* (*camera_state_text)();    // the keyframe recording state, as the chat shows it
    void (*camera_record_tick)(int match_frame);        // keyframe recording, every frame
    void (*reset_match_camera)();          // at the program start: yaw 0
    void (*clear_camera_keyframes)();
    int (*camera_mode)();
    // --- drawing ---
    void (*draw_frame)();
    // --- replays (match data) ---
    void (*start_replay_playback)(int frame);
    int (*snapshot_playback_running)();
    void (*advance_replay_frame)();
    void (*restart_replay)();
    void (*next_replay)();
    void (*previous_replay)();
    void (*take_over_replay)();
    int (*load_replay_at)(int index);      // the slideshow: 0 when played
    int (*read_replay_file)(const char* path);
    const char* (*replay_argument)();      // a replay named on the command line, or null
    void (*apply_history_frame)();
    int (*list_replay_folder)();           // number of replays listed, -1 when the folder cannot be read
    // --- online ---
    int (*online)();                       // a server match with the main link connected
    void (*send_ready)();
    void (*send_joint_states)(int batch);
    void (*poll_server_link)();
    void (*poll_room_links)();
    // --- scripts ---
    int (*mouse_hook)(int kind, int button, int x, int y);  // kind 0 down, 1 up, 2 move; non-zero consumed
    int (*key_hook)(int down, int key);
    int (*select_hook)(int kind, int player, int index);    // kind 0 player, 1 body, 2 joint
    int (*player_pickable)(int player);    // 0 when scripts made the player unpickable
    void (*run_script)(const char* name);
    void (*run_console_file)(const char* name);
    // --- appearance ---
    void (*customs_downloaded)();          // the download flags the frame reads and clears
    const char* (*account_name)();
    // The remembered login: loads the user's equipment and textures and queues the customisation
    // download; 1 when a login was found.
    int (*prepare_login)();
    void (*set_caption_version)(const char* text);
};

GameLinks* game_links();
void reset_game_links();
