#pragma once
// The program's wiring: every host of the layers that call upward, and the providers that fill their slots.
// Each provider has one file here and fills every slot its layer answers, in whichever host it is:
//   program_slots.cpp  the window, the clock, screenshots, the video toggles (shell platform and base)
//   match_slots.cpp    the game's callbacks, the settings around the loop, the sound log's frame
//   render_slots.cpp   blood drops, the camera, drawing, the scene frame (the renderer)
//   shader_slots.cpp   the GLSL path's toggle, the floor's blood stains, the POV-Ray scene export
//   chat_slots.cpp     the chat printer and layout, the centre message, shouts, the console (the interface)
//   online_slots.cpp   the game-server session, and what its lines do above the match
//   interface_slots.cpp the GUI manager, the action table, the chat input, the current screen
//   script_slots.cpp   the event, key, mouse, pick, drawing, camera and console hooks (the scripts)
//   appearance_slots.cpp  customisation records, trails, flames, what downloads brought
//   lobby_slots.cpp    the chat-room links, the room's members for the HUD and the replay writer
//   web_slots.cpp      the account and the remembered login (the web services)
// A slot is filled in exactly one of them;
// tests/program/wiring_test.cpp fails on a slot no provider fills unless its list names the slot with the issue
// that will fill it.

struct AppCallbacks;
struct BaseHost;
struct MatchHost;
struct RenderHost;

struct Hosts {
    AppCallbacks* app;  // the platform's (the record game_main hands to the run loop)
    BaseHost* base;     // the ground floor's
    MatchHost* match;
    RenderHost* render;
};

struct SlotProvider {
    const char* name;
    void (*fill)(const Hosts& hosts);
};

void fill_program_slots(const Hosts& hosts);
void fill_match_slots(const Hosts& hosts);
void fill_render_slots(const Hosts& hosts);
void fill_shader_slots(const Hosts& hosts);
void fill_chat_slots(const Hosts& hosts);
void fill_online_slots(const Hosts& hosts);   // also the game-server session's own record (SessionCalls)
void fill_interface_slots(const Hosts& hosts);
void fill_script_slots(const Hosts& hosts);
void fill_appearance_slots(const Hosts& hosts);
void fill_lobby_slots(const Hosts& hosts);   // also the chat-room links' record (RoomLinkCalls)
void fill_web_slots(const Hosts& hosts);

// Every provider, in the order fill_app_callbacks runs them.
extern const SlotProvider slot_providers[];
extern const int slot_provider_count;

// render_slots.cpp: the renderer's release and rebuild around every video-mode change.
void register_render_graphics();
// script_slots.cpp: the script textures' release and rebuild around every video-mode change.
void register_script_graphics();
// script_slots.cpp: the console line runner the script host is made with (run_cmd).
enum class ScriptCmdOrigin;
int run_script_console_line(const char* utf8_line, ScriptCmdOrigin origin);
// render_slots.cpp: the renderer's start-up step, which runs the loop (game_main calls it).
void run_renderer(int argc, char** argv, const AppCallbacks* callbacks);

// chat_slots.cpp: the chat's measures follow the renderer's fonts (registered after the renderer's graphics).
void register_chat_graphics();
// chat_slots.cpp: the chat tabs and the centre message, made before anything may print.
int make_chat();
// chat_slots.cpp: a line as the user types it into the chat ("/" and a console command, or a chat line).
void send_typed_chat(const char* text);

// demo_keys.cpp: ZK_DEMO_KEYS, the key taps a test pushes into the event queue.
void read_demo_keys();
void push_demo_keys();  // once per frame callback; nothing when no keys were given
// web_slots.cpp: the download thread's completion texts into chat tab 0 (once per frame callback).
void show_download_messages();
// match_end_report.cpp: ZK_REPORT_MATCH_END, a line with the world state's hash when a live match ends.
void report_match_end();  // once per frame callback, after the frame
