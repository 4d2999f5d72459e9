// The widgets drawn by guichan's OpenGL back end on a real GL context and fed synthetic SDL events
// through the SDL input, read back pixel by pixel.
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "../render/gl_drawing_fixture.h"
#include "gui/widgets/gui_backends.h"
#include "gui/widgets/list_models.h"
#include "gui/widgets/truetype_font.h"
#include "gui/widgets/utf8_text_field.h"
#include "gui/widgets/zk_button.h"
#include "gui/widgets/zk_click_list_box.h"
#include "gui/widgets/zk_list_box.h"
#include "gui/widgets/zk_scroll_area.h"
#include "match/world/players.h"
#include "render/text.h"
#include "widget_stubs.h"

namespace {

using gl_drawing::kSize;
using gl_drawing::Pixel;

struct Box {
    int x, y, w, h;  // window pixels, y down
};

// The GL fixture of the drawing tests with the toolkit's back ends over it: a black, opaque top
// container over the whole window and a white global widget font.
class GuiDrawing : public gl_drawing::GlDrawing {
protected:
    void SetUp() override
    {
        GlDrawing::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // here. backends.gui is then still null, which is what TearDown tests before it releases
        // anything.
        if (IsSkipped()) return;
        ASSERT_EQ(gui_backends_create(&backends, kSize, kSize), 0);
        font = std::make_unique<TrueTypeFont>(FONT_SMALL);
        font->setColour(255, 255, 255, 255);
        // The global font serves widgets that have no font of their own, so labels, lists and
        // fields in the tests measure and draw with this one unless they are given another.
        gcn::Widget::setGlobalFont(font.get());
        top = std::make_unique<gcn::Container>();
        top->setDimension(gcn::Rectangle(0, 0, kSize, kSize));
        top->setOpaque(true);
        top->setBaseColor(gcn::Color(0, 0, 0, 255));
        backends.gui->setTop(top.get());
    }

    void TearDown() override
    {
        if (backends.gui == nullptr) return;
        // The container goes first and the font last, because widgets use the font for as long as
        // they exist.
        top.reset();
        gui_backends_destroy(&backends);
        font.reset();
    }

