#pragma once
#include <cstdint>

// The frame clock and the limiter that holds the frame rate down when fixedframerate is on.

struct FrameClock {
    std::uint32_t current = 0;
    std::uint32_t previous = 0;
    std::uint32_t elapsed = 0;
};

extern FrameClock frame_clock;

// The clock source and the sleep the limiter uses: SDL ticks and SDL_Delay unless a test replaces them.
extern std::uint32_t (*frame_clock_now)();
extern void (*frame_clock_sleep)(std::uint32_t ms);

// 32 ms at frame rate 30, 16 ms otherwise.
int limiter_period_ms(int framerate);

// One limiter step: measures the time since the last step and sleeps the rest of the period.
// Returns the milliseconds slept.
std::uint32_t limit_frame(FrameClock& clock, int framerate);

// Sets the current tick to now (the loop's start).
void reset_frame_clock();
