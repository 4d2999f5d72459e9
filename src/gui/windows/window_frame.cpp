/*
 * Shows and hides windows by adding their frame to the parent container and removing it again.
 * show() calls opening() before the add, so controls are refreshed before the frame is placed, and
 * opened() after it. Repeated calls do nothing, so the hooks run once per change.
 */
#include "gui/windows/window_frame.h"

#include <guichan/widget.hpp>
#include <guichan/widgets/button.hpp>

#include <cstdlib>

#include "gui/widgets/truetype_font.h"
#include "shell/base/program_options.h"

int window_width() { return option_table[OPT_WIDTH].value; }

int window_height() { return option_table[OPT_HEIGHT].value; }

int centred_x(int width) { return static_cast<int>(window_width() * 0.5 - width * 0.5); }

void FramedWindow::show()
{
    if (shown_) return;
    const Place at = opening();
    parent_->add(frame_, at.x, at.y);
    shown_ = true;
    opened();
}

void FramedWindow::hide()
{
    if (!shown_) return;
    parent_->remove(frame_);
    shown_ = false;
    closed();
}

void setup_button(gcn::Button& button, const std::string& caption, const std::string& id,
                  gcn::ActionListener* listener, TrueTypeFont* font, const gcn::Color& base)
{
    button.setCaption(caption);
    button.setActionEventId(id);
    button.addActionListener(listener);
    button.setFont(font);
    button.setBaseColor(base);
    // Needs the caption and font set first, as both decide the size.
    button.adjustSize();
}

void take_focus(gcn::Widget& widget)
{
    if (widget._getFocusHandler() != nullptr) widget.requestFocus();
}

void same_width(gcn::Button& narrow, const gcn::Button& wide) { narrow.setWidth(wide.getWidth()); }

bool action_id_number(const std::string& id, long& number)
{
    // Without this test an empty id would pass, since strtol stops at once on the terminator. "12"
    // gives 12; "12a" is refused.
    if (id.empty()) return false;
    char* end = nullptr;
    number = std::strtol(id.c_str(), &end, 10);
    return *end == '\0';
}
