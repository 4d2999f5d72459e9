#include "gui/gui_host.h"

namespace {

int no_console_hook(const char*, int) { return 0; }

constexpr GuiHost DEFAULT_HOST = {
    .console_hook = no_console_hook,
};

GuiHost host = DEFAULT_HOST;

}  // namespace

GuiHost* gui_host() { return &host; }

void reset_gui_host() { host = DEFAULT_HOST; }
