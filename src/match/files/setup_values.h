#pragma once
#include <cstddef>

// The 18 settings the Setup window and the setup file share, applied from text and reported as text by id.
// Program options, the sound volume and the video toggles belong to the shell and the renderer; they reach the
// settings through this host record, which the shell fills at start (tests fill it with fakes).
struct SetupHost {
    int (*get_option)(const char* name);               // value of a program option by its exact name
    void (*set_option)(const char* name, int value);
    int (*get_volume)();                                // sound_get_volume
    void (*set_volume)(int volume);                     // sound_set_volume
    int (*shader_path_active)();                        // is_shader_path_active
    void (*toggle)(const char* option);                 // toggle_<option>: shaders, fluid, reflection, ...
    const char* (*mod_argument)();                      // the mod given on the command line, "" none
};

extern SetupHost setup_host;

// Setting changes that need the video mode set again; the loader zeroes it, closing the Setup window uses it.
extern int pending_video_changes;

constexpr int kSetupRowCount = 18;

struct SetupRow {
    int id;
    const char* key;   // its key in the setup file
};
inline constexpr SetupRow setup_rows[kSetupRowCount] = {
    {0, "mousebuttons"}, {1, "backgroundclick"}, {2, "volume"}, {3, "fullscreen"}, {4, "autosave_rpl"},
    {5, "rememberrules"}, {6, "framerate"}, {7, "shaders"}, {8, "fluid"}, {9, "reflection"},
    {10, "softshadow"}, {11, "ambientocclusion"}, {12, "bumpmapping"}, {13, "raytracing"}, {14, "noreload"},
    {15, "width"}, {16, "height"}, {17, "beginner"},
};

// Applies setting `id` from its text (clamped as each row says); an unknown id changes nothing.
void set_setup_value(int id, const char* text);
// Writes the current value of setting `id`: 0, or 1 with an empty buffer for an unknown id.
int get_setup_option_text(int id, char* buffer, std::size_t size);
// A text read as a decimal integer the way the settings read it: leading digits, anything else 0.
int setup_text_int(const char* text);
