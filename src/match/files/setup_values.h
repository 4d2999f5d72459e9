#pragma once
#include <cstddef>

// The 18 settings the Setup window and the setup file share, applied from text and reported as text by id.
// They read and write the program options and the sound volume directly; the video toggles and the GLSL
// path flag belong to the platform and the renderer, reached through the match's host.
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
