#pragma once
// The actions open and close screens through the GUI manager's displays, which are numbered like the
// actions. The GUI manager registers itself here while it exists; without one (before the window
// opens, between two video modes, in tests) the calls change nothing.

class DisplaySwitch {
public:
    virtual ~DisplaySwitch() = default;
    virtual void toggleDisplay(int display) = 0;
    virtual void hideDisplay(int display) = 0;
    virtual void confirm(int display) = 0;
    virtual bool isShown(int display) const = 0;
    // 1 when a window answers to the number (the account windows join later).
    virtual bool hasWindow(int display) const = 0;
};

void set_display_switch(DisplaySwitch* displays);  // null: none
DisplaySwitch* display_switch();

void toggle_display(int display);
void hide_display(int display);
void confirm_display(int display);
bool display_shown(int display);
bool display_has_window(int display);
