#pragma once
// The player textures: the default looks the customisation loaders find in "custom/zelk" (player 0's
// folder and the default folder of every player) and "custom/uke" (player 1's, and the flame fallback).
#include <string>

#include "canvas.h"

void paint_dq(Canvas& c);
void paint_ground(Canvas& c);
void paint_head(Canvas& c);
void paint_icon(Canvas& c);  // the belt knot on zelk's dark tile

// Encodes the canvas as a run-length TGA of 3 or 4 components: 0, or 1 with a message.
int write_canvas(const std::string& path, const Canvas& c, int components);
// Draws "custom/zelk" and "custom/uke" below the given custom folder: 0, or 1 when a file could not be written.
int write_player_folders(const std::string& custom_root);
