/*
 * Forwards display calls to the one registered DisplaySwitch, held as a pointer this code does not
 * own; with none registered the commands do nothing and the queries answer false, so callers need
 * no check.
 */
#include "gui/actions/display_switch.h"

namespace {

DisplaySwitch* current = nullptr;

}  // namespace

void set_display_switch(DisplaySwitch* displays) { current = displays; }

DisplaySwitch* display_switch() { return current; }

void toggle_display(int display)
{
    if (current != nullptr) current->toggleDisplay(display);
}

void hide_display(int display)
{
    if (current != nullptr) current->hideDisplay(display);
}

void confirm_display(int display)
{
    if (current != nullptr) current->confirm(display);
}

bool display_shown(int display) { return current != nullptr && current->isShown(display); }

bool display_has_window(int display) { return current != nullptr && current->hasWindow(display); }
