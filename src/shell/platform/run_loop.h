#pragma once

// The run loop: opens the window, context, audio device and GUI in a fixed order, calls the start
// callback, alternates handle_events and end_frame until app_running is cleared, and releases
// everything in a fixed order.

struct AppCallbacks;
class GuiManager;

extern int app_running;
// Created by the gui's create hook, rebuilt around every video-mode change, deleted last.
extern GuiManager* gui_manager;

// The whole visible life of the program; returns when everything it opened is released.
void run_application(const AppCallbacks* callbacks);
// The second half of every loop pass: scene frame, GUI, swap, capture, caption, pending video reset.
void end_frame(const AppCallbacks* callbacks);
// Clears app_running (the quit menu action).
void request_quit();
