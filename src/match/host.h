#pragma once
// The match's one host: everything the match asks of the layers above it, one slot per need, grouped by the
// layer that provides it (the program's window and clock, the renderer, the interface, online play, scripts,
// appearance). What the match or the ground floor below it does itself (options, sounds, the sound log,
// history, replays, the ghost) is a direct call, never a slot.
//
// Every slot starts with a harmless default (nothing happens, answers are 0 or "none"). src/shell/entry fills
// each slot in one place, one file per provider (program_slots.cpp, render_slots.cpp, ...); the program's
// wiring test fails on a slot left at its default unless it lists it with the issue that fills it. Tests
// put fakes in. A new slot: a member in its group here, its default and its table row in host.cpp, and
// its fill in the provider's file under src/shell/entry (or a row in the wiring test's list).
#include "shell/base/host_slots.h"

// Script hook events, numbered like the hook table of the script host.
enum HookEvent {
    HOOK_NEW_GAME = 0, HOOK_NEW_MP_GAME = 1, HOOK_ENTER_FRAME = 2, HOOK_END_GAME = 3, HOOK_LEAVE_GAME = 4,
    HOOK_ENTER_FREEZE = 5, HOOK_EXIT_FREEZE = 6, HOOK_PLAY = 17
};

// Chat line kinds (the values of MSGTYPE).
constexpr int HOST_MSG_NONE = 0, HOST_MSG_SERVER = 1, HOST_MSG_URL = 2, HOST_MSG_INGAME = 4,
              HOST_MSG_USER = 8, HOST_MSG_PLAYER = 16, HOST_MSG_PRIVATE = 32;

// The interface's actions (its action table) that the match opens.
inline constexpr int kActionPlaying = 0, kActionMods = 3, kActionShaders = 4, kActionFlameBrowser = 5,
                     kActionSaveReplay = 6, kActionGameRules = 13, kActionMainMenu = 15, kActionChatInput = 27,
                     kActionLogin = 28, kActionFlameForge = 31;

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

// A camera keyframe as replays carry it.
struct CameraKey {
    int frame;
    float target[3];
    float eye[3];
};

// How a match start takes the customisation that arrived for its players. A server match copies each received
// record over the player's and keeps what was received in the player's item file; a replay shows its players
// with the looks it carries but writes nothing; a local match reads the item files alone.
enum CustomsStart : int { CUSTOMS_START_LOCAL = 0, CUSTOMS_START_SERVER = 1, CUSTOMS_START_REPLAY = 2 };

struct MatchHost {
    // --- program: the window, the clock, screenshots, the video toggles ---
    int (*clock_ms)();                          // milliseconds since start
    int (*window_has_mouse_focus)();
    int (*window_has_key_focus)();
    void (*flash_window)();                     // the taskbar flash
    void (*set_mouse_look)(int on);             // grab the input and turn with the mouse, or release it
    void (*take_screenshot)();
    void (*set_caption_version)(const char* text);
    void (*release_keyboard_to_game)();         // the game view has the keyboard again
    void (*toggle_video_option)(const char* option);  // toggle_<option>: shaders, fluid, reflection, ...

    // --- render: blood drops, markers, the camera, drawing ---
    // A blood drop leaving a part at a point in a direction (k: drop kind, amount: strength).
    void (*emit_blood)(int player, int part, const double pos[3], const double dir[3], int k, double amount);
    // A drop from an impact at a point, directed along dir.
    void (*impact_blood)(int player, int part, const double pos[3], const double dir[3]);
    void (*blood_drop_hit)(int blood_index, double speed_squared);  // a drop met the ground
    void (*slow_blood_drops)();
    void (*reset_blood)();                      // match start: every drop back in the pool
    float (*get_blood_amount)();                // how much blood hit something since the last reset
    void (*reset_blood_amount)();
    void (*enable_live_blood_drops)();          // after a ghost preview: drops still alive move again
    int (*blood_life)(int drop);                // the frame snapshots keep the drops' lives
    void (*set_blood_life)(int drop, int life);
    void (*clear_floor_blood)();                // blood stains on the floor
    void (*camera_keys)(int key_bits);          // the held camera keys, read by the camera every frame
    void (*camera_command)(int command);        // CameraCommand: the key map's camera changes
    const char* (*camera_state_text)();         // the keyframe recording state, as the chat shows it
    void (*camera_record_tick)(int match_frame);  // keyframe recording, every frame
    void (*reset_match_camera)(int angle);      // the fight camera's yaw at a start
    int (*camera_mode)();
    void (*set_camera_mode)(int mode);
    int (*camera_record_state)();
    void (*set_camera_record_state)(int state);
    void (*clear_camera_keyframes)();           // up to 256 slots
    void (*set_camera_keyframe)(int frame, const float target[3], const float eye[3]);
    int (*get_camera_keyframe)(int slot, CameraKey* out);  // 0 when the slot exists
    int (*camera_keyframes_exist)();
    void (*build_camera_path)();
    void (*draw_frame)();
    void (*draw_mode_screen)();
    int (*shader_path_active)();

