/*
 * Builds a menu window from a table of rows and turns a click on one of its buttons into an action
 * number. The constructor counts the rows up to the one with index -1, then makes a button for
 * each and stacks them down the panel. A row's label is both the button's text and its action id,
 * and action() searches the same table for that label to find what to run. The menu keeps only a
 * pointer to the table, so the table must outlive it.
 */
#include "gui/windows/main_menu.h"

#include <guichan/actionevent.hpp>

#include <cstdio>

#include "gui/actions/action_table.h"

const MenuItem main_menu_items[] = {
    {0, "Free Play", 0}, {1, "Multi Player", 1}, {2, "Fight School", 20}, {3, "ZelkShop", 9},
    {4, "Setup", 16},    {5, "Quit", 14},        {-1, nullptr, 0},
};
const MenuItem setup_menu_items[] = {
    {0, "Options", 11},    {1, "Mods", 3},   {2, "Utils", 21}, {3, "Replays", 2},
    {4, "Game Rules", 13}, {5, "Login", 28}, {6, "Back", 15},  {-1, nullptr, 0},
};
const MenuItem free_play_menu_items[] = {{0, "Free Play", 0}, {1, "Back", 15}, {-1, nullptr, 0}};
const MenuItem fight_school_menu_items[] = {
    {0, "Zelkadon Tutorial", 22}, {1, "Basic Training", 23}, {2, "Advanced Moves", 24},
    {3, "Challenge Uke", 25},     {4, "Back", 15},          {-1, nullptr, 0},
};
const MenuItem utils_menu_items[] = {
    {0, "Shaders", 4}, {1, "Flame Forge", 31}, {2, "Flame Browser", 5}, {3, "Scripts", 7}, {4, "Back", 16},
    {-1, nullptr, 0},
};

namespace {

constexpr int kButtonX = 70, kFirstButtonY = 200, kButtonGap = 3, kButtonWidth = 260;

// Both parts carry their own font and two-digit colour code: menu_caption("Setup") gives "~3^07>
// ~2^01Setup". A text beyond 299 characters is cut.
std::string format_caption(int marker_colour, int label_colour, const char* label)
{
    char text[300];
    std::snprintf(text, sizeof text, "~%i^%02i> ~%i^%02i%s", 3, marker_colour, 2, label_colour, label);
    return text;
}

}  // namespace

std::string menu_caption(const char* label) { return format_caption(7, 1, label); }

std::string menu_hover_caption(const char* label) { return format_caption(67, 67, label); }

MainMenu::MainMenu(gcn::Container* parent, const MenuItem* table) : FramedWindow(parent, &panel), items(table)
{
    font.setColour(255, 255, 255, 255);
    while (items[count].index != -1) ++count;
    panel.setId("mainmenu");
    panel.setBaseColor(gcn::Color(255, 255, 0, 0));
    panel.setOpaque(true);
    int y = kFirstButtonY;
    for (int i = 0; i < count; ++i) {
        auto button = std::make_unique<ZKButton>();
        button->setAlignment(gcn::Graphics::LEFT);
        button->setActionEventId(items[i].label);
        button->addActionListener(this);
        button->setFont(&font);
        button->setButtonFont(&font);
        button->setCaption(menu_caption(items[i].label));
        button->setHoverCaption(menu_hover_caption(items[i].label));
        button->adjustSize();  // the height of the menu's font, which is taller than the global one
        button->setWidth(kButtonWidth);
        panel.add(button.get(), kButtonX, y);
        // Uses the height adjustSize() has just set: from y 200, a button 30 high puts the next
        // one at 233.
        y += button->getHeight() + kButtonGap;
        // The panel holds a plain pointer, so the vector must keep the button alive; moving the
        // unique_ptr does not move the button.
        buttons.push_back(std::move(button));
    }
    panel.setDimension(gcn::Rectangle(0, 0, kPanelWidth, kPanelHeight));
}

FramedWindow::Place MainMenu::opening()
{
    return {centred_x(kPanelWidth), static_cast<int>(window_height() * 0.5 - kPanelHeight * 0.5)};
}

void MainMenu::action(const gcn::ActionEvent& event)
{
    // Copied first: running the action may hide this menu and its buttons.
    const std::string id = event.getId();
    // The search does not stop at a match, so labels must be unique within a table: two equal ones
    // would run both actions.
    for (int i = 0; i < count; ++i)
        if (id == items[i].label) runAction(items[i].action);
}
