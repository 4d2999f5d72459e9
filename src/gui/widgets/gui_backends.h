#pragma once
// The toolkit objects that live with one video mode: guichan's OpenGL graphics, its SDL input (with
// typed characters kept apart from the special keys) and the gcn::Gui that joins them. The GUI
// manager makes them after the window exists and deletes them before every video-mode change.
#include <guichan/gui.hpp>
#include <guichan/opengl/openglgraphics.hpp>

#include <memory>

#include "gui/widgets/zk_sdl_input.h"

struct GuiBackends {
    // Declared in making order; destroyed in the reverse one (gui, input, graphics).
    std::unique_ptr<gcn::OpenGLGraphics> graphics;
    std::unique_ptr<ZKSDLInput> input;
    std::unique_ptr<gcn::Gui> gui;
};

// Makes graphics (target plane width x height), input and gui, and turns on SDL's translation of key
// presses into characters, which the SDL input reads. 0, or 1 (nothing made) for a size below 1 or
// backends that already exist.
int gui_backends_create(GuiBackends* backends, int width, int height);
// After a change of the window size: the target plane and the top widget, when one is set, follow it.
void gui_backends_resize(GuiBackends* backends, int width, int height);
// Deletes gui, input and graphics, in that order, and forgets the global widget font, which the caller
// owns and deletes afterwards (the toolkit keeps it in a static pointer that would dangle until the
// next GUI sets its own).
void gui_backends_destroy(GuiBackends* backends);
