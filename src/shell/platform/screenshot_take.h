#pragma once

// F8: the window picture under "screenshots/" and the scene of the same moment under "raytrace/",
// both named by the day of the month and the time.

// Who writes the scene file (the renderer's scene export: 0 written) and who shows the chat line.
void screenshot_set_scene_writer(int (*write_scene)(const char* path));
void screenshot_set_echo(void (*echo)(int message_type, const char* text));

// Builds "%02i-%02i-%02i-%02i" (day, hour, minute, second) into stamp (at least 12 bytes).
void screenshot_stamp(char* stamp, int size);

// Writes both files and reports what was written on the chat (message type 4).
// Returns 0 when the picture was written.
int take_screenshot();
