// The toggle rules between the displays, against fake windows: what opening each one hides first,
// which closings give the keyboard back, the main menu's tabbing, the chat bar around the replay
// browser and the main menu, and the special displays 27 and 32.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "gui/manager/display_table.h"

namespace {

// Drives a DisplayTable through toggle and hide, then reads the outcome from the fakes' flags and
// from a log of effect calls. The fixture registers one fake per id in kDisplayIds, except 27,
// which goes in through setChatBar. The two effect callbacks are plain functions without a context
// pointer, so they write to a log at namespace scope, which SetUp empties before each test. Tests
// often set a window's flag directly, to choose whether the next toggle opens or closes it without
// running any table code.
struct FakeWindow : ChatBar {
    bool isShown() const override { return shown; }
    void show() override  // a window shows once, as every real one does
    {
        if (!shown) ++shows;
        shown = true;
    }
    void hide() override { shown = false; }
    // Counted apart from show(), so a test can tell the bar appearing from its field coming back
    // while the bar is already up.
    void showField() override { ++field_shows; }
    bool shown = false;
    int shows = 0;
    int field_shows = 0;
};

std::vector<std::string> effects;
void tabbing(bool on) { effects.push_back(on ? "tabbing on" : "tabbing off"); }
void view_on() { effects.push_back("view on"); }

class Displays : public ::testing::Test {
protected:
    void SetUp() override
    {
        effects.clear();
        // The table keeps pointers into the map. That works because std::map never moves its
        // elements when others are inserted.
        for (int id : kDisplayIds)
            if (id != 27) table.set(id, &windows[id]);
        table.setChatBar(&windows[27]);
    }
    void show_all()
    {
        for (auto& [id, window] : windows) window.shown = true;
    }
    std::set<int> hidden() const
    {
        std::set<int> ids;
        for (const auto& [id, window] : windows)
            if (!window.shown) ids.insert(id);
        return ids;
    }

    // Declared before the table, so the windows are destroyed after the table that points to them.
    std::map<int, FakeWindow> windows;
    DisplayTable table{DisplayEffects{tabbing, view_on}};
};

TEST_F(Displays, OpeningADisplayHidesTheOnesItReplaces)
{
    struct Case {
        int display;
        std::set<int> hidden_first;
    };
    const Case cases[] = {
        {1, {15, 30}},      {2, {15, 16, 21, 27}}, {3, {15, 16, 21}}, {4, {15, 16, 21}},
        {5, {15, 16, 21}},  {6, {}},               {7, {15, 16, 21}}, {11, {16}},
        {13, {16}},         {15, {16, 19, 20, 21, 27}}, {16, {15, 21}}, {19, {15, 20}},
        {20, {19}},         {21, {15, 16}},        {28, {15, 16}},    {29, {}},
        {30, {}},           {31, {21}},
    };
    for (const Case& c : cases) {
        show_all();
        // The display under test must start hidden, or the toggle would close it. With the others
        // shown, whatever is hidden afterwards was hidden by this one toggle: opening 11 must
        // leave exactly {16}.
        windows[c.display].shown = false;
        table.toggle(static_cast<unsigned>(c.display));
        EXPECT_TRUE(windows[c.display].shown) << c.display;
        EXPECT_EQ(hidden(), c.hidden_first) << "opening " << c.display;
    }
}

TEST_F(Displays, ClosingGivesTheKeyboardBackOnlyFromTheWindowsThatTookIt)
{
    const std::set<int> give_back = {1, 2, 3, 4, 5, 6, 7, 11, 13, 28};
    for (int id : kDisplayIds) {
        if (id == 27 || id == 32) continue;
        // Without this, a "view on" logged for an earlier id would count for the present one.
        effects.clear();
        windows[id].shown = true;
        table.toggle(static_cast<unsigned>(id));
        EXPECT_FALSE(windows[id].shown) << id;
        // Searches the log instead of comparing it whole, because a closing may log other lines
        // too: closing 15 logs "tabbing off".
        const bool gave_back = std::find(effects.begin(), effects.end(), "view on") != effects.end();
        EXPECT_EQ(gave_back, give_back.count(id) == 1) << "closing " << id;
    }
}

TEST_F(Displays, TheMainMenuSwitchesTabbingAndPutsTheChatBarAway)
{
    windows[27].shown = true;
    table.toggle(15);
    EXPECT_EQ(effects, (std::vector<std::string>{"tabbing on"}));
    EXPECT_TRUE(windows[15].shown);
    EXPECT_FALSE(windows[27].shown);
    table.toggle(15);
    // The log is cumulative, so the closing added one line and no "view on".
    EXPECT_EQ(effects, (std::vector<std::string>{"tabbing on", "tabbing off"}));
    EXPECT_FALSE(windows[15].shown);
}

TEST_F(Displays, TheReplayBrowserHidesTheChatBarUntilItCloses)
{
    windows[27].shown = true;
    table.toggle(2);
    EXPECT_TRUE(windows[2].shown);
    EXPECT_FALSE(windows[27].shown);
    table.toggle(2);
    EXPECT_FALSE(windows[2].shown);
    EXPECT_TRUE(windows[27].shown);
}

TEST_F(Displays, TheChatBarNeverHidesByToggleAndWaitsForTheLobby)
{
    table.toggle(27);
    EXPECT_TRUE(windows[27].shown);
    EXPECT_EQ(windows[27].field_shows, 0);
    table.toggle(27);
    EXPECT_TRUE(windows[27].shown) << "shown again: the field comes back instead";
    EXPECT_EQ(windows[27].field_shows, 1);
    // Hidden again by hand, since toggling 27 does not hide it. The next toggle would show it if
    // display 1 were not up.
    windows[27].shown = false;
    windows[1].shown = true;
    table.toggle(27);
    EXPECT_FALSE(windows[27].shown) << "ignored while the lobby is shown";
}

TEST_F(Displays, TheHudOnlyShows)
{
    table.toggle(32);
    table.toggle(32);
    EXPECT_TRUE(windows[32].shown);
    // The fake counts changes from hidden to shown, so 1 after two toggles means the window was
    // not hidden in between.
    EXPECT_EQ(windows[32].shows, 1);
    EXPECT_EQ(effects, (std::vector<std::string>{"tabbing off", "tabbing off"}));
}

TEST_F(Displays, HidingANumberWithoutAWindowNamesIt)
{
    windows[27].shown = true;
    testing::internal::CaptureStderr();
    // The chat bar is not among the windows hide() can reach: 27 is reported like the unknown 8
    // and 40, and the bar stays up.
    table.hide(27);
    table.hide(8);
    table.hide(40);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "no such display 27\nno such display 8\nno such display 40\n");
    EXPECT_TRUE(windows[27].shown);
    windows[16].shown = true;
    table.hide(16);
    EXPECT_FALSE(windows[16].shown);
    EXPECT_TRUE(windows[15].shown == false);
}

TEST_F(Displays, ADisplayWhoseWindowIsNotBuiltYetIsQuiet)
{
    // No window and no chat bar is registered here. Display 5 is a known number without a window,
    // so hiding it prints nothing, unlike hiding 8 in the test above.
    DisplayTable sparse{DisplayEffects{tabbing, view_on}};
    testing::internal::CaptureStderr();
    sparse.toggle(5);
    sparse.hide(5);
    sparse.toggle(32);
    sparse.toggle(27);
    sparse.toggle(99);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(sparse.isShown(5));
}

}  // namespace
