/*
 * Checks how a web address in a chat line is found under the pointer, selected and handed to the
 * opener. A test echoes a line, moves the pointer over its row, lets chat_pick_url_line select it
 * and then reads or opens the address. That order matters, because open_chat_url returns 1 while
 * nothing is selected. The fixture puts a recorder in place of the launcher, so addresses land in
 * a list and nothing is started.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "gui/chat/chat_tabs.h"
#include "gui/chat/chat_url.h"
#include "gui/chat/chat_view.h"
#include "gui/chat/msg_type.h"
#include "gui_fixture.h"
#include "particles/palette.h"
#include "shell/platform/shell_open.h"

namespace {

std::vector<std::string> opened;
int record_open(const char* target)
{
    opened.push_back(target);
    return 0;
}

class ChatUrlTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        opened.clear();
        // The launcher is a global that outlives the fixture, so the old value is kept for
        // TearDown to put back.
        saved_launcher = shell_open_launcher;
        shell_open_launcher = record_open;
    }
    void TearDown() override
    {
        shell_open_launcher = saved_launcher;
        GuiTest::TearDown();
    }
    // The pointer over visible row r at x.
    void point_at(int row, int x)
    {
        ScrollList* view = chat_get_view();
        view->mouseMove(x, view->rowY(row) + 2, 1024);
    }
    int (*saved_launcher)(const char*) = nullptr;
};

TEST_F(ChatUrlTest, TheAddressOfALineIsFoundAndCompleted)
{
    struct Case {
        const char* line;
        const char* url;  // null: none
    };
    const Case cases[] = {
        {"go to http://example.org/a?b=1 now", "http://example.org/a?b=1"},
        {"secure https://example.org/x", "https://example.org/x"},
        {"visit www.example.org today", "http://www.example.org"},
        {"www.a.org and later http://b.org", "http://b.org"},
        {"http://example.org", "http://example.org"},
        {"nothing here", nullptr},
        {"www. example.org", nullptr},
    };
    for (const Case& c : cases) {
        // Empties the chat so that the next line is row 0 again.
        chat_clear_all();
        echo_message(c.line, MSGTYPE::USER);
        point_at(0, 10);
        char url[300] = "";
        // The two results run opposite ways: picking returns 1 on a hit, while chat_selected_url
        // returns 0 on success.
        if (c.url == nullptr) {
            EXPECT_EQ(chat_pick_url_line(), 0) << c.line;
            EXPECT_EQ(chat_selected_url(url, sizeof url), 1) << c.line;
            continue;
        }
        ASSERT_EQ(chat_pick_url_line(), 1) << c.line;
        ASSERT_EQ(chat_selected_url(url, sizeof url), 0);
        EXPECT_STREQ(url, c.url) << c.line;
    }
}

TEST_F(ChatUrlTest, ThePointerMustLieOverTheText)
{
    echo_message("http://example.org", MSGTYPE::USER);  // 18 units: 8 .. 152 pixels
    // Both ends count as a hit: 8 + 18 * 8 = 152 still picks and 153 does not.
    const struct {
        int x;
        int picked;
    } points[] = {{8, 1}, {152, 1}, {153, 0}, {500, 0}};
    for (const auto& p : points) {
        point_at(0, p.x);
        EXPECT_EQ(chat_pick_url_line(), p.picked) << p.x;
        // The point at 153 follows a hit with no clear between, so this also shows that a miss
        // drops the earlier selection.
        EXPECT_EQ(chat_get_selected_url_line() != nullptr, p.picked == 1) << p.x;
    }
    chat_get_view()->mouseMove(10, 5, 1024);  // far above the chat
    EXPECT_EQ(chat_pick_url_line(), 0);
}

TEST_F(ChatUrlTest, OpeningHandsTheAddressToTheOpener)
{
    EXPECT_EQ(open_chat_url(), 1) << "nothing selected";
    echo_message("look www.example.org/page", MSGTYPE::USER);
    point_at(0, 20);
    ASSERT_EQ(chat_pick_url_line(), 1);
    int colour = 0;
    // Picking alone already changes the row's colour, before anything is opened.
    chat_view_row_text(0, &colour);
    EXPECT_EQ(colour, COLOUR_MSG_URLSEL);
    EXPECT_EQ(open_chat_url(), 0);
    EXPECT_EQ(opened, std::vector<std::string>{"http://www.example.org/page"});
}

TEST_F(ChatUrlTest, AnAddressIsCutAt255Units)
{
    const std::string line = "http://example.org/" + std::string(280, 'p');
    // Any text measures 10 pixels here, so the 19 + 280 = 299 units stay in one row and the cut at
    // 255 is not hidden by a wrap.
    chat_set_screen({[](const char16_t*) { return 10.0f; }, 1.0f, STUB_WINDOW_HEIGHT});  // no wrapping
    echo_message(line.c_str(), MSGTYPE::USER);
    // The text now spans only 8 to 18 pixels, so x has to lie in that narrow range.
    point_at(0, 9);
    ASSERT_EQ(chat_pick_url_line(), 1);
    ASSERT_EQ(open_chat_url(), 0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], line.substr(0, 255));
}

TEST_F(ChatUrlTest, ChangingTabDropsTheSelection)
{
    echo_message("http://example.org", MSGTYPE::USER);
    point_at(0, 10);
    ASSERT_EQ(chat_pick_url_line(), 1);
    // The selected line belongs to tab 0; after the change, opening must fail and pass nothing to
    // the recorder.
    chat_select_tab(2);
    EXPECT_EQ(chat_get_selected_url_line(), nullptr);
    EXPECT_EQ(open_chat_url(), 1);
    EXPECT_TRUE(opened.empty());
}

}  // namespace
