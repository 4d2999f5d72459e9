/*
 * Turns button events into one line of five flame ids for the loader. A "+" or "-" goes through
 * step(), which rewrites one field's text and then calls apply(), while "load" calls apply()
 * directly. The ids are stored nowhere but in the text of the fields, so both paths read them back
 * with rowNumber(), and apply() writes the clamped numbers into the fields before it sends them.
 */
#include "gui/windows/flame_browser.h"

#include <guichan/actionevent.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/actions/action_table.h"
#include "gui/console/console_appearance.h"
#include "gui/widgets/gui_colours.h"
#include "gui/windows/text_field_focus.h"

namespace {

constexpr int kDisplay = 5;
// Has to be at least kFlameBrowserRows, or a "-" id would fall into the range that action() tests
// first for "+".
constexpr int kMinusIds = 16;  // "-" of row r has the id r + 16

TextFieldFocus browser_field_focus;

std::string number_text(int n) { return std::to_string(n); }

// The highest id a field may hold: the cache's records run 0 .. count - 1 (0 empties the slot).
int last_id(int count) { return count > 0 ? count - 1 : 0; }

}  // namespace

const FlameLoaderAccess program_flame_loader = {flames_to_choose_from, cmd_load_flame};

FlameBrowser::FlameBrowser(gcn::Container* parent, const FlameLoaderAccess& a) : FramedWindow(parent, &frame), access(a)
{
    const gcn::Color white(255, 255, 255, 255);
    setup_button(close_button, "Close", "close", this, &font, white);
    setup_button(load_button, "Load", "load", this, &font, white);
    same_width(load_button, close_button);
    for (int row = 0; row < kFlameBrowserRows; ++row) {
        row_labels[row] = std::make_unique<gcn::Label>(number_text(row) + ":");
        id_fields[row] = std::make_unique<gcn::UTF8TextField>("0");
        id_fields[row]->setWidth(40);
        id_fields[row]->setBaseColor(gui_dark);
        id_fields[row]->addFocusListener(&browser_field_focus);
        plus_buttons[row] = std::make_unique<gcn::Button>("+");
        plus_buttons[row]->setActionEventId(number_text(row));
        plus_buttons[row]->addActionListener(this);
        minus_buttons[row] = std::make_unique<gcn::Button>("-");
        minus_buttons[row]->setActionEventId(number_text(row + kMinusIds));
        minus_buttons[row]->addActionListener(this);
    }
    const int label_height = row_labels[0]->getHeight(), label_width = row_labels[0]->getWidth();
    const int field_width = id_fields[0]->getWidth(), minus_width = minus_buttons[0]->getWidth();
    for (int row = 0; row < kFlameBrowserRows; ++row) {
        // Rows are two label heights apart: with labels 15 high they start at 20, 50, 80, 110 and
        // 140, and the buttons below take the next step, 170.
        const int y = 20 + 2 * label_height * row;
        frame.add(row_labels[row].get(), 5, y);
        id_fields[row]->setHeight(id_fields[row]->getFont()->getHeight() + 2);
        frame.add(id_fields[row].get(), label_width + 10, y);
        frame.add(minus_buttons[row].get(), field_width + label_width + 15, y);
        frame.add(plus_buttons[row].get(), label_width + minus_width + field_width + 20, y);
    }
    frame.add(&close_button, 10, 10 * label_height + 20);
    frame.add(&load_button, close_button.getWidth() + 15, 10 * label_height + 20);
    frame.setFont(&font);
    frame.setTitleBarHeight(30);
    frame.setBaseColor(gcn::Color(255, 255, 255, 250));
    frame.resizeToContent();
}

FramedWindow::Place FlameBrowser::opening() { return {10, 10}; }

void FlameBrowser::closed() { set_text_field_focus(0); }

int FlameBrowser::rowNumber(int row) const
{
    // Leading digits count and the rest is ignored, so "12abc" gives 12 and an empty field 0. The
    // limits are applied to the long before the cast, and they leave step() room to add or
    // subtract 1 without overflow.
    const std::string text = id_fields[row]->getText();
    const long n = std::strtol(text.c_str(), nullptr, 10);
    if (n > 1000000) return 1000000;
    if (n < -1000000) return -1000000;
    return static_cast<int>(n);
}

void FlameBrowser::setRow(int row, int number) { id_fields[row]->setText(number_text(number)); }

// With 10 flames "+" takes 9 to 0, and "-" turns 0 into 10 and then writes 9. A number outside the
// cache, such as 25 going down to 24, is brought to 9 by apply(). With an empty cache "-" writes
// -1, which apply() turns into 0.
void FlameBrowser::step(int row, int direction)
{
    const int count = access.count();
    int n = rowNumber(row);
    if (direction > 0) {
        // Past the last flame, and from a number below 0, the row starts again at 0.
        setRow(row, n >= 0 && n < count - 1 ? n + 1 : 0);
    } else {
        if (n == 0) n = count;
        setRow(row, n - 1);
    }
    apply();
}

void FlameBrowser::apply()
{
    const int count = access.count();
    int ids[kFlameBrowserRows];
    for (int row = 0; row < kFlameBrowserRows; ++row) {
        int n = rowNumber(row);
        if (n < 0) n = 0;
        if (n > last_id(count)) n = last_id(count);
        ids[row] = n;
        setRow(row, n);
    }
    // An id has at most seven digits, as rowNumber() stops at 1000000, so the line fits the
    // buffer.
    char text[96];
    std::snprintf(text, sizeof text, "0 %i %i %i %i %i", ids[0], ids[1], ids[2], ids[3], ids[4]);
    access.load(text);
}

void FlameBrowser::action(const gcn::ActionEvent& event)
{
    const std::string id = event.getId();
    if (id == "close") {
        back_to_game(kDisplay);
        return;
    }
    if (id == "load") {
        apply();
        return;
    }
    long v = 0;
    if (!action_id_number(id, v)) return;
    // Id 3 raises row 3, id 18 lowers row 2, and a number in neither range does nothing.
    if (v >= 0 && v < kFlameBrowserRows) {
        step(static_cast<int>(v), +1);
    } else if (v >= kMinusIds && v < kMinusIds + kFlameBrowserRows) {
        step(static_cast<int>(v - kMinusIds), -1);
    }
}
