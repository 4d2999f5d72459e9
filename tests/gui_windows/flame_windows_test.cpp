// The flame windows' own rules, headless: the browser's steps wrap over the flame cache and Load holds every
// field to it; the forge edits the first fighter's first flame within each parameter's range, keeps the
// flames moving while it is open, and builds its preview address with the name encoded.
#include <gtest/gtest.h>
#include <guichan.hpp>

#include <string>
#include <vector>

#include "gui/actions/action_table.h"
#include "gui/windows/flame_browser.h"
#include "gui/windows/flame_forge.h"
#include "match/world/players.h"
#include "online/web/web_hosts.h"
#include "particles/flame_params.h"
#include "shell/platform/event_pump.h"
#include "shell/platform/shell_open.h"
#include "window_fixture.h"

namespace {

// Builds each window on a bare container, feeds it hand-made action events and reads back its
// widgets. The browser reaches the flame cache through two function pointers, here a count the
// tests can set and a loader that logs its text. The forge works on shared state instead: the
// flame behind forge_flame(), the world's flame_preview, the shell launcher and the forum host.
// Its fixture therefore saves the launcher and the host and puts them back after each test.
int flames_in_cache = 40;
std::vector<std::string> loads;

int fake_count() { return flames_in_cache; }
int fake_load(const char* text)
{
    // Stored as a string copy, so the log does not depend on how long the caller's buffer lives.
    loads.push_back(text);
    return 0;
}

class FlameBrowserWindow : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        flames_in_cache = 40;
        loads.clear();
        browser = std::make_unique<FlameBrowser>(&top, FlameLoaderAccess{fake_count, fake_load});
        browser->show();
    }
    void TearDown() override
    {
        // The window goes first, while its parent container and what the base fixture set up still
        // exist.
        browser.reset();
        ScreenTest::TearDown();
    }
    // The event has no source widget, so the window has to decide by the id alone.
    void press(const std::string& id) { browser->action(gcn::ActionEvent(nullptr, id)); }
    std::string field(int row) const { return browser->id_fields[row]->getText(); }

    gcn::Container top;
    std::unique_ptr<FlameBrowser> browser;
};

TEST_F(FlameBrowserWindow, PlusAndMinusStepThroughTheCacheAndWrapAtItsEnds)
{
    struct Case {
        int row;
        const char* before;
        const char* button;
        const char* after;
    };
    // "+" carries the row as its id and "-" the row plus 16, so "18" is "-" on row 2. The cache
    // holds 40 flames, numbered 0 to 39. Numbers typed outside that range land on 0 when "+" is
    // pressed: both -3 and 9999 do.
    const Case cases[] = {
        {0, "5", "0", "6"},     {0, "38", "0", "39"},   {0, "39", "0", "0"},  // past the last flame: 0
        {1, "-3", "1", "0"},    {2, "0", "18", "39"},   {2, "7", "18", "6"},  // "-" at 0: the last flame
        {4, "9999", "4", "0"},  {3, "12", "19", "11"},
    };
    for (const Case& c : cases) {
        loads.clear();
        // With the other rows at 0, the load text differs from zeros in one place at most. Row 2
        // stepping to 39 gives "0 0 0 39 0 0": a leading 0, then the five rows.
        for (int row = 0; row < kFlameBrowserRows; ++row) browser->id_fields[row]->setText("0");
        browser->id_fields[c.row]->setText(c.before);
        press(c.button);
        EXPECT_EQ(field(c.row), c.after) << c.before << " button " << c.button;
        std::string expected = "0";
        for (int row = 0; row < kFlameBrowserRows; ++row) expected += " " + (row == c.row ? std::string(c.after) : "0");
        EXPECT_EQ(loads, std::vector<std::string>{expected}) << "every step loads the five flames";
    }
}

TEST_F(FlameBrowserWindow, LoadHoldsEveryFieldToTheFlamesOfTheCache)
{
    // Load clamps where the step buttons wrap: 40 becomes 39 here, not 0. Negative numbers and
    // text that is no number become 0, and the corrected values are written back into the fields.
    const char* typed[] = {"9999", "-7", "abc", "12", "40"};
    for (int row = 0; row < kFlameBrowserRows; ++row) browser->id_fields[row]->setText(typed[row]);
    press("load");
    // Records run 0 .. count - 1: the count itself would name a record past the cache.
    EXPECT_EQ(loads, std::vector<std::string>{"0 39 0 0 12 39"});
    EXPECT_EQ(field(0), "39");
    EXPECT_EQ(field(1), "0");
    EXPECT_EQ(field(2), "0");
    EXPECT_EQ(field(4), "39");
}

