/*
 * Shows the settings as rows of controls and writes the changed ones back. The row table drives it
 * all: the constructor makes a label and one control per row, refresh() fills the controls, and
 * apply() compares them with the current values. For a row i exactly one of boxes[i] and fields[i]
 * is non-null, and that is how the later loops tell the two kinds apart. Each opening runs
 * refresh() first, so edits dropped with Cancel do not come back.
 */
#include "gui/windows/setup_window.h"

#include <guichan/actionevent.hpp>

#include <cstdio>
#include <string>

#include "gui/actions/action_table.h"
#include "match/files/setup_settings.h"
#include "match/files/setup_values.h"

// A row's position picks its controls, while its id is what goes to the settings functions. The
// leading blanks in some labels indent them under "Shaders".
const SetupWindowRow setup_window_rows[kSetupWindowRows] = {
    {0, "Mouse Buttons", SETUP_TEXT_FIELD},
    {1, "Background Click", SETUP_CHECK_BOX},
    {2, "Volume", SETUP_TEXT_FIELD},
    {3, "Fullscreen", SETUP_CHECK_BOX},
    {4, "Autosave replays", SETUP_CHECK_BOX},
    {5, "Remember Game Rules", SETUP_CHECK_BOX},
    {6, "Frame Rate (30,60)", SETUP_TEXT_FIELD},
    {7, "Shaders", SETUP_CHECK_BOX},
    {8, "    Fluid Blood", SETUP_CHECK_BOX},
    {9, "    Reflections", SETUP_CHECK_BOX},
    {10, "    Soft Shadows", SETUP_CHECK_BOX},
    {11, "    Ambient Occlusion", SETUP_CHECK_BOX},
    {12, "    Bump-mapping", SETUP_CHECK_BOX},
    {13, "    Ray Tracing", SETUP_CHECK_BOX},
    {14, "Disable Graphics Reloading", SETUP_CHECK_BOX},
    {15, "Window Width ", SETUP_TEXT_FIELD},
    {16, "Window Height", SETUP_TEXT_FIELD},
};

namespace {

void save_setup_file() { save_settings(); }

constexpr int kRowHeight = 20;
constexpr int kValueSize = 256;

}  // namespace

const SetupSettings program_setup_settings = {get_setup_option_text, set_setup_value, save_setup_file};

Setup::Setup(gcn::Container* parent, const SetupSettings& s) : FramedWindow(parent, &frame), settings(s)
{
    const gcn::Color white(255, 255, 255, 250);
    for (int i = 0; i < kSetupWindowRows; ++i) {
        const SetupWindowRow& row = setup_window_rows[i];
        const int y = kRowHeight * i;
        labels[i] = std::make_unique<gcn::Label>(row.label);
        frame.add(labels[i].get(), 10, y);
        if (row.type == SETUP_CHECK_BOX) {
            boxes[i] = std::make_unique<gcn::CheckBox>("", false);
            boxes[i]->setBackgroundColor(gcn::Color(24, 24, 24, 250));
            boxes[i]->setForegroundColor(white);
            frame.add(boxes[i].get(), 250, y + 2);
        } else {
            fields[i] = std::make_unique<gcn::UTF8TextField>("");
            fields[i]->setWidth(80);
            frame.add(fields[i].get(), 220, y);
        }
    }
    setup_button(ok_button, "OK", "ok", this, &font, white);
    setup_button(cancel_button, "Cancel", "cancel", this, &font, white);
    // Must follow both setup_button() calls, which size each button to its own caption, and come
    // before the positions below, which use the widths.
    same_width(ok_button, cancel_button);
    const int buttons_y = kRowHeight * kSetupWindowRows + 10;
    // With both buttons 60 wide, Cancel spans 160 to 220 and OK 240 to 300, a gap of 20.
    frame.add(&cancel_button, 280 - 2 * cancel_button.getWidth(), buttons_y);
    frame.add(&ok_button, 300 - ok_button.getWidth(), buttons_y);
    frame.setFont(&font);
    frame.setTitleBarHeight(30);
    frame.setBaseColor(white);
    frame.setMovable(false);
    // Comes after the last add(), because the frame takes its size from its children; opening()
    // then centres it by that width.
    frame.resizeToContent();
}

FramedWindow::Place Setup::opening()
{
    refresh();
    return {centred_x(frame.getWidth()), 10};
}

void Setup::refresh()
{
    for (int i = 0; i < kSetupWindowRows; ++i) {
        char value[kValueSize] = "";
        settings.get(setup_window_rows[i].id, value, sizeof value);
        // Any text other than exactly "0" ticks the box.
        if (boxes[i] != nullptr) boxes[i]->setSelected(std::string(value) != "0");
        if (fields[i] != nullptr) fields[i]->setText(value);
    }
}

int Setup::apply()
{
    int written = 0;
    for (int i = 0; i < kSetupWindowRows; ++i) {
        const int id = setup_window_rows[i].id;
        char value[kValueSize] = "";
        // A setting that cannot be read has nothing to compare with, so its row is left unwritten.
        if (settings.get(id, value, sizeof value) != 0) continue;
        if (boxes[i] != nullptr) {
            const int state = boxes[i]->isSelected() ? 1 : 0;
            // Compares numbers, not text, so a stored value that reads as the same number is not
            // rewritten.
            if (state == setup_text_int(value)) continue;
            char text[16];
            std::snprintf(text, sizeof text, "%i", state);
            settings.set(id, text);
            ++written;
        } else if (fields[i] != nullptr) {
            // Cut to 255 bytes, the most that value can hold beside its terminator.
            const std::string text = fields[i]->getText().substr(0, 255);
            if (text == value) continue;
            settings.set(id, text.c_str());
            ++written;
        }
    }
    // Saves once after the loop, however many rows changed: three changed rows mean three set()
    // calls and one save. A null save is allowed and leaves the new values unsaved.
    if (written > 0 && settings.save != nullptr) settings.save();
    return written;
}

void Setup::action(const gcn::ActionEvent& event)
{
    const std::string id = event.getId();
    if (id == "ok") {
        apply();
        action_close_setup();
    } else if (id == "cancel") {
        action_close_setup();
    }
}
