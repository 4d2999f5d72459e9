/*
 * Stores a wanted video mode without applying it. There is one pending_size, so a second request
 * in the same frame replaces the first.
 */
#include "shell/platform/video_requests.h"

#include "shell/base/program_options.h"

PendingSize pending_size;
SavedWindowSize saved_window_size;

void toggle_fullscreen()
{
    int& fullscreen = option_table[OPT_FULLSCREEN].value;
    fullscreen = fullscreen != 0 ? 0 : 1;
    request_resize(option_table[OPT_WIDTH].value, option_table[OPT_HEIGHT].value);
}

void request_resize(int width, int height)
{
    pending_size.width = width;
    pending_size.height = height;
    pending_size.pending = 1;
}

int is_fullscreen() { return option_table[OPT_FULLSCREEN].value; }
