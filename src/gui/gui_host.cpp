/*
 * Keeps one shared table of callbacks whose defaults are real functions, so untouched slots can be
 * called without a null check.
 */
#include "gui/gui_host.h"

namespace {

int no_console_hook(const char*, int) { return 0; }
// 1 reports that no script ran.
int no_script_host(const char*, int) { return 1; }
void no_remove_hooks(const char*) {}

constexpr GuiHost DEFAULT_HOST = {
    .console_hook = no_console_hook,
    .load_script = no_script_host,
    .remove_hooks = no_remove_hooks,
};

GuiHost host = DEFAULT_HOST;

}  // namespace

GuiHost* gui_host() { return &host; }

void reset_gui_host() { host = DEFAULT_HOST; }