    // --- interface: the chat printer, chat, centre message and shouts, menus and actions, the console ---
    void (*echo_message)(const char* text, int msgtype);
    // The centre message: font, palette colour, seconds, up to three lines (null: empty); pause: a running
    // match pauses while it shows; shadow: palette colour of a shadow one pixel above, 0 none.
    void (*centre_message)(int font, int colour, int seconds, const char* line1, const char* line2,
                           const char* line3, int pause, int shadow);
    void (*clear_centre_message)();             // every new match
    void (*shout)(const char* text);
    void (*chat_scroll)(int how);               // 0 one row down, 1 one row up, 2 top, 3 bottom
    void (*chat_toggle_lines)();                // Tab: 5 chat lines or 22
    void (*chat_send_input)();
    void (*hide_chat_input)();
    void (*chat_mouse_move)(int x, int y);
    int (*open_chat_url)(int x, int y);         // 0 when a link under the pointer was opened
    void (*clear_chat)();
    void (*run_console_file)(const char* name);
    int (*text_field_has_focus)();              // a GUI text field takes the keys
    int (*current_action)();                    // the open screen, -1 none
    void (*open_action)(int action, const char* text);  // text: the chat input's first text, or null
    void (*action_back)();
    int (*action_shows_world)(int action);      // 1 when the 3D view is drawn behind the screen
    void (*hide_display)(int display);
    void (*menu_scroll_tick)(int frame_counter);

    // --- online: the game-server link and the room links ---
    int (*server_link_up)();                    // 1 when the game-server link is up
    int (*send_server_line)(const char* line);  // 0 sent
    void (*send_ready)();
    void (*send_joint_states)(int batch);
    void (*poll_server_link)();
    void (*close_server_link)();
    // What game-server lines do above the match:
    void (*server_chat)(int tab, const char* text, int msgtype);  // a line in chat tab `tab` (0: the main tab)
    int (*chat_tab_of_client)(int client_id);                      // the tab bound to a client id, -1 none
    // A WHISPER line: the line's integer (the addressee), the sender's id and name (31 characters), the text.
    void (*server_whisper)(int to, int from, const char* name, const char* text);
    void (*run_server_command)(const char* line);                  // RUN: a console line from the server
    void (*forward_server_link)(const char* address);              // FORWARD
    void (*queue_server_download)(const char* request);            // UGC: a download request
    void (*store_money)(int money, int second);                    // MONEY
    void (*add_shout)(const char* data);                           // SHOUT: the shout's data, as received
    void (*poll_room_links)();
    const char* (*bout_name)(int i);            // the room's bout names (online matches); null when none

    // --- scripts ---
    int (*call_hook)(int event, int a, int b);  // script hook; answer used by few events
    int (*key_hook)(int down, int key);
    int (*mouse_hook)(int kind, int button, int x, int y);  // kind 0 down, 1 up, 2 move; non-zero consumed
    int (*select_hook)(int kind, int player, int index);    // kind 0 player, 1 body, 2 joint
    int (*player_pickable)(int player);         // 0 when scripts made the player unpickable
    int (*run_script)(const char* name);        // 0 when it ran
    void (*announce_callback)(int value, const char* text);  // ANNOUNCE: the scripts' announce_callback

    // --- appearance: customisation, trails, the web login and downloads ---
    void (*update_trails)();
    void (*reset_trails)();                     // every start and reset: the trails empty
    // Every match start (CustomsStart): each player's looks loaded again, the received records applied first
    // where the start says so.
    void (*apply_received_customs)(int start);
    void (*clear_all_customs)();                // the received customisation records
    // The received customisation records (BODCOL, GRADCOL1, ... lines).
    void (*customs_line)(const char* keyword, int player, const char* args);
    void (*shop_trails)();                      // the shop replay: every trail slot on, shop colours, 300 frames
    void (*customs_downloaded)();               // the download flags the frame reads and clears
    const char* (*account_name)();
    // The remembered login: loads the user's equipment and textures and queues the customisation
    // download; 1 when a login was found.
    int (*prepare_login)();
};

MatchHost* match_host();
// Puts every slot back to its default.
void reset_match_host();
// The defaults and the slot table, for the wiring test.
HostView match_host_view();
