#pragma once
// The ground floor's one host: what the shell's base library asks of the layers above it. Every slot starts
// with a harmless default; src/shell/entry fills each in one place (the match's and the renderer's files),
// and the program's wiring test fails on a slot left at its default. Tests put fakes in.
#include "shell/base/host_slots.h"

struct BaseHost {
    // --- match ---
    int (*sound_log_frame)();   // the frame a logged sound belongs to: the running match's frame
    // --- render ---
    void (*chatcache_changed)();  // the chatcache option was set: the chat panel is drawn anew
};

BaseHost* base_host();
void reset_base_host();
HostView base_host_view();
