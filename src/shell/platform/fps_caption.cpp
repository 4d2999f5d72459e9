#include "shell/platform/fps_caption.h"

#include <cstdio>

#include "shell/base/text_helpers.h"

FpsCaption fps_caption;

static char version_text[128];

void set_caption_version(const char* text) { n_strncpyz(version_text, text, sizeof(version_text)); }

const char* caption_version() { return version_text; }

int fps_caption_step(FpsCaption& state, std::uint32_t now, char* caption, unsigned long size)
{
    // The first measurement starts at the first call.
    if (state.started == 0) {
        state.started = 1;
        state.start_tick = now;
    }
    ++state.counter;
    if (state.counter % 100 != 0) return 0;
    std::uint32_t ms = now - state.start_tick;
    if (ms == 0) ms = 1;  // a figure, not a division by zero, on a clock that did not move
    std::snprintf(caption, size, "ZELKADON %s fps:%.0f", version_text, 100000.0 / ms);
    state.start_tick = now;
    return 1;
}
