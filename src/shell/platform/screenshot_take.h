#pragma once

// F8: the window picture under "screenshots/" and the scene of the same moment under "raytrace/",
// both named by the day of the month and the time.

// The scene file is the renderer's scene export and the chat line the chat printer's, both reached
// through the AppCallbacks record in use (write_scene, echo_message).

// Builds "%02i-%02i-%02i-%02i" (day, hour, minute, second) into stamp (at least 12 bytes).
void screenshot_stamp(char* stamp, int size);

// Writes both files and reports what was written on the chat (message type 4).
// Returns 0 when the picture was written.
int take_screenshot();
