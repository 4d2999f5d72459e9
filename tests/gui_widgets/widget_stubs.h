#pragma once
// Stand-ins for headless widget tests: a font ten pixels a byte, a graphics object that is not the
// OpenGL one, and hand-made key and mouse events.
#include <guichan.hpp>

#include <string>
#include <vector>

namespace widget_stubs {

struct TenPixelFont : gcn::Font {
    int getWidth(const std::string& text) const override { return 10 * static_cast<int>(text.size()); }
    int getHeight() const override { return 12; }
    void drawString(gcn::Graphics*, const std::string&, int, int) override {}
};

struct NullGraphics : gcn::Graphics {
    void drawImage(const gcn::Image*, int, int, int, int, int, int) override {}
    void drawPoint(int, int) override {}
    void drawLine(int, int, int, int) override {}
    void drawRectangle(const gcn::Rectangle&) override {}
    void fillRectangle(const gcn::Rectangle&) override {}
    void setColor(const gcn::Color& c) override { colour = c; }
    const gcn::Color& getColor() const override { return colour; }
    gcn::Color colour;
};

inline gcn::KeyEvent key_press(gcn::Widget* source, int value)
{
    return gcn::KeyEvent(source, false, false, false, false, gcn::KeyEvent::PRESSED, false, gcn::Key(value));
}

inline gcn::MouseEvent mouse_event(gcn::Widget* source, unsigned type, int x, int y)
{
    return gcn::MouseEvent(source, false, false, false, false, type, gcn::MouseEvent::LEFT, x, y, 1);
}

// Records the ids of the action events it hears.
struct ActionRecorder : gcn::ActionListener {
    void action(const gcn::ActionEvent& event) override { ids.push_back(event.getId()); }
    std::vector<std::string> ids;
};

}  // namespace widget_stubs
