#pragma once

struct AppCallbacks;

// Fills the AppCallbacks record and every other host through the providers of slots.h: the game's start,
// frame, key, mouse-button and click callbacks (stop stays empty) and every slot a built layer answers.
void fill_app_callbacks(AppCallbacks& callbacks);
