#pragma once

// Video-mode requests made during a frame (console, Setup window, Ctrl+Return, the shell "open")
// and applied at the end of the frame, so drawing never runs against a freed GL context.

struct PendingSize {
    int width = 0;
    int height = 0;
    int pending = 0;
};

struct SavedWindowSize {
    int width = 0;
    int height = 0;
    unsigned char saved = 0;
};

extern PendingSize pending_size;
extern SavedWindowSize saved_window_size;

// Flips the fullscreen option (0/1) and requests a rebuild at the current size.
void toggle_fullscreen();
// Requests a rebuild at a new size.
void request_resize(int width, int height);
// The fullscreen option's value.
int is_fullscreen();
