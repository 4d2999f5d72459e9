// Handlers of what the scene shows: shouts, blood stains, the world look and its files, POV-Ray shots
// and the interface textures of a player's folder.
#include <cstdio>
#include <string>

#include "gui/chat/chat_print.h"
#include "gui/chat/msg_type.h"
#include "gui/console/console_dispatch.h"
#include "gui/console/console_handlers.h"
#include "gui/overlay/shout_place.h"
#include "gui/overlay/shouts.h"
#include "match/world/players.h"
#include "particles/customs_folder.h"
#include "render/customs_textures.h"
#include "render/povray_export.h"
#include "render/shader/stain_store.h"
#include "render/world_look.h"
#include "shell/base/program_options.h"
#include "shell/base/safe_name.h"
#include "shell/base/text_helpers.h"

namespace {

constexpr const char* LOOK_FOLDER = "data/shader";
constexpr int LOOK_NAME_SIZE = 129;  // 128 characters
// Name of the look last loaded with success, empty until then. current_world_look_name hands out
// this very buffer, so a later load changes the text behind a pointer that was kept.
char world_look_name[LOOK_NAME_SIZE] = "";

// "data/shader/<name>" for a bare name; 1 when the name is unusable.
int look_file(const char* name, std::string& path) { return safe_path_in(LOOK_FOLDER, name, path); }

}  // namespace

const char* current_world_look_name() { return world_look_name; }

// Outside a server match the shout is placed at once. In a server match it is only sent as a line,
// with its place worked out from this client's camera.
void cmd_shout(const char16_t* args, const ConsoleCall&)
{
    ConsoleArg text;
    console_arg(args, text);
    const int now = get_client_state()->frame_tick;
    if (console_game_type() != 1) {
        place_shout(text.text, now);
        return;
    }
    // The game server sends it back to every client of the room, this one included.
    char line[SHOUT_LINE_SIZE];
    format_shout(line, sizeof line, shout_ahead_of_camera(text.text, now));
    console_send_on_tab(line);
}

void cmd_clearblood(const char16_t*, const ConsoleCall&)
{
    // Stains are cleared only while the shader option is on; otherwise the command does nothing.
    if (option_table[OPT_SHADERS].value) clear_blood_stains();
}

// Shows or sets one parameter of the world look, depending on how many numbers were read. "3"
// reads one and prints parameter 3; "3 0.5" reads two and sets it to 0.5, 0, 0, as missing values
// stay 0. Without a number id stays 0, so parameter 0 is shown.
void cmd_worldshader(const char16_t* args, const ConsoleCall&)
{
    char text[512];
    console_arg_narrow(args, text, sizeof text);
    int id = 0;
    float v[4] = {0, 0, 0, 0};
    const int read = std::sscanf(text, "%i %f %f %f %f", &id, &v[0], &v[1], &v[2], &v[3]);
    if (read <= 1) {
        float shown[4] = {0, 0, 0, 0};
        // An id that get_shader refuses prints nothing.
        if (get_shader(id, shown) == 0)
            echo_format(MSGTYPE::INGAME, "%.2f %.2f %.2f %.2f", shown[0], shown[1], shown[2], shown[3]);
        return;
    }
    set_world_shader_param(id, v[0], v[1], v[2]);
}

void cmd_loadworldshader(const char16_t* args, const ConsoleCall&)
{
    ConsoleArg name;
    console_arg(args, name);
    std::string path;
    // look_file must come first, since it fills path; when it refuses the name, no import is
    // tried.
    if (look_file(name.text, path) != 0 || import_world_params(path.c_str()) != 0) {
        echo_format(MSGTYPE::INGAME, "unable to load data/shader/%s", name.utf8);
        return;
    }
    // Reached only after a successful import, so a failed load keeps the former name.
    n_strncpyz(world_look_name, name.text, sizeof world_look_name);
}

// Only a failure is reported. The current look name stays as it is, even when the export has
// another name.
void cmd_exportworldshader(const char16_t* args, const ConsoleCall&)
{
    ConsoleArg name;
    console_arg(args, name);
    std::string path;
    if (look_file(name.text, path) != 0 || export_world_params(path.c_str()) != 0)
        echo_format(MSGTYPE::INGAME, "unable to export to data/shader/%s", name.utf8);
}

void cmd_povshot(const char16_t* args, const ConsoleCall&)
{
    ConsoleArg name;
    console_arg(args, name);
    // echo_message is passed as a function, which gives povshot a way to print into the chat.
    povshot(name.text, echo_message);
}

void cmd_loadgui(const char16_t* args, const ConsoleCall&)
{
    ConsoleArg name;
    console_arg(args, name);
    char folder[CUSTOMS_FOLDER_SIZE];
    // The player's name is first turned into a folder name; load_custom_textures gets that and not
    // the typed text.
    customs_folder_name(name.text, folder);
    load_custom_textures(folder);
}
