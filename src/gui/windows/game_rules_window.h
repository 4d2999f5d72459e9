#pragma once
// The Game Rules window: the first 22 options of the game rules as text fields and check boxes,
// filled from the rules in use when it opens; OK sends each changed option through the console's rule
// setter and, with "New game" checked, restarts the match.
#include <guichan/actionlistener.hpp>
#include <guichan/widgets/button.hpp>
#include <guichan/widgets/checkbox.hpp>
#include <guichan/widgets/label.hpp>
#include <guichan/widgets/window.hpp>

#include <memory>

#include "gui/widgets/truetype_font.h"
#include "gui/widgets/utf8_text_field.h"
#include "gui/windows/window_frame.h"

constexpr int kRulesWindowRows = 22;

// How the window reads and changes the rules (tests put fakes in).
struct RulesAccess {
    const char* (*current)(const char* option);  // the value text of the rules in use, "none" when unknown
    void (*set_line)(const char* line);          // "<option> <value>"
    void (*reset)();                             // a new match
};
extern const RulesAccess program_rules_access;

class GameRules : public FramedWindow, public gcn::ActionListener {
public:
    explicit GameRules(gcn::Container* parent, const RulesAccess& access = program_rules_access);

    void action(const gcn::ActionEvent& event) override;
    void refresh();
    // Sends the changed options and restarts the match when "New game" is checked; the lines sent.
    int apply();

    RulesAccess access;
    TrueTypeFont font{2};
    std::unique_ptr<gcn::Label> labels[kRulesWindowRows];
    std::unique_ptr<gcn::UTF8TextField> fields[kRulesWindowRows];
    std::unique_ptr<gcn::CheckBox> boxes[kRulesWindowRows];
    gcn::CheckBox new_game{"New game", true};
    gcn::Button ok_button{"OK"};
    gcn::Button cancel_button{"Cancel"};
    gcn::Window frame{"Game Rules"};

protected:
    Place opening() override;
};
