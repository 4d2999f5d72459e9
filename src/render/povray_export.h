#pragma once
// Writing POV-Ray scene files: a single shot (the screenshot key's "raytrace/screenshot-%s.pov" and the
// console's povshot), and the animation capture that Ctrl+F7 toggles ("raytrace/animation.pov": one
// #case per drawn frame, numbered from 1). Files are written to a temporary file beside the target and
// renamed over it; the folder of the target is made when it is missing. Main thread only.

// The current scene after the include line. On failure prints "Unable to open <path>: <reason>" (or
// "Unable to write ..." when writing failed) on the error stream and returns 1; 0 when written.
int pov_write_file(const char* path);

// Starts an animation file: the include line and "#switch (frame_number)". 0, or 1 after
// "Unable to open <path>: <reason>" (no capture then).
int pov_anim_open(const char* path);
// Appends "#case (n)", the current scene and "#break" to the open animation.
void pov_anim_frame(int n);
// Appends "#end" and puts the file in place; a write error on the way is reported here.
void pov_anim_close();
bool pov_anim_is_open();

// The console's povshot: writes "raytrace/<file_name>" and answers on print with "saved file to
// raytrace/%s" or "unable to create file raytrace/%s" (message type 4). Only a bare file name is taken:
// a name with a folder step, a leading dot or a control character is refused with the second answer.
// 0 when written.
int povshot(const char* file_name, void (*print)(const char* text, int type));
