// The program's wiring: every provider fills its slots in the hosts before anything runs.
#include "shell/entry/app_callbacks_fill.h"

#include "match/host.h"
#include "render/host.h"
#include "shell/base/base_host.h"
#include "shell/entry/slots.h"
#include "shell/platform/app_callbacks.h"

// Providers run in this order, so if two set the same slot, the later one wins. A new provider
// needs a row here to be called.
const SlotProvider slot_providers[] = {
    {"program", fill_program_slots},
    {"match", fill_match_slots},
    {"render", fill_render_slots},
    {"shader", fill_shader_slots},
    {"chat", fill_chat_slots},
    {"online", fill_online_slots},
    {"interface", fill_interface_slots},
    {"script", fill_script_slots},
    {"appearance", fill_appearance_slots},
    {"lobby", fill_lobby_slots},
    {"web", fill_web_slots},
};
const int slot_provider_count = sizeof slot_providers / sizeof slot_providers[0];

void fill_app_callbacks(AppCallbacks& callbacks)
{
    // Must come before the loop, since clearing afterwards would wipe the filled slots. Only this
    // record is reset here; the other three hosts are passed on as they are.
    callbacks = AppCallbacks{};
    const Hosts hosts{&callbacks, base_host(), match_host(), render_host()};
    for (const SlotProvider& provider : slot_providers) provider.fill(hosts);
    register_render_graphics();
    register_chat_graphics();
    register_script_graphics();
    read_demo_keys();
}
