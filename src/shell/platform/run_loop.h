#pragma once

// The run loop: opens the window, context, audio device and GUI in a fixed order, calls the start
// callback, alternates handle_events and end_frame until app_running is cleared, and releases
// everything in a fixed order.

// app_running and request_quit live with the event pump, which clears the flag on a quit event.
#include "shell/platform/event_pump.h"

struct AppCallbacks;

// The whole visible life of the program; returns when everything it opened is released.
void run_application(const AppCallbacks* callbacks);
// The second half of every loop pass: scene frame, GUI, swap, capture, caption, pending video reset.
void end_frame(const AppCallbacks* callbacks);
