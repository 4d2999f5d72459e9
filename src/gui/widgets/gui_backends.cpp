/*
 * Builds, resizes and tears down the toolkit objects as one set. A successful create fills all
 * three pointers, which is why resize tests only graphics before it uses gui.
 */
#include "gui/widgets/gui_backends.h"

#include <SDL/SDL.h>
#include <guichan/widget.hpp>

#include <cstdio>

int gui_backends_create(GuiBackends* backends, int width, int height)
{
    // The gui pointer stands for the whole set, so a second create needs a destroy first.
    if (backends == nullptr || width < 1 || height < 1 || backends->gui != nullptr) {
        std::fprintf(stderr, "gui_backends_create: refused for a %ix%i window\n", width, height);
        return 1;
    }
    backends->graphics = std::make_unique<gcn::OpenGLGraphics>(width, height);
    backends->input = std::make_unique<ZKSDLInput>();
    backends->gui = std::make_unique<gcn::Gui>();
    backends->gui->setGraphics(backends->graphics.get());
    backends->gui->setInput(backends->input.get());
    SDL_EnableUNICODE(1);
    return 0;
}

void gui_backends_resize(GuiBackends* backends, int width, int height)
{
    if (backends == nullptr || backends->graphics == nullptr || width < 1 || height < 1) return;
    backends->graphics->setTargetPlane(width, height);
    if (gcn::Widget* top = backends->gui->getTop()) top->setSize(width, height);
}

void gui_backends_destroy(GuiBackends* backends)
{
    if (backends == nullptr) return;
    // The gui was handed raw pointers to the other two, so it must go before them.
    backends->gui.reset();
    backends->input.reset();
    backends->graphics.reset();
    gcn::Widget::setGlobalFont(nullptr);
}
