/*
 * Switches a rendering effect by console command, answering at once where it can and otherwise
 * after the video mode is rebuilt. The command stores the option, remembers the effect in waiting
 * and requests a resize to the configured size. console_video_rebuilt then reads the option back
 * to choose between the success and the failure text.
 */
#include "gui/console/console_video.h"

#include <cstdlib>
#include <cstring>

#include "gui/chat/chat_print.h"
#include "gui/chat/msg_type.h"
#include "gui/console/console_handlers.h"
#include "render/shapes.h"
#include "shell/base/program_options.h"
#include "shell/platform/video_requests.h"

namespace {

struct VideoEffect {
    const char* command;
    int option;            // OptionRow
    bool needs_shaders;    // refused while the option shaders is off
    const char* on;
    const char* off;
    const char* failed;
};

constexpr VideoEffect video_effects[] = {
    {"depthoffield", OPT_DEPTHOFFIELD, false, "Depth of field toggled on", "Depth of field toggled off",
     "Failed to enable depth of field"},
    {"anaglyphic", OPT_ANAGLYPHIC, true, "Anaglyphic rendering toggled on", "Anaglyphic rendering toggled off",
     "Failed to enable anaglyphic rendering"},
};

const VideoEffect* waiting = nullptr;  // the effect whose rebuild is still to come

// The GLSL path was asked for but did not start.
bool shader_path_failed() { return option_table[OPT_SHADERS].value != 0 && !shader_path_active; }

void say(const char* text) { echo_message(text, MSGTYPE::INGAME); }

}  // namespace

void cmd_video_effect(const char16_t* args, const ConsoleCall& call)
{
    const VideoEffect* effect = nullptr;
    for (const VideoEffect& row : video_effects)
        if (std::strcmp(row.command, call.command->name) == 0) effect = &row;
    if (effect == nullptr) return;
    if (effect->needs_shaders && option_table[OPT_SHADERS].value == 0) {
        say("Shaders must be enabled first!");
        return;
    }
    // Refused before the option is touched, so the old value stays.
    if (shader_path_failed()) {
        say(effect->failed);
        return;
    }
    char text[512];
    console_arg_narrow(args, text, sizeof text);
    // atoi gives 0 for empty or non-numeric text, so the command without a number switches the
    // effect off.
    const int value = std::atoi(text);
    option_table[effect->option].value = value;
    if (value == 0) {
        say(effect->off);
        return;
    }
    // There is one slot: a second command before the rebuild replaces the first, and only the
    // later effect is answered.
    waiting = effect;
    request_resize(option_table[OPT_WIDTH].value, option_table[OPT_HEIGHT].value);
}

void console_video_rebuilt()
{
    if (waiting == nullptr) return;
    const VideoEffect* effect = waiting;
    // Cleared here so that a later rebuild without a command behind it says nothing.
    waiting = nullptr;
    say(option_table[effect->option].value != 0 ? effect->on : effect->failed);
}

int console_video_rebuild_pending() { return waiting != nullptr ? 1 : 0; }