TEST_F(FlameBrowserWindow, WithoutACacheEveryRowStaysAtNoFlame)
{
    // With a count of 0 there is no last flame to wrap to, as count - 1 would be -1. The presses
    // are "+" and "-" on row 0 and "-" on row 1, and each still sends a load.
    flames_in_cache = 0;
    press("0");
    press("16");
    press("17");
    EXPECT_EQ(field(0), "0");
    EXPECT_EQ(field(1), "0");
    EXPECT_EQ(loads, (std::vector<std::string>{"0 0 0 0 0 0", "0 0 0 0 0 0", "0 0 0 0 0 0"}));
}

TEST_F(FlameBrowserWindow, OtherIdsDoNothingAndCloseGoesBackToTheGame)
{
    // These sit just outside the two id ranges, 0 to 4 and 16 to 20. "3x" begins with a valid row
    // number, so it shows that the whole id has to be a number.
    for (const char* id : {"5", "15", "21", "x", "", "3x"}) press(id);
    EXPECT_TRUE(loads.empty());
    current_action = 5;
    displays.calls.clear();
    press("close");
    EXPECT_EQ(current_action, 0);
    ASSERT_FALSE(displays.calls.empty());
    EXPECT_EQ(displays.calls.front(), "hide 5");
}

TEST_F(FlameBrowserWindow, TheLayoutFollowsTheRows)
{
    const int h = browser->row_labels[0]->getHeight();
    for (int row = 0; row < kFlameBrowserRows; ++row) {
        // Each row takes two label heights below a margin of 20: with a label 15 high, row 3
        // starts at 20 + 90 = 110.
        EXPECT_EQ(browser->row_labels[row]->getY(), 20 + 2 * h * row);
        EXPECT_EQ(browser->row_labels[row]->getCaption(), std::to_string(row) + ":");
        EXPECT_EQ(browser->plus_buttons[row]->getActionEventId(), std::to_string(row));
        EXPECT_EQ(browser->minus_buttons[row]->getActionEventId(), std::to_string(row + 16));
        EXPECT_EQ(browser->id_fields[row]->getWidth(), 40);
    }
    EXPECT_EQ(browser->load_button.getWidth(), browser->close_button.getWidth());
    EXPECT_EQ(browser->frame.getCaption(), "Flames");
}

// --- the forge ---

std::vector<std::string> opened;
// Takes the launcher's place, so a test reads the address that would have been opened and no
// program starts.
int record_open(const char* target)
{
    opened.push_back(target);
    return 0;
}

class FlameForgeWindow : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        opened.clear();
        saved_launcher = shell_open_launcher;
        shell_open_launcher = record_open;
        saved_forum = web_hosts.forum;
        get_world()->flame_preview = 0;
        forge = std::make_unique<FlameForge>(&top);
    }
    void TearDown() override
    {
        // Destroyed before the launcher, the host and the preview flag are put back, so nothing
        // the window does on its way out can change the restored values.
        forge.reset();
        shell_open_launcher = saved_launcher;
        web_hosts.forum = saved_forum;
        get_world()->flame_preview = 0;
        ScreenTest::TearDown();
    }
    void press(int id) { forge->action(gcn::ActionEvent(nullptr, std::to_string(id))); }
    // Reads the fighter's flame and not the slider, so a test can compare the two.
    int raw(int i) const { return forge_flame()->raw[i]; }

    gcn::Container top;
    std::unique_ptr<FlameForge> forge;
    int (*saved_launcher)(const char*) = nullptr;
    std::string saved_forum;
};

