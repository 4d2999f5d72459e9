#pragma once

struct AppCallbacks;

// Fills the start, frame, key, mouse-button and click slots of the record; stop stays empty.
void fill_app_callbacks(AppCallbacks& callbacks);
