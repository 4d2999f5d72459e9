/*
 * Checks the chat log from the stored line to the visible row. Most tests put lines straight into
 * a tab's ring with add() and then read the shared chat_log() state: head is the slot of the
 * newest line, count the lines held, and view the scrolled window over them. The later tests go
 * through the echo functions, which can hold lines back until a screen is set, pass them to the
 * console hook, or refuse them. The tests count on the fixture for an empty log and a stub screen
 * whose height the expected positions use.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/chat/chat_dirty.h"
#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "gui/chat/chat_tabs.h"
#include "gui/chat/chat_view.h"
#include "gui/chat/msg_type.h"
#include "gui/gui_host.h"
#include "gui_fixture.h"
#include "particles/palette.h"

namespace {

class ChatLogTest : public GuiTest {};

// Skips the echo functions, so neither the console hook nor the keeping of early lines plays a
// part.
void add(int tab, const std::string& text, int type = MSGTYPE::INGAME)
{
    add_log_line(tab, u16(text).c_str(), type);
}

// A found address adds 2 to the type, so INGAME goes from 4 to 6 and USER from 8 to 10. The colour
// follows from both: a marked SERVER, INGAME or USER line each has its own address colour, while
// PLAYER shares the one of USER.
TEST_F(ChatLogTest, WebAddressesAreMarkedAndColouredByType)
{
    struct Case {
        const char* text;
        int type;
        int want_type;
        int want_colour;
    };
    const Case cases[] = {
        {"see http://example.org now", MSGTYPE::INGAME, 6, COLOUR_MSG_GAMURL},
        {"https://secure.example.org", MSGTYPE::USER, 10, COLOUR_MSG_URL},
        {"www.example.org", MSGTYPE::SERVER, 3, COLOUR_MSG_URLSERVER},
        {"http://localhost has no dot", MSGTYPE::INGAME, 4, COLOUR_MSG_INGAME},
        {"http://nodot", MSGTYPE::USER, 8, COLOUR_MSG_USER},
        {"www. example.org", MSGTYPE::PLAYER, 16, COLOUR_MSG_PLAYER},
        {"http://-x.org", MSGTYPE::INGAME, 4, COLOUR_MSG_INGAME},
        {"first http:// then http://b.org", MSGTYPE::PLAYER, 18, COLOUR_MSG_URL},
        {"plain", MSGTYPE::NONE, 0, COLOUR_MSG_NOTYPE},
        {"private", MSGTYPE::PRIVATE, 32, COLOUR_MSG_WHISPER},
        {"high bits dropped", 0x104, 4, COLOUR_MSG_INGAME},
        {"url bit alone", MSGTYPE::URL, 2, COLOUR_MSG_NOTYPE},
    };
    for (const Case& c : cases) {
        add(0, c.text, c.type);
        // All cases go into tab 0 without clearing, so head is read anew each time to find the
        // line just added.
        const ChatLine& line = chat_log().lines[0][chat_log().tabs[0].head];
        EXPECT_EQ(line.type, c.want_type) << c.text;
        EXPECT_EQ(line.colour, c.want_colour) << c.text;
    }
}

TEST_F(ChatLogTest, TheRingKeepsTheNewest128Lines)
{
    for (int i = 1; i <= 129; ++i) add(0, "line " + std::to_string(i));
    const ChatTab& t = chat_log().tabs[0];
    EXPECT_EQ(t.count, 128);
    EXPECT_EQ(t.head, 0);
    EXPECT_EQ(t.first, (t.head + 1) % CHAT_RING);
    const std::vector<std::string> lines = tab_lines(0);
    EXPECT_EQ(lines.front(), "line 2");
    EXPECT_EQ(lines.back(), "line 129");
}

TEST_F(ChatLogTest, LongTextIsCutAt299Units)
{
    add(0, std::string(400, 'a'));
    EXPECT_EQ(tab_lines(0).front().size(), 299u);
}

TEST_F(ChatLogTest, TheViewGrowsUpwardUntilItsRowsAreFull)
{
    const ScrollList& view = chat_log().tabs[0].view;
    EXPECT_EQ(view.y, STUB_WINDOW_HEIGHT - 80);
    for (int n = 1; n <= 7; ++n) {
        add(0, "x");
        // The list grows by 18 per line, with its bottom edge fixed 80 above the window's lower
        // edge. Three lines put the top at height - 134; from the fifth line on it stays at height
        // - 170.
        const int shown = n < 5 ? n : 5;
        EXPECT_EQ(view.y, STUB_WINDOW_HEIGHT - 18 * shown - 80) << n;
        EXPECT_EQ(view.x, 8);
        EXPECT_EQ(view.row_height, 18);
        EXPECT_EQ(chat_view_rows(), shown);
    }
    // At the bottom: the last visible row shows the newest line.
    int colour = 0;
    EXPECT_EQ(narrow(chat_view_row_text(4, &colour)), "x");
    EXPECT_EQ(chat_view_row_y(4), view.y + 4 * 18);
    // Rows count from 0 at the top, so with five shown, row 5 is the first one outside the view
    // and gives null.
    EXPECT_EQ(chat_view_row_text(5, &colour), nullptr);
}

TEST_F(ChatLogTest, ScrolledUpViewStaysUnlessThePlayerSpeaks)
{
    for (int i = 0; i < 10; ++i) add(0, "old " + std::to_string(i));
    ScrollList& view = chat_log().tabs[0].view;
    // Scrolled up counts once the newest line is more than a view's rows below the last row.
    for (int i = 0; i < 5; ++i) view.up(0);
    const int offset = view.offset;
    add(0, "someone else", MSGTYPE::USER);
    EXPECT_EQ(view.offset, offset) << "a scrolled-up view stays where the user left it";
    add(0, "me", MSGTYPE::PLAYER);
    // With 12 lines stored and 5 rows visible, the bottom is offset 7.
    EXPECT_EQ(view.offset, view.count - view.visible) << "the own line scrolls to the bottom";
}

// In a full ring each new line drops the oldest, so every kept line moves one place nearer the
// start while count stays at 128. An unchanged offset would show the next line instead, which is
// why the test compares the text of the top row and not the offset.
TEST_F(ChatLogTest, ScrolledUpFullRingKeepsTheSameLinesInView)
{
    for (int i = 0; i < CHAT_RING; ++i) add(0, "l" + std::to_string(i));
    ScrollList& view = chat_log().tabs[0].view;
    for (int i = 0; i < 6; ++i) view.up(0);
    const std::string top = narrow(chat_view_row_text(0, nullptr));
    add(0, "newest", MSGTYPE::USER);
    EXPECT_EQ(narrow(chat_view_row_text(0, nullptr)), top);
}

TEST_F(ChatLogTest, LinesShownAreCappedAndPlaceEveryTab)
{
    add(0, "a");
    add(0, "b");
    chat_set_lines_shown(30);
    // Tab 3 is empty and not selected, which shows that the setting reaches the other tabs too.
    // The limit is on the rows allowed; tab 0 still shows just its two lines.
    EXPECT_EQ(chat_log().tabs[3].rows, CHAT_MAX_ROWS);
    EXPECT_EQ(chat_log().tabs[0].view.y, STUB_WINDOW_HEIGHT - 18 * 2 - 80);
    // A negative number counts as 0 rows and hides the lines; they are not removed by it.
    chat_set_lines_shown(-4);
    EXPECT_EQ(chat_log().tabs[0].rows, 0);
    EXPECT_EQ(chat_view_rows(), 0);
}

TEST_F(ChatLogTest, ClearEmptiesEveryTab)
{
    add(0, "a");
    add(5, "b");
    chat_clear_all();
    for (int tab = 0; tab < CHAT_TABS; ++tab) {
        EXPECT_EQ(chat_log().tabs[tab].count, 0);
        // -1 marks an empty ring, so that the next line goes into slot 0. Clearing also brings the
        // row setting back to its default.
        EXPECT_EQ(chat_log().tabs[tab].head, -1);
        EXPECT_EQ(chat_log().tabs[tab].rows, CHAT_DEFAULT_ROWS);
    }
    EXPECT_EQ(chat_view_rows(), 0);
    EXPECT_EQ(chat_view_row_text(0, nullptr), nullptr);
}

// The flag is lowered before each action, since one left over from the step before would hide a
// missing mark.
TEST_F(ChatLogTest, ChangesRaiseTheRedrawFlag)
{
    chat_mark_clean();
    add(0, "a");
    EXPECT_EQ(chat_is_dirty(), 1);
    chat_mark_clean();
    chat_select_tab(2);
    EXPECT_EQ(chat_is_dirty(), 1);
    chat_select_tab(0);
    chat_mark_clean();
    // With a single line there is nothing to scroll to, yet the call still asks for a redraw.
    chat_get_view()->up(1);
    EXPECT_EQ(chat_is_dirty(), 1);
}

TEST_F(ChatLogTest, TabsStartUnboundAndFree)
{
    chat_init_tabs();
    for (int tab = 0; tab < CHAT_TABS; ++tab) {
        // Client numbers start at 0, so an unbound tab needs -1; a zeroed field would make client
        // 0 match the first tab.
        EXPECT_EQ(chat_log().tabs[tab].client, -1) << tab;
        EXPECT_EQ(chat_log().tabs[tab].kind, CHAT_TAB_FREE);
        EXPECT_EQ(chat_log().tabs[tab].head, -1);
        EXPECT_EQ(chat_log().tabs[tab].view.mode, SCROLL_HOVER);
    }
    EXPECT_EQ(chat_find_tab(0), -1) << "client 0 must not find the main tab";
    EXPECT_FLOAT_EQ(chat_log().wrap_width, 544.0f);
    EXPECT_EQ(chat_log().wrap_columns, 552);
}

TEST_F(ChatLogTest, SmallFontScaleKeepsAPositiveColumnCount)
{
    // Against the starting values of 544 and 552, half the scale widens the wrap width by 8 but
    // leaves the columns at 552. Double the scale brings them down to 260.
    chat_set_screen({stub_text_width, 0.5f, STUB_WINDOW_HEIGHT});
    EXPECT_FLOAT_EQ(chat_log().wrap_width, 552.0f);
    EXPECT_EQ(chat_log().wrap_columns, 552);
    chat_set_screen({stub_text_width, 2.0f, STUB_WINDOW_HEIGHT});
    EXPECT_EQ(chat_log().wrap_columns, 260);
}

TEST_F(ChatLogTest, LinesPrintedBeforeTheFontsAreKeptAndShownLater)
{
    // A null width function stands for fonts that are not loaded yet. Lines printed now wait
    // outside the tabs, each with its target tab, and the next call with a real function moves
    // them in.
    chat_set_screen({nullptr, 1.0f, 0});
    echo_message("printed at start", MSGTYPE::INGAME);
    echo_message_to_tab(3, "into tab 3", MSGTYPE::INGAME);
    EXPECT_EQ(chat_log().tabs[0].count, 0);
    EXPECT_EQ(chat_kept_line_count(), 2);
    chat_set_screen({stub_text_width, 1.0f, STUB_WINDOW_HEIGHT});
    EXPECT_EQ(chat_kept_line_count(), 0);
    EXPECT_EQ(tab_lines(0), std::vector<std::string>{"printed at start"});
    EXPECT_EQ(tab_lines(3), std::vector<std::string>{"into tab 3"});
    EXPECT_EQ(chat_log().tabs[0].view.y, STUB_WINDOW_HEIGHT - 18 - 80);
    // Tab 3 is not the selected one, so a line delivered late still counts as unread there.
    EXPECT_EQ(chat_log().tabs[3].unread, 1);
}

TEST_F(ChatLogTest, KeptLinesAreBoundedAndClearedWithTheChat)
{
    chat_set_screen({nullptr, 1.0f, 0});
    for (int i = 0; i < CHAT_KEPT_LINES + 10; ++i) echo_message(("early " + std::to_string(i)).c_str(), 4);
    EXPECT_EQ(chat_kept_line_count(), CHAT_KEPT_LINES);
    chat_set_screen({stub_text_width, 1.0f, STUB_WINDOW_HEIGHT});
    // When the store is full the oldest lines give way, so the ten extra ones push out "early 0"
    // to "early 9".
    EXPECT_EQ(tab_lines(0).front(), "early 10");
    chat_set_screen({nullptr, 1.0f, 0});
    echo_message("gone", 4);
    // Has to drop both the lines already in tab 0 and the waiting "gone", or the next screen would
    // bring that one back.
    chat_clear_all();
    chat_set_screen({stub_text_width, 1.0f, STUB_WINDOW_HEIGHT});
    EXPECT_TRUE(tab_lines(0).empty());
}

// A nonzero answer tells the echo functions that the hook has taken the line.
int swallow_hook(const char* text, int) { return std::string(text).find("secret") != std::string::npos; }

TEST_F(ChatLogTest, TheConsoleHookMaySwallowALineUnlessItIsRaw)
{
    gui_host()->console_hook = swallow_hook;
    echo_message_to_tab(2, "a secret line", MSGTYPE::INGAME);
    EXPECT_EQ(chat_log().tabs[2].count, 0);
    EXPECT_EQ(chat_log().tabs[2].unread, 0) << "a swallowed line marks nothing";
    echo_message_raw("raw secret", MSGTYPE::INGAME, 1);
    EXPECT_EQ(current_lines(), std::vector<std::string>{"raw secret"});
    echo_message_to_tab(2, "plain", MSGTYPE::INGAME);
    EXPECT_EQ(chat_log().tabs[2].unread, 1);
}

TEST_F(ChatLogTest, NullAndEmptyTextsStoreNothing)
{
    echo_message(nullptr, 4);
    echo_message("", 4);
    echo_message16(nullptr, 4);
    // A bad tab number must not fall back to tab 0, so checking that tab covers this call as well.
    echo_message_to_tab(9, "bad tab", 4);
    EXPECT_EQ(chat_log().tabs[0].count, 0);
}

}  // namespace