    void frame()
    {
        // logic() comes before the drawing, so queued input and widget updates are already in the
        // picture that is read back.
        backends.gui->logic();
        // glClear is not limited by the viewport, so after a resize to a smaller viewport the rest
        // of the window is emptied as well and no pixels of an earlier frame are counted.
        glClear(GL_COLOR_BUFFER_BIT);
        backends.gui->draw();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    static Pixel pixel(int x, int y) { return at_pixel(x, kSize - 1 - y); }

    // Counts the pixels of a box that pass a test, reading the frame straight from GL. The box has
    // to lie inside the window, since GL leaves the values of pixels outside it undefined.
    static int count(const Box& b, const std::function<bool(Pixel)>& test)
    {
        glFinish();
        std::vector<unsigned char> rgb(static_cast<std::size_t>(b.w * b.h * 3));
        // frame() does not swap buffers, so the picture is still in the back buffer.
        glReadBuffer(GL_BACK);
        // GL pads rows to 4 bytes by default. A box 15 pixels wide has rows of 45 bytes, which
        // would be written as 48, shifting the colours and running past the end of the vector.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // GL counts rows from the bottom and wants the lower edge of the box: y 60 with height 10
        // starts at GL row kSize - 70.
        glReadPixels(b.x, kSize - b.y - b.h, b.w, b.h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        int n = 0;
        for (std::size_t i = 0; i < rgb.size(); i += 3) n += test({rgb[i], rgb[i + 1], rgb[i + 2]});
        return n;
    }
    // bright needs all three channels high, so it finds white text and rejects pure red, green or
    // blue; lit takes anything clearly above black. The wide limits leave room for the smoothed
    // edges of letters, which fall between text colour and background.
    static bool bright(Pixel p) { return p.r > 150 && p.g > 150 && p.b > 150; }
    static bool lit(Pixel p) { return p.r > 40 || p.g > 40 || p.b > 40; }
    static bool red(Pixel p) { return p.r > 150 && p.g < 80 && p.b < 80; }
    static bool blue(Pixel p) { return p.b > 150 && p.r < 80 && p.g < 80; }
    static bool green(Pixel p) { return p.g > 150 && p.r < 80 && p.b < 80; }

    // The leftmost and rightmost lit columns inside a box, -1 when none is lit.
    static std::pair<int, int> lit_columns(const Box& b)
    {
        int first = -1, last = -1;
        // Each column is read as a box one pixel wide. last moves on with every lit column, so
        // gaps between letters do not end the search.
        for (int x = b.x; x < b.x + b.w; ++x)
            if (count({x, b.y, 1, b.h}, lit) > 0) {
                if (first < 0) first = x;
                last = x;
            }
        return {first, last};
    }

    // The event is only queued here; the widgets see it when logic() next runs, which is why click
    // and key end with that call.
    void send(const SDL_Event& e) { backends.input->pushInput(e); }
    // Sends a full left click at a window position: the pointer moves there, then the button goes
    // down and up. All three events are handled by the one logic() call at the end.
    void click(int x, int y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<Uint16>(x);
        e.motion.y = static_cast<Uint16>(y);
        send(e);
        // SDL_Event is a union, so the event is cleared before it is reused; otherwise bytes of
        // the motion event would show up in the button fields.
        e = SDL_Event{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = static_cast<Uint16>(x);
        e.button.y = static_cast<Uint16>(y);
        send(e);
        // The release reuses the press event, so button and position are the same for both.
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        send(e);
        backends.gui->logic();
    }
    // Presses and releases one key. sym names the key and unicode the character it yields, and the
    // two need not match: SDLK_a with 0x410 types a Cyrillic letter.
    void key(SDLKey sym, Uint16 unicode)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = sym;
        e.key.keysym.unicode = unicode;
        send(e);
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        // SDL 1.2 gives a character for presses only, so the release carries 0.
        e.key.keysym.unicode = 0;
        send(e);
        backends.gui->logic();
    }

    GuiBackends backends;
    std::unique_ptr<TrueTypeFont> font;
    std::unique_ptr<gcn::Container> top;
};

TEST_F(GuiDrawing, LabelTextStandsWhereTheLabelIs)
{
    gcn::Label label("MMMM");
    label.adjustSize();
    // The label is a local and dies before top does; guichan's container drops a child when the
    // child is destroyed.
    top->add(&label, 40, 60);
    frame();
    const Box inside{40, 60, label.getWidth(), label.getHeight()};
    EXPECT_GT(label.getWidth(), 20);
    EXPECT_EQ(label.getHeight(), text_height(FONT_SMALL));
    EXPECT_GT(count(inside, bright), 30) << "white letters inside the label";
    // The box stops two pixels above the label, and the next one starts three pixels right of it,
    // so a smoothed letter edge does not fail the test.
    EXPECT_EQ(count({0, 0, kSize, 58}, lit), 0) << "nothing above it";
    EXPECT_EQ(count({inside.x + inside.w + 3, 0, kSize - inside.x - inside.w - 3, kSize}, lit), 0)
        << "nothing right of it";
}

TEST_F(GuiDrawing, ResizedBackEndsDrawOnlyInsideTheNewSize)
{
    gcn::Label near_label("MM"), far_label("MM");
    near_label.adjustSize();
    far_label.adjustSize();
    top->add(&near_label, 20, 20);
    top->add(&far_label, 180, 180);
    // A smaller window: its viewport is the bottom-left quarter of this one, so GUI (x, y) is window
    // pixel (x, y + half).
    const int half = kSize / 2;
    // The resize also changes the top container, which the next check relies on. The GL viewport
    // is set separately by the test.
    gui_backends_resize(&backends, half, half);
    EXPECT_EQ(top->getWidth(), half);
    glViewport(0, 0, half, half);
    frame();
    EXPECT_GT(count({20, 20 + half, near_label.getWidth(), near_label.getHeight()}, bright), 10);
    EXPECT_EQ(count({half, 0, half, kSize}, lit), 0) << "nothing past the new width";
    EXPECT_EQ(count({0, 0, kSize, half}, lit), 0) << "nothing past the new height";
    glViewport(0, 0, kSize, kSize);
    // Going back to the full size shows that the far label was merely outside the drawn area: it
    // appears again without being added a second time.
    gui_backends_resize(&backends, kSize, kSize);
    frame();
    EXPECT_GT(count({180, 180, far_label.getWidth(), far_label.getHeight()}, bright), 10);
}

TEST_F(GuiDrawing, ColourAndFontCodesWorkInWidgetTexts)
{
    gcn::Label label("^02MM^04MM");
    label.adjustSize();
    top->add(&label, 20, 20);
    frame();
    // The label holds two runs of MM, each after a three-character code. If the codes took width,
    // the label would be wider than two runs and the blue letters would start right of 20 + half.
    const int half = static_cast<int>(text_width(FONT_SMALL, "MM"));
    EXPECT_EQ(label.getWidth(), 2 * half) << "the codes take no width";
    EXPECT_GT(count({20, 20, half, label.getHeight()}, red), 10);
    EXPECT_GT(count({20 + half, 20, half, label.getHeight()}, blue), 10);
    EXPECT_EQ(count({20, 20, half, label.getHeight()}, blue), 0);
}

TEST_F(GuiDrawing, RightAlignedTextEndsItsMarginBeforeTheWindowEdge)
{
    // A bare widget that passes draw straight to the font. Alignment 2 makes x a distance from the
    // right edge of the window, so 30 means the text ends 30 pixels before kSize, wherever the
    // widget stands.
    struct RightText : gcn::Widget {
        TrueTypeFont* f = nullptr;
        void draw(gcn::Graphics* g) override { f->drawString(g, "WWW", 30, 0, 2); }
    };
    // Two widget positions have to give the same columns; text placed relative to the widget would
    // move by 110 pixels between them.
    for (int widget_x : {10, 120}) {
        top->clear();
        RightText text;
        text.f = font.get();
        // The widget reaches to the window's right edge, so its clip area does not cut the text at
        // either position.
        text.setDimension(gcn::Rectangle(widget_x, 100, kSize - widget_x, 30));
        top->add(&text);
        frame();
        const auto [first, last] = lit_columns({0, 100, kSize, 30});
        ASSERT_GE(first, 0);
        const int width = static_cast<int>(text_width(FONT_SMALL, "WWW"));
        // The last lit column may lie from kSize - 34 to kSize - 29, because a letter need not
        // fill its advance width and its edge is smoothed.
        EXPECT_LE(last, kSize - 30 + 1) << "widget at " << widget_x;
        EXPECT_GE(last, kSize - 30 - 4) << "widget at " << widget_x;
        EXPECT_NEAR(first, kSize - 30 - width, 3) << "widget at " << widget_x;
    }
}

TEST_F(GuiDrawing, PasswordFontMeasuresAtMostTwentyButDrawsEveryStar)
{
    TrueTypeFont stars(FONT_SMALL);
    stars.setColour(255, 255, 255, 255);
    stars.setPassword(true);
    const std::string thirty(30, 'x');
    const int twenty_wide = static_cast<int>(text_width(FONT_SMALL, "********************"));
    // Measuring stops at twenty stars, so thirty characters are as wide as twenty, while three
    // characters still measure as three stars.
    EXPECT_EQ(stars.getWidth(thirty), twenty_wide);
    EXPECT_EQ(stars.getWidth("abc"), static_cast<int>(text_width(FONT_SMALL, "***")));
    gcn::TextField field(thirty);
    field.setFont(&stars);
    // The field spans the whole window so that all thirty stars have room; in a narrower one
    // clipping could hide the difference from twenty.
    field.setDimension(gcn::Rectangle(0, 150, kSize, 24));
    field.setBackgroundColor(gcn::Color(0, 0, 0, 255));
    top->add(&field);
    frame();
    // The box is inset by two pixels on each side to keep the field's border out of the lit
    // columns.
    const auto [first, last] = lit_columns({2, 152, kSize - 4, 20});
    ASSERT_GE(first, 0);
    EXPECT_GT(last - first, twenty_wide + 10) << "thirty stars drawn, wider than twenty";
}

TEST_F(GuiDrawing, ButtonShowsItsHoverCaptionWhileFocusedAndWobbles)
{
    TrueTypeFont menu_font(FONT_MEDIUM);
    menu_font.setColour(255, 255, 255, 255);
    ZKButton button;
    button.setButtonFont(&menu_font);
    button.setCaption("^04MMM");
    button.setHoverCaption("^02MMM");
    button.setDimension(gcn::Rectangle(20, 40, 200, 40));
    // The second button is there to take the keyboard focus away from the first one later.
    ZKButton other;
    other.setDimension(gcn::Rectangle(20, 200, 100, 20));
    top->add(&button);
    top->add(&other);
    get_world()->frame_ms = 20;
    frame();
    const Box area{20, 40, 200, 40};
    EXPECT_GT(count(area, blue), 20) << "the caption";
    EXPECT_EQ(count(area, red), 0);
    // A frame of 20 ms has passed, yet the phase stays 0, because it advances only while the hover
    // caption shows.
    EXPECT_EQ(button.phase, 0.0f);

    button.requestFocus();  // keyboard focus without the mouse over it
    get_world()->frame_ms = 63;  // 0.05 x 63 ms: the next phase is about pi, where the offset is about 0
    frame();
    EXPECT_GT(count(area, red), 20) << "the hover caption";
    EXPECT_EQ(count(area, blue), 0);
    EXPECT_FLOAT_EQ(button.phase, 3.15f);
    // The frame draws with the old phase and then advances it: this one was drawn at phase 0, and
    // the 3.15 it left behind takes effect in the next frame. The next frame thus loses the shift
    // of 4 pixels, and 3.15 + 3.15 gives 6.3.
    const int at_four = lit_columns(area).first;  // the first hover frame draws 4 pixels right
    frame();
    EXPECT_FLOAT_EQ(button.phase, 6.3f);
    const int at_zero = lit_columns(area).first;
    EXPECT_NEAR(at_four - at_zero, 4, 1);

    // Losing the focus brings back the blue caption and resets the phase, so the next hover starts
    // from 0 again.
    other.requestFocus();
    frame();
    EXPECT_GT(count(area, blue), 20) << "back to the caption";
    EXPECT_EQ(button.phase, 0.0f);
}

TEST_F(GuiDrawing, ListRowsAndSelectionInTheScrollArea)
{
    StringListModel model({"MMMM", "MMMM", "MMMM", "MMMM", "MMMM", "MMMM", "MMMM", "MMMM"});
    ZKListBox list(&model);
    list.setSelectionColor(gcn::Color(255, 0, 0, 255));
    // The list is 150 wide and has 168 pixels beside the 12-pixel vertical bar, so no horizontal
    // bar takes height from the four rows.
    list.setWidth(150);
    list.setSelected(1);
    ZKScrollArea area(&list);
    area.marker_colour = gcn::Color(0, 255, 0, 255);
    area.setDimension(gcn::Rectangle(30, 30, 180, 4 * text_height(FONT_SMALL)));
    top->add(&area);
    frame();
    const int row = static_cast<int>(list.getRowHeight());
    // The boxes below are row - 2 high, so a tiny row height has to stop the test here before it
    // makes an empty or negative box.
    ASSERT_GT(row, 5);
    const int text_w = static_cast<int>(text_width(FONT_SMALL, "MMMM"));
    EXPECT_GT(count({31, 30, text_w, row}, bright), 20) << "row 0's text";
    // The box starts four pixels past the text, so white letters do not count against the bar.
    // Nine tenths of it must be red: with a row height of 12 that is more than 900 of 1000 pixels.
    EXPECT_GT(count({31 + text_w + 4, 30 + row + 1, 100, row - 2}, red), 100 * (row - 2) * 9 / 10)
        << "the selection bar of row 1 over the list's width";
    EXPECT_EQ(count({31 + text_w + 4, 30 + 2 * row + 1, 100, row - 2}, red), 0) << "row 2 is not selected";
    // Eight rows in a view of four: the vertical bar shows its marker at the top of the track.
    EXPECT_GT(count({30 + 180 - 12, 30 + 12, 12, 12}, green), 40) << "the vertical marker";
    // These are the 12 pixels of track just above the down button, which fills the last 12 of the
    // bar.
    EXPECT_EQ(count({30 + 180 - 12, 30 + 4 * row - 24, 12, 12}, green), 0) << "the track itself is clear";

    area.setVerticalScrollAmount(3 * row);  // scrolled to the end: the last rows show, none asked past it
    frame();
    EXPECT_GT(count({31, 30, text_w, 4 * row}, bright), 80);
}

TEST_F(GuiDrawing, ScrollBarsDrawTheirOwnLook)
{
    gcn::Container content;
    // The content is larger than the 120-pixel area both ways, so both bars appear, along with the
    // corner square where they meet.
    content.setSize(400, 400);
    content.setOpaque(false);
    ZKScrollArea area(&content);
    area.setForegroundColor(gcn::Color(255, 255, 255, 255));
    area.setBaseColor(gcn::Color(0, 0, 255, 255));
    area.setDimension(gcn::Rectangle(50, 50, 120, 120));
    top->add(&area);
    frame();
    // Compares with one colour and allows 2 per channel for rounding on the way through GL.
    const auto exact = [](int r, int g, int b) {
        return [=](Pixel p) { return std::abs(p.r - r) <= 2 && std::abs(p.g - g) <= 2 && std::abs(p.b - b) <= 2; };
    };
    // Up button: a 12-pixel square in the base colour with a white triangle of three lines, 1, 3 and
    // 5 pixels long from the top; the down button's lines run the other way.
    const int right = 50 + 120 - 12;
    std::vector<int> up_rows, down_rows;
    // The buttons are read line by line. The down button starts 24 pixels above the area's bottom,
    // because the horizontal bar and its corner square take the last 12.
    for (int y = 0; y < 12; ++y) {
        up_rows.push_back(count({right, 50 + y, 12, 1}, bright));
        down_rows.push_back(count({right, 50 + 120 - 24 + y, 12, 1}, bright));
    }
    EXPECT_EQ(up_rows, (std::vector<int>{0, 0, 0, 0, 1, 3, 5, 0, 0, 0, 0, 0}));
    EXPECT_EQ(down_rows, (std::vector<int>{0, 0, 0, 0, 5, 3, 1, 0, 0, 0, 0, 0}));
    EXPECT_GT(count({right, 50, 12, 12}, exact(0, 0, 255)), 12 * 12 - 10) << "the button face";
    // The horizontal bar between its buttons: the accent less 16 with a line of the accent less 48 on
    // top. The toolkit's marker covers its left part (scrolled to 0); the right end shows the bar.
    const Box bar_end{50 + 120 - 24 - 15, 50 + 120 - 12, 15, 12};
    // Both shades come from an accent of 255, 255, 0: less 48 gives 207 and less 16 gives 239,
    // while blue stays at 0 instead of going below it.
    EXPECT_EQ(count({bar_end.x, bar_end.y, bar_end.w, 1}, exact(207, 207, 0)), bar_end.w);
    EXPECT_EQ(count({bar_end.x, bar_end.y + 1, bar_end.w, 11}, exact(239, 239, 0)), bar_end.w * 11);
    EXPECT_EQ(count({right, 50 + 120 - 12, 12, 12}, exact(0, 0, 255)), 144) << "the corner square";
}

TEST_F(GuiDrawing, ClicksThroughTheSdlInputMakeADoubleClick)
{
    StringListModel model({"first", "second", "third"});
    ZKClickListBox list(&model);
    list.setDimension(gcn::Rectangle(10, 10, 200, 3 * text_height(FONT_SMALL)));
    widget_stubs::ActionRecorder recorder;
    list.addActionListener(&recorder);
    top->add(&list);
    const int row = static_cast<int>(list.getRowHeight());
    ClientState* client = get_client_state();
    // The list takes the time between clicks from frame_tick, so the test sets the clock itself
    // and does not depend on real time.
    client->frame_tick = 50000;
    // One and a half rows below the list's top is the middle of row 1, clear of the row borders.
    click(20, 10 + row + row / 2);
    EXPECT_EQ(list.getSelected(), 1);
    EXPECT_FALSE(list.double_clicked);
    client->frame_tick = 50250;
    click(20, 10 + row + row / 2);
    EXPECT_TRUE(list.double_clicked);
    // This click comes just 50 ticks after the last one but on another row, so it selects that row
    // and clears double_clicked.
    client->frame_tick = 50300;
    click(20, 10 + 2 * row + row / 2);
    EXPECT_EQ(list.getSelected(), 2);
    EXPECT_FALSE(list.double_clicked);
    // Every click sends the action, the double click included, so a listener has to look at
    // double_clicked to tell them apart.
    EXPECT_EQ(recorder.ids.size(), 3u);
}

TEST_F(GuiDrawing, KeysThroughTheSdlInputEditTheField)
{
    gcn::UTF8TextField field;
    field.setDimension(gcn::Rectangle(10, 100, 230, text_height(FONT_SMALL) + 2));
    field.setBackgroundColor(gcn::Color(0, 0, 0, 255));
    field.setActionEventId("send");
    widget_stubs::ActionRecorder recorder;
    field.addActionListener(&recorder);
    ZKButton button;
    button.setCaption("MM");
    button.setActionEventId("pressed");
    button.addActionListener(&recorder);
    button.setDimension(gcn::Rectangle(10, 200, 60, 20));
    top->add(&field);
    top->add(&button);

    click(20, 105);  // the click gives the field the keyboard
    ASSERT_TRUE(field.isFocused());
    key(SDLK_m, 'M');
    key(SDLK_a, 0x410);     // Cyrillic A: the toolkit's value for Right
    key(SDLK_e, 0xE9);
    key(SDLK_PAGEUP, 0);    // a special key types nothing
    key(SDLK_F1, 0);
    EXPECT_EQ(field.getText(), "M\xD0\x90\xC3\xA9");
    // The text is five bytes, one for M and two for each of the others. The caret counts bytes, so
    // Left goes from 5 to 3, and Backspace then removes bytes 1 and 2 and leaves the caret at 1.
    key(SDLK_LEFT, 0);
    EXPECT_EQ(field.getCaretPosition(), 3u);
    key(SDLK_BACKSPACE, 8);
    EXPECT_EQ(field.getText(), "M\xC3\xA9");
    EXPECT_EQ(field.getCaretPosition(), 1u);
    key(SDLK_RETURN, 13);
    // The size is asserted before the element is read, so a missing action ends the test and does
    // not index an empty list.
    ASSERT_EQ(recorder.ids.size(), 1u);
    EXPECT_EQ(recorder.ids[0], "send");

    field.setText("MMMM");
    frame();
    EXPECT_GT(count({11, 101, static_cast<int>(text_width(FONT_SMALL, "MMMM")), text_height(FONT_SMALL)}, bright), 30)
        << "the field's text";

    // The point lies inside the button, which spans x 10 to 70 and y 200 to 220; the click both
    // sends the action and moves the keyboard focus there from the field.
    click(30, 210);
    ASSERT_EQ(recorder.ids.size(), 2u);
    EXPECT_EQ(recorder.ids[1], "pressed");
    EXPECT_TRUE(button.isFocused());
}

}  // namespace
