#pragma once

// The record of function slots through which the run loop and the event pump drive the game.
// Built by game_main, alive as long as game_main, passed by address. Slots 1 and 6 are never filled
// and never called; start, mouse_button, click and stop are called only when set.
struct AppCallbacks {
    void (*unused_slot_1)();
    // Once, before the first frame.
    void (*start)();
    // Once or twice a drawn frame; the argument is always 0.
    void (*frame)(int unused);
    // Key symbol, UTF-16 unit, modifier bits, down (1 press, 0 release); non-zero when consumed.
    int (*key)(int key, char16_t unicode, int modifiers, int down);
    // SDL event type (5 press, 6 release), button number, x, y.
    void (*mouse_button)(int type, int button, int x, int y);
    void (*unused_slot_6)();
    // Shift bits (modifiers & 3), pressed (1 left press, 0 hover), the pick ray's near and far world
    // points (three doubles each), x, y.
    void (*click)(int shift, int pressed, const double* near_point, const double* far_point, int x, int y);
    // After the loop; the game leaves it empty.
    void (*stop)();
};
