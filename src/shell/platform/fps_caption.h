#pragma once
#include <cstdint>

// The window caption with its frames-per-second figure, rebuilt once every 100 frames.

struct FpsCaption {
    int counter = 1;
    std::uint32_t start_tick = 0;
    int started = 0;
};

extern FpsCaption fps_caption;

// The version text shown in the caption (copied, at most 127 characters).
void set_caption_version(const char* text);
const char* caption_version();

// Counts one frame at tick now. 1 when the caption is due (the counter became a multiple of 100),
// with the caption text written into caption (size bytes); else 0.
int fps_caption_step(FpsCaption& state, std::uint32_t now, char* caption, unsigned long size);
