#pragma once
// The five menus: one data-driven window that shows a column of caption buttons, one per item of its
// table; choosing an item runs its action.
#include <guichan/actionlistener.hpp>
#include <guichan/widgets/container.hpp>

#include <memory>
#include <string>
#include <vector>

#include "gui/widgets/truetype_font.h"
#include "gui/widgets/zk_button.h"
#include "gui/windows/window_frame.h"

struct MenuItem {
    int index;          // -1 ends the table
    const char* label;  // the button's caption and action id
    int action;
};

extern const MenuItem main_menu_items[];          // display 15
extern const MenuItem setup_menu_items[];         // 16
extern const MenuItem free_play_menu_items[];     // 19
extern const MenuItem fight_school_menu_items[];  // 20
extern const MenuItem utils_menu_items[];         // 21

// The caption and hover caption of an item: the marker "> " and the label in the menu's fonts and colours.
std::string menu_caption(const char* label);
std::string menu_hover_caption(const char* label);

class MainMenu : public FramedWindow, public gcn::ActionListener {
public:
    static constexpr int kPanelWidth = 350, kPanelHeight = 450;

    MainMenu(gcn::Container* parent, const MenuItem* items);

    void action(const gcn::ActionEvent& event) override;

    const MenuItem* items;
    int count = 0;
    TrueTypeFont font{2};
    gcn::Container panel;
    std::vector<std::unique_ptr<ZKButton>> buttons;

protected:
    Place opening() override;
};
