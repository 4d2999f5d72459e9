/*
 * Exercises the chat's tabs from opening to closing and checks the button updates that each step
 * sends out. The window's buttons are replaced by a table of recording functions that append one
 * text entry per call to a shared list, so a test can compare both the calls and their order. The
 * fixture empties that list for each test and removes the table again afterwards. Tab 0 is the
 * main tab; the tabs opened by the tests start at index 1.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "gui/chat/chat_tabs.h"
#include "gui/chat/msg_type.h"
#include "gui_fixture.h"

namespace {

// The recorders are free functions with no object of their own, so they share this list. It
// outlives a single test and has to be emptied in SetUp.
std::vector<std::string> button_calls;

void record_add(int tab, const char* caption) { button_calls.push_back("add " + std::to_string(tab) + " " + caption); }
void record_title(int tab, const char* caption) { button_calls.push_back("title " + std::to_string(tab) + " " + caption); }
void record_remove(int tab) { button_calls.push_back("remove " + std::to_string(tab)); }
void record_unread(int tab, int unread) { button_calls.push_back("unread " + std::to_string(tab) + " " + std::to_string(unread)); }
void record_input(const char* text) { button_calls.push_back(std::string("input ") + text); }

// The initialisers are matched by position, so their order must follow the members of
// ChatTabButtons.
const ChatTabButtons RECORDING_BUTTONS = {record_add, record_title, record_remove, record_unread, record_input};

class ChatTabsTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        button_calls.clear();
        // Runs after the clear, so the list begins with the test's own calls.
        chat_set_tab_buttons(&RECORDING_BUTTONS);
    }
    void TearDown() override
    {
        chat_set_tab_buttons(nullptr);
        GuiTest::TearDown();
    }
};

TEST_F(ChatTabsTest, PrivateTabsAreFoundByClientAndTheMainTabIsNeverBound)
{
    // Binding tab 0 to a client has no effect: its client stays -1.
    chat_set_tab_client(0, 7);
    EXPECT_EQ(chat_log().tabs[0].client, -1);
    const int tab = chat_open_private_tab(0, "uke");
    EXPECT_EQ(tab, 1) << "client 0 gets a tab of its own";
    chat_set_tab_kind(tab, CHAT_TAB_PRIVATE);
    // The lookup goes by client number, so another name for client 0 returns the same tab and
    // leaves the name "uke" in place.
    EXPECT_EQ(chat_open_private_tab(0, "other name"), tab);
    EXPECT_EQ(chat_find_tab(0), tab);
    // Unbound tabs carry client -1, so a search for -1 must not match one of them.
    EXPECT_EQ(chat_find_tab(-1), -1);
    char name[CHAT_NAME_SIZE];
    chat_get_tab_name(tab, name, sizeof name);
    EXPECT_STREQ(name, "uke");
    EXPECT_EQ(button_calls, std::vector<std::string>{"add 1 uke"});
}

TEST_F(ChatTabsTest, AllSevenTabsInUseRefusesAnotherAndChangesNothing)
{
    // Clients 10 to 16 take the seven tabs beside the main tab.
    for (int client = 10; client < 17; ++client) EXPECT_NE(chat_open_private_tab(client, "p"), -1);
    const std::vector<std::string> before = button_calls;
    EXPECT_EQ(chat_open_private_tab(99, "late"), -1);
    EXPECT_EQ(chat_add_gui_tab("late"), -1);
    EXPECT_EQ(button_calls, before);
}

TEST_F(ChatTabsTest, ClosingTheCurrentTabSelectsTheMainTab)
{
    const int tab = chat_add_gui_tab("notes");
    // The tab has to be current first, or the later check for tab 0 would prove nothing.
    chat_select_tab(tab);
    EXPECT_EQ(chat_close_tab(tab), 0);
    EXPECT_EQ(chat_current_tab(), 0);
    EXPECT_EQ(chat_log().tabs[tab].kind, CHAT_TAB_FREE);
    EXPECT_EQ(chat_log().tabs[tab].client, -1);
    echo_message("after closing", MSGTYPE::INGAME);
    EXPECT_EQ(tab_lines(0), std::vector<std::string>{"after closing"});
    EXPECT_EQ(chat_close_tab(0), 1) << "the main tab cannot be closed";
    EXPECT_EQ(chat_close_tab(8), 1);
    // The two refused closes sent no button call, so the removal of tab 1 is still the last entry.
    EXPECT_EQ(button_calls.back(), "remove 1");
}

TEST_F(ChatTabsTest, AReopenedTabStartsEmpty)
{
    const int tab = chat_open_private_tab(5, "first peer");
    echo_message_to_tab(tab, "old whisper", MSGTYPE::USER);
    chat_close_tab(tab);
    EXPECT_EQ(chat_log().tabs[tab].count, 1) << "a closed tab keeps its lines until reopened";
    // The freed tab is handed to the next client; its old line goes at this point and not at the
    // close.
    EXPECT_EQ(chat_open_private_tab(6, "second peer"), tab);
    EXPECT_EQ(chat_log().tabs[tab].count, 0);
    EXPECT_EQ(chat_log().tabs[tab].head, -1);
}

TEST_F(ChatTabsTest, LinesInAnotherTabMarkItUnreadUntilShown)
{
    const int tab = chat_open_private_tab(3, "peer");
    button_calls.clear();
    echo_message_to_tab(tab, "hi", MSGTYPE::USER);
    EXPECT_EQ(chat_log().tabs[tab].unread, 1);
    // Tab 0 is the one on show, so a line there leaves its unread mark at 0.
    echo_message_to_tab(0, "main", MSGTYPE::USER);
    EXPECT_EQ(chat_log().tabs[0].unread, 0);
    chat_select_tab(tab);
    EXPECT_EQ(chat_log().tabs[tab].unread, 0);
    EXPECT_EQ(button_calls, (std::vector<std::string>{"unread 1 1", "unread 1 0"}));
}

TEST_F(ChatTabsTest, ARebuiltWindowGetsEachOpenTabAtItsOwnIndex)
{
    const int a = chat_add_gui_tab("one");
    const int b = chat_add_gui_tab("two");
    const int c = chat_add_gui_tab("three");
    // Leaves a gap between "one" and "three", so a rebuild that numbered the buttons consecutively
    // would fail below.
    chat_close_tab(b);
    echo_message_to_tab(c, "news", MSGTYPE::USER);
    chat_set_lines_shown(12);
    button_calls.clear();
    chat_reset_layout();
    EXPECT_EQ(button_calls, (std::vector<std::string>{"add " + std::to_string(a) + " one",
                                                      "add " + std::to_string(c) + " three",
                                                      "unread " + std::to_string(c) + " 1"}));
    EXPECT_EQ(chat_log().tabs[0].rows, CHAT_DEFAULT_ROWS);
}

TEST_F(ChatTabsTest, WithoutAWindowTabsStillWork)
{
    chat_set_tab_buttons(nullptr);
    const int tab = chat_add_gui_tab("quiet");
    EXPECT_EQ(tab, 1);
    chat_set_gui_tab_title(tab, "renamed");
    // With no button table the change stays in the tab state and nothing reaches the recorders.
    chat_mark_tab_unread(tab);
    set_chat_input_text("/");
    EXPECT_EQ(chat_close_tab(tab), 0);
    EXPECT_TRUE(button_calls.empty());
}

TEST_F(ChatTabsTest, InvalidTabsAreIgnored)
{
    chat_select_tab(-1);
    chat_select_tab(CHAT_TABS);
    EXPECT_EQ(chat_current_tab(), 0);
    EXPECT_EQ(chat_get_tab_kind(12), -1);
    chat_set_tab_kind(12, 2);
    chat_set_tab_name(-3, "x");
    // The old contents show that an invalid tab overwrites the buffer with an empty string.
    char name[8] = "keep";
    chat_get_tab_name(40, name, sizeof name);
    EXPECT_STREQ(name, "");
    set_chat_input_text("/");
    // The one valid call proves that recording works, so the invalid ones really sent nothing.
    EXPECT_EQ(button_calls, std::vector<std::string>{"input /"});
}

}  // namespace
