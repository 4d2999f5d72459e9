/*
 * Keeps the registered windows by display number and applies the toggle rules, which are data in a
 * table of rows. toggle handles the chat bar and the HUD separately, then finds the row and either
 * closes the window or hides its rivals and opens it. The window pointers are borrowed: nothing
 * here deletes them.
 */
#include "gui/manager/display_table.h"

#include <cstdio>

namespace {

constexpr int kLobby = 1, kReplays = 2, kChatInput = 27, kHud = 32;

// What the chat bar does around a toggle.
enum class BarRule { keep, hide_on_open, replays };

struct ToggleRow {
    int display;
    bool view_on_close;  // closing it gives the keyboard back to the game view
    BarRule bar;
    bool tabbing;        // tabbing on while it is open, off when it closes
    int hide_first[4];   // displays hidden before it opens; 0 ends the list
};

constexpr ToggleRow kToggleRows[] = {
    {1, true, BarRule::keep, false, {15, 30}},
    {2, true, BarRule::replays, false, {15, 16, 21}},
    {3, true, BarRule::keep, false, {15, 16, 21}},
    {4, true, BarRule::keep, false, {15, 16, 21}},
    {5, true, BarRule::keep, false, {15, 16, 21}},
    {6, true, BarRule::keep, false, {}},
    {7, true, BarRule::keep, false, {15, 16, 21}},
    {11, true, BarRule::keep, false, {16}},
    {13, true, BarRule::keep, false, {16}},
    {15, false, BarRule::hide_on_open, true, {19, 20, 21, 16}},
    {16, false, BarRule::keep, false, {15, 21}},
    {19, false, BarRule::keep, false, {20, 15}},
    {20, false, BarRule::keep, false, {19}},
    {21, false, BarRule::keep, false, {15, 16}},
    {28, true, BarRule::keep, false, {15, 16}},
    {29, false, BarRule::keep, false, {}},
    {30, false, BarRule::keep, false, {}},
    {31, false, BarRule::keep, false, {21}},
};

const ToggleRow* toggle_row(unsigned display)
{
    for (const ToggleRow& row : kToggleRows)
        if (static_cast<unsigned>(row.display) == display) return &row;
    return nullptr;
}

bool known_display(unsigned display)
{
    for (int id : kDisplayIds)
        if (static_cast<unsigned>(id) == display) return true;
    return false;
}

}  // namespace

void DisplayTable::set(int display, Display* window)
{
    // 27 is left out because the chat bar has its own typed pointer, which toggle needs for
    // showField. Slot 0 stays unused, as 0 ends the hide_first lists.
    if (display > 0 && display < kDisplaySlots && display != kChatInput) windows_[display] = window;
}

void DisplayTable::setChatBar(ChatBar* bar) { chat_bar_ = bar; }

Display* DisplayTable::get(int display) const
{
    if (display == kChatInput) return chat_bar_;
    return display > 0 && display < kDisplaySlots ? windows_[display] : nullptr;
}

bool DisplayTable::isShown(int display) const
{
    const Display* window = get(display);
    return window != nullptr && window->isShown();
}

void DisplayTable::hideWindow(int display)
{
    if (Display* window = get(display)) window->hide();
}

void DisplayTable::toggle(unsigned display)
{
    // Toggling does not close the bar: when it is already shown, its field is opened instead.
    // Nothing happens while display 1 is open.
    if (display == kChatInput) {
        if (chat_bar_ == nullptr || isShown(kLobby)) return;
        if (chat_bar_->isShown()) {
            chat_bar_->showField();
        } else {
            chat_bar_->show();
        }
        return;
    }
    // The HUD is shown on every call, not toggled, and tabbing goes off even when no HUD is
    // registered.
    if (display == kHud) {
        if (effects_.set_tabbing != nullptr) effects_.set_tabbing(false);
        if (Display* hud = get(kHud)) hud->show();
        return;
    }
    const ToggleRow* row = toggle_row(display);
    Display* window = row != nullptr ? get(row->display) : nullptr;
    // Covers both a number without a row and a row whose window is not registered.
    if (window == nullptr) return;
    if (window->isShown()) {
        if (row->tabbing && effects_.set_tabbing != nullptr) effects_.set_tabbing(false);
        window->hide();
        if (row->view_on_close && effects_.game_view_on != nullptr) effects_.game_view_on();
        if (row->bar == BarRule::replays && chat_bar_ != nullptr) chat_bar_->show();
        return;
    }
    if (row->tabbing && effects_.set_tabbing != nullptr) effects_.set_tabbing(true);
    // Hiding these runs none of their own closing rules: opening 2 hides 15, 16 and 21 but does
    // not touch tabbing.
    for (int other : row->hide_first) {
        // Short lists end at the zeros that fill the rest of the array; display 15 uses all four
        // places and ends with the array itself.
        if (other == 0) break;
        hideWindow(other);
    }
    if (row->bar == BarRule::hide_on_open && chat_bar_ != nullptr) chat_bar_->hide();
    window->show();
    // The counterpart of BarRule::replays, which shows the bar again when display 2 closes.
    if (row->display == kReplays && chat_bar_ != nullptr) chat_bar_->hide();
}

void DisplayTable::hide(unsigned display)
{
    // A listed number whose window is not registered passes this test and is then ignored silently
    // by hideWindow.
    if (display == kChatInput || !known_display(display)) {
        std::fprintf(stderr, "no such display %i\n", static_cast<int>(display));
        return;
    }
    hideWindow(static_cast<int>(display));
}
