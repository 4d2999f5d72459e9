#pragma once
// The program's wiring, one file each: what the game flow and the match ask of the renderer, the
// window, the sounds, the replays and the settings, filled in by fill_app_callbacks.

struct GameLinks;
struct MatchHost;

// render_links.cpp: the scene frame, the camera, the markers and the renderer's shell hooks.
void fill_render_links(GameLinks& links);
void fill_render_hosts(MatchHost* host);
void fill_render_shell_hooks();
void render_before_frame();  // keeps the 3D pass's view for the pick ray

// window_links.cpp: the taskbar flash, mouse look, key focus and the window caption.
void fill_window_links(GameLinks& links);

// sound_links.cpp: loading and freeing the 48 sounds; a failed audio device noted before the match.
void fill_sound_hooks();
void sound_links_at_prepare();

// replay_links.cpp: the replay control, the replay folder and the command line's replay.
void fill_replay_links(GameLinks& links);

// settings_links.cpp: "default.cfg" read at start and written at exit; options by name for the setup.
void fill_settings_hooks();

// message_links.cpp: chat and echo lines, the clock and screenshots' messages.
void fill_message_hosts(MatchHost* host);
void fill_message_links(GameLinks& links);

// demo_keys.cpp: ZK_DEMO_KEYS, the key taps a test pushes into the event queue.
void read_demo_keys();
void push_demo_keys();  // once per frame callback; nothing when no keys were given
