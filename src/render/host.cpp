/*
 * Keeps the single table of function pointers through which drawing code calls the layers above
 * it. Each slot starts as a stub returning null, zero, -1 or nothing, so a caller can invoke a
 * slot without testing the pointer first. Providers overwrite slots through render_host(), and
 * reset_render_host() copies the constant defaults back over them. kSlots describes the same
 * members for render_host_view(), which hands out the live table and the defaults side by side.
 */
#include "render/host.h"

namespace {

const SceneScreen* no_screen() { return nullptr; }
int zero() { return 0; }
// Must stay negative: own_fighting() in hud_texts.cpp takes 0 as a definite "not fighting" and
// consults the bout list only below zero.
int no_member_list() { return -1; }
int zero_of(int) { return 0; }
const char16_t* no_row(int, int*) { return nullptr; }
CentreMessageView* no_message() { return nullptr; }
int no_shout(int, ShoutView*) { return 0; }
const char* no_word(int, int) { return nullptr; }
const char* no_name(int) { return nullptr; }
int no_money(int*) { return 0; }
void nothing() {}

constexpr RenderHost kDefaultHost = {
    .current_scene_screen = no_screen,
    .chat_visible_rows = zero,
    .chat_row_text = no_row,
    .chat_row_y = zero_of,
    .centre_message = no_message,
    .clear_centre_message = nothing,
    .shout = no_shout,
    .joint_action_word = no_word,
    .joint_display_name = no_name,
    .server_link_up = zero,
    .own_fighting = no_member_list,
    .queue_position = zero,
    .draw3d = nothing,
    .draw2d = nothing,
    .script_camera = zero,
    .update_flames = nothing,
    .draw_trails = nothing,
    .draw_flames = nothing,
    .blood_colour_of_player = zero_of,
    .money = no_money,
};

#define SLOT(name) ZK_HOST_SLOT(RenderHost, name)
constexpr HostSlot kSlots[] = {
    SLOT(current_scene_screen), SLOT(chat_visible_rows), SLOT(chat_row_text), SLOT(chat_row_y),
    SLOT(centre_message), SLOT(clear_centre_message), SLOT(shout), SLOT(joint_action_word),
    SLOT(joint_display_name), SLOT(server_link_up), SLOT(own_fighting), SLOT(queue_position), SLOT(draw3d),
    SLOT(draw2d), SLOT(script_camera), SLOT(update_flames), SLOT(draw_trails), SLOT(draw_flames),
    SLOT(blood_colour_of_player), SLOT(money),
};
#undef SLOT
static_assert(host_table_covers(kSlots, sizeof(RenderHost)), "every RenderHost slot needs its row in kSlots");

RenderHost host = kDefaultHost;

}  // namespace

RenderHost* render_host() { return &host; }

void reset_render_host() { host = kDefaultHost; }

HostView render_host_view()
{
    // The row count comes from the array itself, so a new row needs no edit here.
    return HostView{"RenderHost", kSlots, sizeof kSlots / sizeof kSlots[0], &host, &kDefaultHost};
}
