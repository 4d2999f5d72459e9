// The widget classes without a GL context: the button's wobble, the double click, list models past the
// end, the font's refusals and colours, the SDL input's key values and the back ends' life.
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>

#include "gui/widgets/gui_backends.h"
#include "gui/widgets/gui_colours.h"
#include "gui/widgets/list_models.h"
#include "gui/widgets/truetype_font.h"
#include "gui/widgets/zk_button.h"
#include "gui/widgets/zk_click_list_box.h"
#include "gui/widgets/zk_list_box.h"
#include "gui/widgets/zk_scroll_area.h"
#include "gui/widgets/zk_sdl_input.h"
#include "match/world/players.h"
#include "particles/palette.h"
#include "widget_stubs.h"

namespace {

// The sampled points agree with 4·sin(p)/p, which at p = 0 is a limit and not a quotient. That is
// why phase zero has its own exact check and a NaN check, and why 1e-6 must land beside it without
// a jump.
TEST(ZKButton, WobbleIsFourAtPhaseZeroAndDiesAway)
{
    EXPECT_EQ(zk_button_wobble_offset(0.0f), 4.0f);
    EXPECT_FALSE(std::isnan(zk_button_wobble_offset(0.0f)));
    EXPECT_NEAR(zk_button_wobble_offset(1e-6f), 4.0f, 1e-4f);
    EXPECT_NEAR(zk_button_wobble_offset(3.14159265f), 0.0f, 1e-5f);
    EXPECT_LT(zk_button_wobble_offset(4.5f), 0.0f) << "it swings to the other side";
    EXPECT_LT(std::fabs(zk_button_wobble_offset(50.0f)), 0.1f) << "a second at 0.05 a millisecond";
    // The phase grows by 0.05 for a millisecond of frame time: 20 ms add 1.0, and 200 ms from
    // phase 1.0 give 1 + 10 = 11.
    EXPECT_FLOAT_EQ(zk_button_next_phase(0.0f, 20), 1.0f);
    EXPECT_FLOAT_EQ(zk_button_next_phase(1.0f, 200), 11.0f);
}

// Focus in Guichan belongs to the Gui's focus handler, which widgets reach through the top
// container, so both buttons have to hang in a tree that has a Gui before focus can move between
// them.
TEST(ZKButton, MouseEnteringTakesTheFocusAndRestartsTheWobble)
{
    gcn::Gui gui;
    gcn::Container top;
    top.setSize(200, 100);
    gui.setTop(&top);
    ZKButton button, other;
    top.add(&button, 0, 0);
    top.add(&other, 0, 50);
    EXPECT_EQ(button.getFrameSize(), 0u);
    EXPECT_TRUE(button.isFocusable());
    // A phase other than zero, so that the reset on entering can be told from the starting value.
    button.phase = 7.0f;
    gcn::MouseEvent enter = widget_stubs::mouse_event(&button, gcn::MouseEvent::ENTERED, 1, 1);
    button.mouseEntered(enter);
    EXPECT_TRUE(button.hovered);
    EXPECT_EQ(button.phase, 0.0f);
    EXPECT_TRUE(button.isFocused());
    gcn::MouseEvent leave = widget_stubs::mouse_event(&button, gcn::MouseEvent::EXITED, -1, -1);
    button.mouseExited(leave);
    EXPECT_FALSE(button.hovered);
    EXPECT_TRUE(button.isFocused()) << "the last button touched keeps the focus";
    // The event still names the first button as its source, yet the focus goes to the second: the
    // handler acts on the widget it is called on, not on the event's source.
    other.mouseEntered(enter);
    EXPECT_FALSE(button.isFocused());
    EXPECT_TRUE(other.isFocused());
}

// Guichan's requestFocus throws for a widget that has no focus handler. A button outside a Gui has
// none, so entering must not let that exception out and must still set the hover flag.
TEST(ZKButton, OutsideAGuiMouseEnteringStillHovers)
{
    ZKButton button;
    gcn::MouseEvent enter = widget_stubs::mouse_event(&button, gcn::MouseEvent::ENTERED, 1, 1);
    EXPECT_NO_THROW(button.mouseEntered(enter));
    EXPECT_TRUE(button.hovered);
}

// One call of noteAction: the row, the clock handed in, and the flag expected right after the
// call.
struct ClickStep {
    int row;
    int now_ms;
    bool double_click;
};

// The steps share one box, so their order matters. The first press fixes the deadline and later
// presses do not move it: after 1000 the deadline is 1400, the press at 1200 does not push it to
// 1600, and so 1399 still counts while 1400 starts a new pair.
TEST(ZKClickListBox, TwoActionsOnOneRowWithin400MsAreADoubleClick)
{
    const ClickStep steps[] = {
        {0, 1000, false},  // first press: the timer starts (deadline 1400)
        {0, 1200, true},   // second press in time
        {0, 1399, true},   // a third one in the same 400 ms counts again
        {0, 1400, false},  // at the deadline: a new first press (deadline 1800)
        {1, 1500, false},  // another row clears the flag and restarts the timer
        {0, 1600, false},  // back to row 0: a first press again
        {0, 1700, true},
        {0, 5000, false},  // long after
    };
    ZKClickListBox box;
    // No row has the index -1, so a first press on row 0 cannot be taken for a repeat.
    EXPECT_EQ(box.last_index, -1);
    for (const ClickStep& s : steps) {
        box.noteAction(s.row, s.now_ms);
        EXPECT_EQ(box.double_clicked, s.double_click) << "row " << s.row << " at " << s.now_ms;
    }
}

// A window's own handler, added after the list box registered itself, reads the flag of this action.
TEST(ZKClickListBox, WindowHandlerSeesTheFlagOfTheSameAction)
{
    StringListModel model({"alpha", "beta", "gamma"});
    widget_stubs::TenPixelFont font;
    // The box keeps using the model and the font while it lives. Both are declared before it and
    // therefore outlive it.
    ZKClickListBox box(&model);
    box.setFont(&font);
    struct Window : gcn::ActionListener {
        ZKClickListBox* box = nullptr;
        std::vector<bool> seen;
        // The flag is copied at the moment of the call. Guichan calls action listeners in the
        // order they were added, so the box has already noted this action when the window reads
        // it.
        void action(const gcn::ActionEvent&) override { seen.push_back(box->double_clicked); }
    } window;
    window.box = &box;
    box.addActionListener(&window);
    ClientState* client = get_client_state();
    const int saved = client->frame_tick;
    box.setSelected(1);
    // The first press sets the deadline 10400. 10300 is before it and counts as a double click;
    // 10900 is past it and is a first press again.
    const int ticks[] = {10000, 10300, 10900};
    for (int t : ticks) {
        client->frame_tick = t;
        gcn::KeyEvent enter = widget_stubs::key_press(&box, gcn::Key::ENTER);
        box.keyPressed(enter);  // the toolkit's list box sends its action on Enter
    }
    // The client state is shared by the whole test program, so the borrowed clock is put back.
    client->frame_tick = saved;
    EXPECT_EQ(window.seen, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(box.last_index, 1);
}

TEST(ListModels, RowsOutsideTheModelAreEmpty)
{
    StringListModel model({"first", "second"});
    EXPECT_EQ(model.getNumberOfElements(), 2);
    EXPECT_EQ(model.getElementAt(0), "first");
    EXPECT_EQ(model.getElementAt(1), "second");
    // Index 2 is the first one past the end. The negative values need a lower bound of their own,
    // and the two extremes show that the check does not depend on arithmetic that could overflow.
    for (int i : {2, 3, 100, INT_MAX, -1, INT_MIN}) EXPECT_EQ(model.getElementAt(i), "") << i;
    StringListModel empty;
    EXPECT_EQ(empty.getElementAt(0), "");
}

// y is where row 0 starts relative to the top of the view, clip the height of the view and row the
// height of one row. The wanted span is half open: first is drawn, end is not.
struct SpanCase {
    int y, clip, row, count;
    ListRowSpan want;
};

// For y = -35 and rows of 10, 35 / 10 = 3 rows lie wholly above the view, so the span starts at 3.
// The bottom edge is at (35 + 100) / 10 = 13, plus one for a cut row gives 14, and a count of 10
// caps that to 10. A row height of 0 must give an empty span and not a division by zero.
TEST(ZKListBox, DrawsOnlyRowsThatExistAndShow)
{
    const SpanCase cases[] = {
        {0, 100, 10, 3, {0, 3}},     // fewer rows than fit
        {0, 100, 10, 50, {0, 11}},   // the rows that fit, plus one cut at the bottom
        {-35, 100, 10, 50, {3, 14}}, // scrolled up: rows above the view are skipped
        {-35, 100, 10, 10, {3, 10}}, // scrolled to the end: nothing past the last row
        {0, 100, 10, 0, {0, 0}},
        {0, 100, 0, 5, {0, 0}},      // closed fonts are 0 high
    };
    for (const SpanCase& c : cases) {
        const ListRowSpan s = list_row_span(c.y, c.clip, c.row, c.count);
        EXPECT_EQ(s.first, c.want.first) << c.y << " " << c.count;
        EXPECT_EQ(s.end, c.want.end) << c.y << " " << c.count;
    }
}

// A model that counts the rows it is asked for.
struct CountingModel : gcn::ListModel {
    int getNumberOfElements() override { return 3; }
    std::string getElementAt(int i) override
    {
        // The flag is sticky: one request outside 0 to 2 during a draw keeps it set, whatever is
        // asked afterwards.
        asked_past_end |= i < 0 || i >= 3;
        return i >= 0 && i < 3 ? "row" : "";
    }
    bool asked_past_end = false;
};

// The clip area is 200 high but three rows of 12 fill 36, so a draw that counted rows by the view
// alone would ask for rows the model lacks.
TEST(ZKListBox, NeverAsksPastTheEndAndNeedsAModel)
{
    widget_stubs::NullGraphics graphics;
    graphics.pushClipArea(gcn::Rectangle(0, 0, 100, 200));
    widget_stubs::TenPixelFont font;
    ZKListBox without;
    EXPECT_NO_THROW(without.draw(&graphics));
    CountingModel model;
    ZKListBox box(&model);
    box.setFont(&font);
    box.setSize(100, 36);
    // A selected row makes the draw change the colour for the bar. NullGraphics keeps the last
    // colour set, which shows whether the foreground colour came back.
    box.setSelected(2);
    box.draw(&graphics);
    EXPECT_FALSE(model.asked_past_end);
    EXPECT_EQ(graphics.colour, box.getForegroundColor()) << "the colour returns after the selection bar";
}

TEST(ZKScrollArea, StartsWithTheSharedColours)
{
    gcn::Label content("x");
    ZKScrollArea area(&content);
    EXPECT_EQ(area.getContent(), &content);
    EXPECT_EQ(area.getBackgroundColor(), gui_light);
    EXPECT_EQ(area.getForegroundColor(), gui_transparent);
    EXPECT_EQ(area.getBaseColor(), gui_dark);
    EXPECT_EQ(area.getScrollbarWidth(), 12);
    EXPECT_EQ(area.accent, gcn::Color(255, 255, 0, 255));
    EXPECT_EQ(area.marker_colour, gcn::Color(0, 0, 0, 255));
}

// Darkening subtracts from red, green and blue and stops at 0: with 48, 255 becomes 207, 40
// becomes 0 instead of -8, and 100 becomes 52. The alpha passes through.
TEST(GuiColours, ValuesAndDarkeningKeepsAlpha)
{
    EXPECT_EQ(gui_transparent, gcn::Color(0, 0, 0, 0));
    EXPECT_EQ(gui_dark, gcn::Color(0, 0, 0, 191));
    EXPECT_EQ(gui_light, gcn::Color(255, 255, 255, 100));
    EXPECT_EQ(darken_colour(gcn::Color(255, 40, 100, 191), 48), gcn::Color(207, 0, 52, 191));
    EXPECT_EQ(darken_colour(gui_light, 16).a, 100);
}

// The expected function, file name and line are literal values and part of what callers can read
// from the exception. Moving the throwing code must not change what it reports.
TEST(TrueTypeFont, RefusesGraphicsThatAreNotOpenGL)
{
    TrueTypeFont font(1);
    widget_stubs::NullGraphics graphics;
    graphics.pushClipArea(gcn::Rectangle(0, 0, 10, 10));
    EXPECT_NO_THROW(font.drawString(&graphics, "", 0, 0)) << "an empty text draws nothing";
    try {
        font.drawString(&graphics, "x", 0, 0);
        // Reached only when the call above returns normally. It records a failure, since a try
        // block that simply ends would pass unnoticed.
        ADD_FAILURE() << "no exception";
    } catch (const gcn::Exception& e) {
        EXPECT_EQ(e.getMessage(), "TrueTypeFont::drawString. Graphics object not an OpenGL graphics object!");
        EXPECT_EQ(e.getFunction(), "TrueTypeFont::drawString");
        EXPECT_EQ(e.getFilename(), "..\\..\\src\\gui\\truetypefont");
        EXPECT_EQ(e.getLine(), 87u);
    }
    try {
        font.drawStringf(&graphics, "x", 1.5f, 0.0f);
        ADD_FAILURE() << "no exception";
    } catch (const gcn::Exception& e) {
        EXPECT_EQ(e.getFunction(), "TrueTypeFont::drawStringf");
        EXPECT_EQ(e.getLine(), 119u);
    }
}

TEST(TrueTypeFont, ColoursFromNumbersAndThePalette)
{
    TrueTypeFont font(2);
    EXPECT_EQ(font.colour, gcn::Color(0, 0, 0, 255));
    EXPECT_EQ(font.row_spacing, 0);
    EXPECT_FALSE(font.password);
    font.setColour(10, 20, 30, 40);
    EXPECT_EQ(font.colour, gcn::Color(10, 20, 30, 40));
    float rgb[3];
    colour_rgb(COLOUR_GOLD, rgb);
    font.setPaletteColour(COLOUR_GOLD, 0.5f);
    // The conversion cuts the fraction off and does not round: an alpha of 0.5 is 127.5 and
    // becomes 127.
    EXPECT_EQ(font.colour, gcn::Color(int(rgb[0] * 255.0f), int(rgb[1] * 255.0f), int(rgb[2] * 255.0f), 127));
}

SDL_Event key_down(SDLKey sym, Uint16 unicode)
{
    SDL_Event e{};
    // SDL_Event is a union, and its members begin with the same type byte, so this and the next
    // line set one and the same value.
    e.type = SDL_KEYDOWN;
    e.key.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.unicode = unicode;
    return e;
}

// Character codes from 0x3E8 up to the toolkit's last special key would read as keys such as
// Key::RIGHT, so they are moved up by kTypedCharacterBase. 0x413 lies past that range and stays as
// it is. Return and Backspace also bring a character code, 13 and 8, but must arrive as the
// toolkit's own key values.
TEST(ZKSDLInput, TypedCharactersNeverLookLikeSpecialKeys)
{
    struct Case {
        SDLKey sym;
        Uint16 unicode;
        int want;
    } const cases[] = {
        {SDLK_a, 'a', 'a'},
        {SDLK_a, 0x410, kTypedCharacterBase + 0x410},  // Cyrillic A: Key::RIGHT in the toolkit
        {SDLK_UNKNOWN, 0x401, kTypedCharacterBase + 0x401},
        {SDLK_UNKNOWN, 0x3E8, kTypedCharacterBase + 0x3E8},
        {SDLK_UNKNOWN, 0x413, 0x413},  // past the special keys: unchanged
        {SDLK_LEFT, 0, gcn::Key::LEFT},
        {SDLK_RETURN, 13, gcn::Key::ENTER},
        {SDLK_BACKSPACE, 8, gcn::Key::BACKSPACE},
        {SDLK_PAGEUP, 0, gcn::Key::PAGE_UP},
    };
    ZKSDLInput input;
    for (const Case& c : cases) {
        input.pushInput(key_down(c.sym, c.unicode));
        // Guichan's input throws when an empty queue is read, so the case stops here if nothing
        // was queued.
        ASSERT_FALSE(input.isKeyQueueEmpty());
        EXPECT_EQ(input.dequeueKeyInput().getKey().getValue(), c.want) << c.sym << " " << c.unicode;
    }
    SDL_Event up = key_down(SDLK_a, 0x410);
    up.type = up.key.type = SDL_KEYUP;
    input.pushInput(up);
    EXPECT_EQ(input.dequeueKeyInput().getType(), gcn::KeyInput::RELEASED);
}

// The back ends can be made, refused, resized, destroyed and made again through one struct. A
// create that fails or comes second returns 1, and a destroy leaves the three pointers null, which
// is what lets the later create succeed.
TEST(GuiBackends, CreateResizeAndDestroyInOrder)
{
    GuiBackends backends;
    EXPECT_EQ(gui_backends_create(&backends, 0, 480), 1);
    EXPECT_EQ(backends.gui, nullptr);
    ASSERT_EQ(gui_backends_create(&backends, 640, 480), 0);
    ASSERT_NE(backends.graphics, nullptr);
    ASSERT_NE(backends.input, nullptr);
    EXPECT_EQ(gui_backends_create(&backends, 640, 480), 1) << "made once";
    EXPECT_NO_THROW(gui_backends_resize(&backends, 800, 600)) << "no top widget yet";
    gcn::Container top;
    top.setSize(640, 480);
    backends.gui->setTop(&top);
    gui_backends_resize(&backends, 1024, 768);
    EXPECT_EQ(top.getWidth(), 1024);
    EXPECT_EQ(top.getHeight(), 768);

    // Held by a pointer so that the test can pick the moment of deletion: after the back ends are
    // destroyed, while the label is still alive.
    auto font = std::make_unique<widget_stubs::TenPixelFont>();
    gcn::Widget::setGlobalFont(font.get());
    gcn::Label label("abc");
    // The label has no font of its own, so getFont falls back to the global one. That makes it a
    // probe for whether the global font was dropped.
    EXPECT_EQ(label.getFont(), font.get());
    gui_backends_destroy(&backends);
    EXPECT_EQ(backends.gui, nullptr);
    EXPECT_EQ(backends.input, nullptr);
    EXPECT_EQ(backends.graphics, nullptr);
    EXPECT_NE(label.getFont(), font.get()) << "the global font is forgotten before its owner deletes it";
    font.reset();
    EXPECT_EQ(gui_backends_create(&backends, 320, 200), 0) << "a new video mode";
    gui_backends_destroy(&backends);
}

}  // namespace
