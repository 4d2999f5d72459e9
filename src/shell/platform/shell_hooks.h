#pragma once

// What the shell's run loop and event pump call in the subsystems above it. Each subsystem fills its
// own slots at start-up; a slot left null is skipped (nothing of that subsystem exists yet).

union SDL_Event;
struct AppCallbacks;

struct ShellHooks {
    // The rendering start-up step (render_options): remembers the clear colour, reads "-pause" and runs
    // run_application. When null, game_main runs run_application itself.
    void (*render_options)(int argc, char** argv, int width, int height, const AppCallbacks* callbacks);

    // Settings and the setup file (match).
    void (*load_settings)();
    void (*save_settings_on_exit)();
    // World look (render), before the graphics are built.
    void (*init_world_look)();
    // Client preparation before the start callback (match: login, customisation, first screen).
    void (*prepare_client)();
    // The scene frame (render): calls the frame callback once, or twice at frame rate 30, and draws.
    // When null the shell calls the frame callback itself.
    void (*run_scene_frame)(int width, int height, const AppCallbacks* callbacks);

    // The GuiManager (gui): made after the graphics, rebuilt on every video-mode change.
    void (*create_gui_manager)();
    void (*delete_gui_manager)();
    void (*gui_logic_and_draw)();
    void (*gui_push_input)(const SDL_Event* event);

    // Around a video reset (gui, render): the open action, the Hud, the chat layout, player textures.
    int (*current_action)();  // -1 when none is open
    void (*back_to_game)();
    void (*run_action)(int action);
    void (*show_hud)();
    void (*chat_reset_layout)();
    void (*refresh_player_textures)();
    void (*clear_taskbar_flash)();

    // Camera (render).
    int (*camera_mode)();
    int (*camera_record_state)();
    void (*set_camera_record_state)(int state);
    void (*camera_mouse_default)(int factor, int dx, int dy);
    void (*camera_mouse_free)(int dx, int dy);
    void (*camera_mouse_orbital)(int factor, int dx, int dy);
    void (*camera_mouse_shop)(int factor, int dx, int dy);
    void (*camera_keys_default)(int bits);
    void (*camera_keys_free)(int bits);
    void (*camera_keys_orbital)(int bits);
    void (*camera_keys_shop)(int bits);

    // Picking and mouse moves (match).
    void (*pick_under_ray)(int shift, int pressed, const double* near_point, const double* far_point, int x, int y);
    void (*on_mouse_motion)(int x, int y);

    // POV-Ray animation capture (render): open the file (0 on success), write one frame, close.
    int (*pov_anim_open)(const char* path);
    void (*pov_anim_frame)(int frame);
    void (*pov_anim_close)();

    // The chat printer (gui).
    void (*echo_message)(const char* text, int type);

    // The GLSL path flag (render): toggle_shaders flips it together with the shaders option.
    int (*shader_path_active)();
    void (*set_shader_path_active)(int on);

    // The 48 sounds (sound playback): loaded after the audio device opened, freed at the end.
    void (*load_sounds)();
    void (*free_sounds)();
};

extern ShellHooks shell_hooks;
