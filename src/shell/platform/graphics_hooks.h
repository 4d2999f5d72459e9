#pragma once

// Everything that lives in the GL context (textures, display lists, fonts, meshes, shader programs)
// registers a release and a rebuild function here. A video-mode change destroys the context, so the
// run loop releases all of it and builds it again around every change.

using GraphicsHook = void (*)();

inline constexpr int kMaxGraphicsHooks = 32;

// Adds a pair; rebuilds run in registration order, releases in reverse. Registering the same name
// again replaces its pair. 0, or 1 when the table is full or the name is null.
int register_graphics_hooks(const char* name, GraphicsHook release, GraphicsHook rebuild);
// Removes every pair (tests).
void clear_graphics_hooks();

// init_graphics: every rebuild function in order.
void build_graphics();
// free_graphics: every release function in reverse order.
void free_graphics();
