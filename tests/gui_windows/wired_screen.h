#pragma once
// One GL window with the program's real wiring, for the suites that drive the GUI manager through the event
// pump under Xvfb: SDL video (a few tries, as Xvfb may still be coming up), SDL_ttf, the hosts reset and the
// program's callbacks filled, a window of the given size with its graphics, the file lists and the game.
#include "shell/platform/app_callbacks.h"

// nullptr when everything started, else why not (the suite then skips its cases).
const char* start_wired_screen(AppCallbacks& callbacks, int width, int height);
// Takes down what start_wired_screen made, the GUI manager first.
void stop_wired_screen();
