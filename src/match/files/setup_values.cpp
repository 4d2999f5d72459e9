#include "match/files/setup_values.h"

#include "match/host.h"
#include "shell/base/program_options.h"
#include "shell/base/sound_play.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

int pending_video_changes = 0;

namespace {

enum class Apply {
    Plain,        // option = v
    Clamp01,      // option = v kept within 0..1
    Volume,       // the sound volume
    Video,        // option = v, counts as a video change
    OneOrZero,    // option = 1 when v is 1, else 0
    Framerate,    // 60 when v is 60, else 30
    Shaders,      // the shader path follows v
    ToggleVideo,  // toggled when it differs, counts as a video change
    Toggle,       // toggled when it differs
    Width,        // 321..2047, counts as a video change
    Height,       // 241..2047, counts as a video change
};

// By setting id, in the order of `setup_rows`.
struct SettingRow {
    const char* option;   // the program option it writes; null for the volume
    Apply apply;
};

constexpr SettingRow kSettings[kSetupRowCount] = {
    {"mousebuttons", Apply::Plain},
    {"backgroundclick", Apply::Clamp01},
    {nullptr, Apply::Volume},
    {"fullscreen", Apply::Video},
    {"autosave", Apply::OneOrZero},
    {"rememberrules", Apply::OneOrZero},
    {"framerate", Apply::Framerate},
    {"shaders", Apply::Shaders},
    {"fluid", Apply::ToggleVideo},
    {"reflection", Apply::ToggleVideo},
    {"softshadow", Apply::ToggleVideo},
    {"ambientocclusion", Apply::ToggleVideo},
    {"bumpmapping", Apply::ToggleVideo},
    {"raytracing", Apply::OneOrZero},
    {"noreload", Apply::Toggle},
    {"width", Apply::Width},
    {"height", Apply::Height},
    {"beginner", Apply::OneOrZero},
};

int option(const char* name)
{
    int value = 0;
    return get_option_by_name(name, &value) == 0 ? value : 0;
}

void set_option(const char* name, int value) { set_option_by_name(name, value); }

void toggle(const char* name) { match_host()->toggle_video_option(name); }

int shader_path_active() { return match_host()->shader_path_active(); }

}  // namespace

int setup_text_int(const char* text)
{
    if (text == nullptr) return 0;
    errno = 0;
    const long v = std::strtol(text, nullptr, 10);
    // A huge number is held at the int range rather than wrapped.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

void set_setup_value(int id, const char* text)
{
    if (id < 0 || id >= kSetupRowCount) {
        std::fprintf(stderr, "set_setup_value unknown id %i %s\n", id, text != nullptr ? text : "");
        return;
    }
    const SettingRow& row = kSettings[id];
    const int v = setup_text_int(text);
    switch (row.apply) {
    case Apply::Plain: set_option(row.option, v); break;
    case Apply::Clamp01: set_option(row.option, v < 0 ? 0 : (v > 1 ? 1 : v)); break;
    case Apply::Volume:
        sound_set_volume(v);
        break;
    case Apply::Video:
        set_option(row.option, v);
        ++pending_video_changes;
        break;
    case Apply::OneOrZero: set_option(row.option, v == 1 ? 1 : 0); break;
    case Apply::Framerate: set_option(row.option, v == 60 ? 60 : 30); break;
    case Apply::Shaders:
        // Before the path has started (the settings are read before the window opens) and while a
        // switch waits for the next video change, the option says what is asked for.
        if ((v == 1) != (shader_path_active() != 0 || option(row.option) != 0)) toggle(row.option);
        if (option(row.option) != 0) ++pending_video_changes;
        break;
    case Apply::ToggleVideo:
        if ((v == 1) != (option(row.option) != 0)) {
            toggle(row.option);
            ++pending_video_changes;
        }
        break;
    case Apply::Toggle:
        if ((v == 1) != (option(row.option) != 0)) toggle(row.option);
        break;
    case Apply::Width:
    case Apply::Height: {
        const int low = row.apply == Apply::Width ? 321 : 241;
        if (v >= low && v < 2048) {
            set_option(row.option, v);
            ++pending_video_changes;
        }
        break;
    }
    }
}

int get_setup_option_text(int id, char* buffer, std::size_t size)
{
    if (buffer == nullptr || size == 0) return 1;
    buffer[0] = '\0';
    if (id < 0 || id >= kSetupRowCount) return 1;
    const SettingRow& row = kSettings[id];
    int value = 0;
    switch (row.apply) {
    // The volume the user set, also in a run without sound: a silent run must not save a 0.
    case Apply::Volume: value = sound_volume_setting(); break;
    case Apply::Framerate: value = option(row.option) == 60 ? 60 : 30; break;
    case Apply::Shaders: value = shader_path_active(); break;
    default: value = option(row.option); break;
    }
    std::snprintf(buffer, size, "%i", value);
    return 0;
}
