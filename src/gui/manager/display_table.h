#pragma once
// The GUI manager's displays by number and the toggle rules between them: opening a window first
// hides the ones it replaces, closing some gives the keyboard back to the game view, the main menu
// switches keyboard tabbing, the replay browser and the main menu put the chat bar away.
#include "gui/windows/display.h"

// The numbers that have a window (or will have one: the account windows join later and answer nothing
// until then).
inline constexpr int kDisplayIds[] = {1, 2, 3, 4, 5, 6, 7, 11, 13, 15, 16, 19, 20, 21, 27, 28, 29, 30, 31, 32};
constexpr int kDisplaySlots = 33;

struct DisplayEffects {
    void (*set_tabbing)(bool on);  // the toolkit's keyboard tabbing
    void (*game_view_on)();        // the keyboard back to the 3D view
};

class DisplayTable {
public:
    explicit DisplayTable(DisplayEffects effects) : effects_(effects) {}

    // Registers the window of a display number (null: none); the chat bar is display 27.
    void set(int display, Display* window);
    void setChatBar(ChatBar* bar);
    Display* get(int display) const;

    bool isShown(int display) const;
    void toggle(unsigned display);
    // Hides that display alone; a number without a window, 27 included, is named on stderr.
    void hide(unsigned display);

private:
    void hideWindow(int display);

    DisplayEffects effects_;
    Display* windows_[kDisplaySlots] = {};
    ChatBar* chat_bar_ = nullptr;
};
