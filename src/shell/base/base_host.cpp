/*
 * Holds one changeable table of function pointers that starts as a copy of constant defaults, so a
 * slot can be called before it is filled. Resetting copies the defaults into the same object, so
 * pointers from base_host stay valid.
 */
#include "shell/base/base_host.h"

namespace {

int no_frame() { return 0; }
void nothing() {}

constexpr BaseHost kDefaultHost = {
    .sound_log_frame = no_frame,
    .chatcache_changed = nothing,
};

constexpr HostSlot kSlots[] = {
    ZK_HOST_SLOT(BaseHost, sound_log_frame),
    ZK_HOST_SLOT(BaseHost, chatcache_changed),
};
static_assert(host_table_covers(kSlots, sizeof(BaseHost)), "every BaseHost slot needs its row in kSlots");

BaseHost host = kDefaultHost;

}  // namespace

BaseHost* base_host() { return &host; }

void reset_base_host() { host = kDefaultHost; }

HostView base_host_view() { return HostView{"BaseHost", kSlots, sizeof kSlots / sizeof kSlots[0], &host, &kDefaultHost}; }