TEST_F(FlameForgeWindow, OpeningPutsTheSlidersFlameOnTheFighterAndKeepsItBurning)
{
    FlameSettings loaded{};
    set_flame_param(loaded, FLAME_COLOR_R, 7);
    *forge_flame() = loaded;
    // A second forge on the same container. Its constructor must not write slider values into the
    // flame, or the 7 set above would be lost.
    FlameForge rebuilt(&top);  // made again, as after a video-mode change
    EXPECT_EQ(raw(FLAME_COLOR_R), 7) << "making the window leaves a loaded flame alone";
    forge->show();
    EXPECT_EQ(get_world()->flame_preview, 1);
    EXPECT_EQ(raw(FLAME_COLOR_R), static_cast<int>(forge->sliders[FLAME_COLOR_R]->getValue()));
    // After show() the flame and the sliders agree in each parameter, compared as whole numbers
    // because a slider holds a fraction.
    for (int i = 0; i < FLAME_PARAM_COUNT; ++i) EXPECT_EQ(raw(i), static_cast<int>(forge->sliders[i]->getValue())) << i;
    forge->hide();
    EXPECT_EQ(get_world()->flame_preview, 0);
}

TEST_F(FlameForgeWindow, PlusAndMinusStayInsideTheParametersRange)
{
    forge->show();
    struct Case {
        int param;
        int start;
        int button;  // 128 "+", 256 "-"
        int after;
    };
    // The forge stops at the ends of a range where the browser wraps: 255 with "+" stays 255, and
    // -100 with "-" stays -100. The event id is the parameter's index plus the button's offset.
    const Case cases[] = {
        {FLAME_COLOR_R, 254, 128, 255}, {FLAME_COLOR_R, 255, 128, 255},  {FLAME_COLOR_R, 0, 256, 0},
        {FLAME_GRAVITY_Z, -100, 256, -100}, {FLAME_GRAVITY_Z, -100, 128, -99}, {FLAME_ROTATABLE, 1, 128, 1},
        {FLAME_SINK_BODY_BODYPART, 20, 128, 20}, {FLAME_SINK_BODY_BODYPART, 20, 256, 19},
    };
    for (const Case& c : cases) {
        forge->setParameter(c.param, static_cast<float>(c.start));
        press(c.param + c.button);
        EXPECT_EQ(raw(c.param), c.after) << flame_params[c.param].name << " from " << c.start;
        // One press has to update three places together: the raw value in the flame, the slider
        // and the caption.
        EXPECT_EQ(forge->sliders[c.param]->getValue(), c.after);
        EXPECT_EQ(forge->value_labels[c.param]->getCaption(),
                  std::string(flame_params[c.param].name) + ": " + std::to_string(c.after));
    }
    // Relies on the order of the cases: the last one for this parameter leaves it at -99, and the
    // later ones touch other parameters.
    EXPECT_FLOAT_EQ(forge_flame()->value[FLAME_GRAVITY_Z], derive_flame_value(FLAME_GRAVITY_Z, -99));
}

TEST_F(FlameForgeWindow, AMovedSliderSetsItsParameterAndOtherIdsDoNothing)
{
    forge->show();
    // The raw value and the caption drop the fraction, so 42.7 gives 42 and not 43, while the
    // derived value is computed from the full 42.7.
    forge->sliders[FLAME_SIZE]->setValue(42.7);
    press(FLAME_SIZE);
    EXPECT_EQ(raw(FLAME_SIZE), 42);
    EXPECT_FLOAT_EQ(forge_flame()->value[FLAME_SIZE], derive_flame_value(FLAME_SIZE, 42.7f));
    EXPECT_EQ(forge->value_labels[FLAME_SIZE]->getCaption(), "size: 42");
    const FlameSettings before = *forge_flame();
    // The neighbours of the three id ranges: sliders use 0 to 51, "+" 128 to 179 and "-" 256 to
    // 307. The flame is compared with a copy taken before the presses.
    for (int id : {52, 127, 180, 255, 308, 512, -1}) press(id);
    forge->action(gcn::ActionEvent(nullptr, "12x"));
    for (int i = 0; i < FLAME_PARAM_COUNT; ++i) EXPECT_EQ(forge_flame()->raw[i], before.raw[i]) << i;
}

