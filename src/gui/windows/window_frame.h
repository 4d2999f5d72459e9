#pragma once
// What the windows share: the shown flag and the frame put into the GUI manager's top container, the
// window size they place themselves by, and the set-up of their captioned buttons.
#include <guichan/color.hpp>
#include <guichan/widgets/container.hpp>

#include <string>

#include "gui/windows/display.h"

namespace gcn {
class ActionListener;
class Button;
class Widget;
}  // namespace gcn
class TrueTypeFont;

// The window size (the options width and height).
int window_width();
int window_height();
// x that centres a width in the window: (int)(window width x 0.5 - width x 0.5).
int centred_x(int width);

// A window whose widgets live in one frame. show() refreshes and places it through opening(); the
// destructor never touches the parent (the GUI manager deletes the top container first).
class FramedWindow : public Display {
public:
    FramedWindow(gcn::Container* parent, gcn::Widget* frame) : parent_(parent), frame_(frame) {}
    bool isShown() const override { return shown_; }
    void show() override;
    void hide() override;

protected:
    struct Place {
        int x, y;
    };
    // Runs when a hidden window is about to show: refreshes its controls and says where it goes.
    virtual Place opening() = 0;
    // Runs after it was added (the focus goes to its first control).
    virtual void opened() {}
    virtual void closed() {}

    gcn::Container* parent_;
    gcn::Widget* frame_;
    bool shown_ = false;
};

// A button with a caption sized to it, an action id, a listener, a font and a base colour.
void setup_button(gcn::Button& button, const std::string& caption, const std::string& id,
                  gcn::ActionListener* listener, TrueTypeFont* font, const gcn::Color& base);
// Gives a widget the keyboard once it is part of a GUI (a window not added to one has no focus handler).
void take_focus(gcn::Widget& widget);
// The number an action id is made of ("%i" of a row or parameter); false for an id that is not one number.
bool action_id_number(const std::string& id, long& number);
// The narrower of two buttons takes the width of the other ("Load" as wide as "Close").
void same_width(gcn::Button& narrow, const gcn::Button& wide);
