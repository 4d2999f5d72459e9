#pragma once
// The Setup window ("Options"): one row per setting, a check box or a text field, filled from the
// current values when it opens; OK writes back only the rows the user changed.
#include <guichan/actionlistener.hpp>
#include <guichan/widgets/button.hpp>
#include <guichan/widgets/checkbox.hpp>
#include <guichan/widgets/label.hpp>
#include <guichan/widgets/window.hpp>

#include <cstddef>
#include <memory>

#include "gui/widgets/truetype_font.h"
#include "gui/widgets/utf8_text_field.h"
#include "gui/windows/window_frame.h"

enum SetupControl { SETUP_CHECK_BOX = 1, SETUP_TEXT_FIELD = 2 };

struct SetupWindowRow {
    int id;             // the setting id (its key in the setup file is setup_rows[id].key)
    const char* label;  // exact, blanks included
    int type;           // SetupControl
};
constexpr int kSetupWindowRows = 17;  // setting 17 lives in the setup file only
extern const SetupWindowRow setup_window_rows[kSetupWindowRows];

// How the window reads and writes the settings (tests put fakes in).
struct SetupSettings {
    int (*get)(int id, char* buffer, std::size_t size);  // 0 and the current value as text
    void (*set)(int id, const char* text);
    void (*save)();                                      // the setup file, after a change
};
extern const SetupSettings program_setup_settings;

class Setup : public FramedWindow, public gcn::ActionListener {
public:
    explicit Setup(gcn::Container* parent, const SetupSettings& settings = program_setup_settings);

    void action(const gcn::ActionEvent& event) override;
    // The controls take the current values.
    void refresh();
    // Writes the rows whose control differs from the current value; the number written.
    int apply();

    SetupSettings settings;
    TrueTypeFont font{2};
    gcn::Button ok_button{"OK"};
    gcn::Button cancel_button{"Cancel"};
    std::unique_ptr<gcn::Label> labels[kSetupWindowRows];
    std::unique_ptr<gcn::CheckBox> boxes[kSetupWindowRows];
    std::unique_ptr<gcn::UTF8TextField> fields[kSetupWindowRows];
    gcn::Window frame{"Setup"};

protected:
    Place opening() override;
};
