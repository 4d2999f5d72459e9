/*
 * Holds a pointer to the callback record now in use and hands that record to the platform's calls
 * upward. A scope object swaps the pointer and puts the old one back, so nested scopes unwind in
 * order. With no record set, readers get one whose slots are all null, so they test slots and not
 * the record itself.
 */
#include "shell/platform/app_callbacks.h"

#include <cstdio>

namespace {

constexpr AppCallbacks kEmpty{};
const AppCallbacks* in_use = nullptr;

#define SLOT(name) ZK_HOST_SLOT(AppCallbacks, name)
constexpr HostSlot kSlots[] = {
    SLOT(unused_slot_1), SLOT(start), SLOT(frame), SLOT(key), SLOT(mouse_button), SLOT(unused_slot_6),
    SLOT(click), SLOT(stop), SLOT(load_settings), SLOT(save_settings), SLOT(prepare_client), SLOT(hover_pick),
    SLOT(mouse_drag), SLOT(clear_taskbar_flash), SLOT(scene_frame), SLOT(init_world_look), SLOT(camera_mouse),
    SLOT(camera_key_tick), SLOT(clear_camera_keys), SLOT(shader_path_active), SLOT(set_shader_path_active),
    SLOT(refresh_player_textures), SLOT(write_scene), SLOT(pov_anim_open), SLOT(pov_anim_frame),
    SLOT(pov_anim_close), SLOT(echo_message), SLOT(chat_reset_layout), SLOT(create_gui_manager),
    SLOT(delete_gui_manager), SLOT(gui_logic_and_draw), SLOT(gui_push_input), SLOT(current_action),
    SLOT(back_to_game), SLOT(run_action), SLOT(show_hud),
};
#undef SLOT
static_assert(host_table_covers(kSlots, sizeof(AppCallbacks)), "every AppCallbacks slot needs its row in kSlots");

}  // namespace

const AppCallbacks& app_callbacks() { return in_use != nullptr ? *in_use : kEmpty; }

// Only the address is kept, so the record must outlive this object; a null record makes
// app_callbacks() fall back to the empty one.
AppCallbacksInUse::AppCallbacksInUse(const AppCallbacks* record) : previous_(in_use) { in_use = record; }

AppCallbacksInUse::~AppCallbacksInUse() { in_use = previous_; }

HostView app_callbacks_view(const AppCallbacks& record)
{
    return HostView{"AppCallbacks", kSlots, sizeof kSlots / sizeof kSlots[0], &record, &kEmpty};
}

void app_echo(const char* text, int type)
{
    const AppCallbacks& host = app_callbacks();
    if (host.echo_message != nullptr) {
        host.echo_message(text, type);
        return;
    }
    std::printf("%s\n", text);
    // Flushed so that the line shows at once even when the output is a pipe or a file.
    std::fflush(stdout);
}
