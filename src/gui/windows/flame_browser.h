#pragma once
// The Flame Browser: five flame numbers from the flame cache, each with "+" and "-" that step through the
// cache and wrap at its ends, applied to the first fighter's five flame slots through the console's flame
// loader ("Load", and every step).
#include <guichan/actionlistener.hpp>
#include <guichan/widgets/button.hpp>
#include <guichan/widgets/label.hpp>
#include <guichan/widgets/window.hpp>

#include <memory>

#include "gui/widgets/truetype_font.h"
#include "gui/widgets/utf8_text_field.h"
#include "gui/windows/window_frame.h"

constexpr int kFlameBrowserRows = 5;

// How the browser reaches the flames (tests put fakes in).
struct FlameLoaderAccess {
    int (*count)();                 // flames in the cache, read when needed
    int (*load)(const char* text);  // "<player> <id> <id> <id> <id> <id>"
};
extern const FlameLoaderAccess program_flame_loader;

class FlameBrowser : public FramedWindow, public gcn::ActionListener {
public:
    explicit FlameBrowser(gcn::Container* parent, const FlameLoaderAccess& access = program_flame_loader);

    void action(const gcn::ActionEvent& event) override;
    // Each field held to the flames of the cache (0 .. count - 1), then the five ids to player 0.
    void apply();
    // The number a field holds (0 for text that is no number).
    int rowNumber(int row) const;

    FlameLoaderAccess access;
    TrueTypeFont font{2};
    gcn::Button close_button{"Close"};
    gcn::Button load_button{"Load"};
    std::unique_ptr<gcn::Button> plus_buttons[kFlameBrowserRows];
    std::unique_ptr<gcn::Button> minus_buttons[kFlameBrowserRows];
    std::unique_ptr<gcn::Label> row_labels[kFlameBrowserRows];
    std::unique_ptr<gcn::UTF8TextField> id_fields[kFlameBrowserRows];
    gcn::Window frame{"Flames"};

protected:
    Place opening() override;
    void closed() override;

private:
    void setRow(int row, int number);
    void step(int row, int direction);
};