TEST_F(FlameForgeWindow, PagesHoldTheirParametersInTableOrder)
{
    for (int p = 0; p < FLAME_PAGE_COUNT; ++p) {
        forge->tabs.setSelectedTab(static_cast<unsigned>(p));
        EXPECT_EQ(forge->tabs.getSelectedTabIndex(), p);
    }
    int on_page[FLAME_PAGE_COUNT] = {};
    for (int i = 0; i < FLAME_PARAM_COUNT; ++i) {
        const int page = flame_params[i].page;
        EXPECT_EQ(forge->sliders[i]->getParent(), forge->pages[page].get()) << flame_params[i].name;
        // The height follows from the parameter's place on its own page, not from its index in the
        // whole table, so the page's counter is read before it is raised.
        EXPECT_EQ(forge->sliders[i]->getY(), 5 + on_page[page] * forge->value_labels[i]->getHeight());
        EXPECT_EQ(forge->plus_buttons[i]->getActionEventId(), std::to_string(i + 128));
        EXPECT_EQ(forge->minus_buttons[i]->getActionEventId(), std::to_string(i + 256));
        ++on_page[page];
    }
    // These add up to the 52 parameters. Moving a parameter to another page changes two of the
    // numbers.
    const int expected[FLAME_PAGE_COUNT] = {5, 11, 5, 5, 12, 14};
    for (int p = 0; p < FLAME_PAGE_COUNT; ++p) EXPECT_EQ(on_page[p], expected[p]) << flame_page_names[p];
    EXPECT_EQ(forge->name_field.getText(), "my zawesome flame");
}

TEST_F(FlameForgeWindow, CreateOpensThePreviewPageWithTheNameEncoded)
{
    forge->show();
    web_hosts.forum = "";
    EXPECT_EQ(forge->create(), 1);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(chat_has("No forum host is set: add forum_host to online.cfg"));

    web_hosts.forum = "127.0.0.1:8080";
    // Each special character would break the address if sent raw; a bare "&", for one, would start
    // a new parameter. Spaces become "+", other special bytes become "%" with lower-case hex, and
    // the two-byte last letter is encoded byte by byte as %c3%a9.
    forge->name_field.setText("blue & hot?x=1 \xc3\xa9");
    forge->setParameter(FLAME_COLOR_R, 200);
    forge->action(gcn::ActionEvent(nullptr, "create"));
    ASSERT_EQ(opened.size(), 1u);
    const std::string& address = opened[0];
    EXPECT_EQ(address.rfind("http://127.0.0.1:8080/zelk_flame.php?preview=1&name=blue+%26+hot%3fx%3d1+%c3%a9&bodypart=", 0),
              0u)
        << address;
    // The closing "&" makes the match exact, so a longer number that starts with the same digits
    // would not pass.
    EXPECT_NE(address.find("&color_r=" + std::to_string(raw(FLAME_COLOR_R)) + "&"), std::string::npos);
    EXPECT_EQ(address.substr(address.size() - std::string("&sink_body_radius=0").size()), "&sink_body_radius=0");
    int params = 0;
    // The first parameter follows "?" and adds no "&". The name adds one and the flame parameters
    // 52, which makes 53; an unencoded "&" in the name would raise the count.
    for (char ch : address) params += ch == '&';
    EXPECT_EQ(params, 1 + FLAME_PARAM_COUNT) << "the name and the 52 parameters";

    opened.clear();
    std::string long_name;
    // The encoded name takes 300 * 6 = 1,800 characters, which is under the limit by itself. The
    // host, the path and the parameters push it over, so the whole address is what gets measured.
    for (int i = 0; i < 300; ++i) long_name += "\xc3\xa9";  // six characters each once encoded
    forge->name_field.setText(long_name);
    EXPECT_EQ(forge->create(), 1) << "an address over 2,047 characters is not opened";
    EXPECT_TRUE(opened.empty());
}

TEST_F(FlameForgeWindow, CancelGoesBackToTheGame)
{
    forge->show();
    current_action = 31;
    // Turned off first, so the 1 checked below can only come from the cancel.
    game_view_off();
    forge->action(gcn::ActionEvent(nullptr, "cancel"));
    EXPECT_EQ(current_action, 0);
    EXPECT_EQ(game_view_active, 1) << "the keyboard is the game's again";
    ASSERT_FALSE(displays.calls.empty());
    EXPECT_EQ(displays.calls.front(), "hide 31");
}

}  // namespace
