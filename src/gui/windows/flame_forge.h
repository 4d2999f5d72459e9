#pragma once
// The Flame Forge: a slider with "+" and "-" for each of the 52 flame parameters on six tab pages, editing
// the first flame slot of the first fighter live while the window is open (the scene keeps the flames
// moving although the match is paused), a name field, and "create", which opens the flame's preview page
// on the forum host in the user's browser.
#include <guichan/actionlistener.hpp>
#include <guichan/widgets/button.hpp>
#include <guichan/widgets/container.hpp>
#include <guichan/widgets/label.hpp>
#include <guichan/widgets/slider.hpp>
#include <guichan/widgets/tabbedarea.hpp>
#include <guichan/widgets/window.hpp>

#include <memory>
#include <string>

#include "gui/widgets/utf8_text_field.h"
#include "gui/windows/window_frame.h"
#include "particles/flame_params.h"

// Slider, "+" and "-" action ids: the parameter number, + 128, + 256.
constexpr int kForgePlusIds = 128;
constexpr int kForgeMinusIds = 256;
// The preview address holds at most this many characters.
constexpr std::size_t kFlamePreviewAddressLimit = 2047;

// The flame the forge edits: the first flame slot of the first fighter.
FlameSettings* forge_flame();
// "<forum host>/zelk_flame.php?preview=1&name=<name>&<parameter>=<raw value>..." with the name encoded as a
// query value; empty without a forum host, or when the address would be longer than the limit.
std::string flame_preview_address(const std::string& forum_host, const std::string& name, const FlameSettings& flame);

class FlameForge : public FramedWindow, public gcn::ActionListener {
public:
    explicit FlameForge(gcn::Container* parent);
    ~FlameForge() override;

    void action(const gcn::ActionEvent& event) override;
    // Parameter i takes the value (held to its range), its label and slider follow.
    void setParameter(int i, float value);
    // The preview page of the flame in the browser; 0 when it was opened.
    int create();

    std::unique_ptr<gcn::Slider> sliders[FLAME_PARAM_COUNT];
    std::unique_ptr<gcn::Label> value_labels[FLAME_PARAM_COUNT];
    std::unique_ptr<gcn::Button> plus_buttons[FLAME_PARAM_COUNT];
    std::unique_ptr<gcn::Button> minus_buttons[FLAME_PARAM_COUNT];
    std::unique_ptr<gcn::Container> pages[FLAME_PAGE_COUNT];
    gcn::TabbedArea tabs;
    gcn::UTF8TextField name_field{"my zawesome flame"};
    gcn::Button cancel_button{"cancel"};
    gcn::Button create_button{"create"};
    gcn::Window frame{"Flame Forge"};

protected:
    Place opening() override;
    void opened() override;
    void closed() override;

private:
    void showValue(int i);
};
