/*
 * Holds a frame to its period by sleeping off what is left of it, with the clock and the sleep
 * both reached through replaceable function pointers.
 */
#include "shell/platform/frame_limiter.h"

#include <SDL/SDL.h>

static std::uint32_t sdl_now() { return SDL_GetTicks(); }
static void sdl_sleep(std::uint32_t ms) { SDL_Delay(ms); }

FrameClock frame_clock;
std::uint32_t (*frame_clock_now)() = sdl_now;
void (*frame_clock_sleep)(std::uint32_t ms) = sdl_sleep;

int limiter_period_ms(int framerate) { return framerate == 30 ? 32 : 16; }

std::uint32_t limit_frame(FrameClock& clock, int framerate)
{
    clock.previous = clock.current;
    clock.current = frame_clock_now();
    // Unsigned subtraction stays right when the tick counter wraps around.
    clock.elapsed = clock.current - clock.previous;
    const std::uint32_t period = static_cast<std::uint32_t>(limiter_period_ms(framerate));
    std::uint32_t slept = 0;
    if (clock.elapsed < period) {
        slept = period - clock.elapsed;
        frame_clock_sleep(slept);
        // Read again so that the next elapsed time leaves out the sleep: with a 16 ms period, 10
        // ms of work sleeps 6.
        clock.current = frame_clock_now();
    }
    return slept;
}

void reset_frame_clock() { frame_clock.current = frame_clock_now(); }
