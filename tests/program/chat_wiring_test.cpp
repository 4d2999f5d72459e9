// The chat's slots as the program fills them: what the match, the platform and the renderer ask of the chat
// reaches the chat log, the centre message, the shouts and the console, and comes back to the renderer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "gui/console/console_dispatch.h"
#include "gui/console/console_video.h"
#include "gui/overlay/centre_message.h"
#include "gui/overlay/shouts.h"
#include "match/host.h"
#include "match/world/players.h"
#include "particles/palette.h"
#include "render/host.h"
#include "shell/base/base_host.h"
#include "shell/base/program_options.h"
#include "shell/entry/app_callbacks_fill.h"
#include "shell/platform/app_callbacks.h"
#include "shell/platform/video_requests.h"

namespace fs = std::filesystem;

namespace {

// Drives the chat through the same slot tables the program uses and checks what comes out at the
// renderer's end. The fixture empties the host tables, fills them with the program's own wiring,
// and gives the chat a fake text measure and a fixed tick. Tests then push text in through
// match_host(), the app callbacks or a console file, and read it back through render_host(). The
// chat log, centre message, shouts and console options are shared globals, so each test depends on
// the cleaning before it.
constexpr int kWindowHeight = 600;

// Counts 8 for each UTF-16 unit, so line widths need no loaded font: "NECK" measures 32.
float unit_width(const char16_t* text)
{
    float width = 0;
    for (; *text != 0; ++text) width += 8;
    return width;
}

// Gives an empty string when the row does not exist, since the renderer slot then returns null.
// Each unit is cut down to one char, so the comparison holds for ASCII text only.
std::string narrow_row(int row)
{
    int colour = 0;
    const char16_t* text = render_host()->chat_row_text(row, &colour);
    std::string out;
    for (; text != nullptr && *text != 0; ++text) out.push_back(static_cast<char>(*text));
    return out;
}

class ChatWiring : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The resets come before the fill, because run afterwards they would undo wiring it had
        // put in the host tables.
        reset_match_host();
        reset_render_host();
        reset_base_host();
        fill_app_callbacks(callbacks);
        chat_init_tabs();
        chat_set_screen({unit_width, 1.0f, kWindowHeight});
        chat_clear_all();
        clear_centerprint();
        clear_shouts();
        // A fixed tick makes the times stamped on messages predictable: the tests expect a shout
        // at 1000 and a message end at 4000.
        get_client_state()->frame_tick = 1000;
    }
    void TearDown() override
    {
        chat_clear_all();
        // Takes the test's measuring function out of the chat again, so later tests in this
        // process start without it.
        chat_set_screen({nullptr, 1.0f, kWindowHeight});
        clear_centerprint();
        clear_shouts();
        reset_match_host();
        reset_render_host();
        reset_base_host();
    }
    AppCallbacks callbacks;
};

TEST_F(ChatWiring, PrintedLinesComeBackAsTheChatPanelsRows)
{
    match_host()->echo_message("from the match", HOST_MSG_INGAME);
    {
        // The guard puts this fixture's callbacks in use for app_echo, and the inner block limits
        // that to the one call.
        const AppCallbacksInUse in_use(&callbacks);
        app_echo("from the platform", HOST_MSG_INGAME);
    }
    RenderHost& r = *render_host();
    ASSERT_EQ(r.chat_visible_rows(), 2);
    EXPECT_EQ(narrow_row(0), "from the match");
    EXPECT_EQ(narrow_row(1), "from the platform");
    int colour = 0;
    r.chat_row_text(0, &colour);
    EXPECT_EQ(colour, COLOUR_MSG_INGAME);
    // Rows are 18 pixels high and row 0 is the oldest shown: with two rows it starts at 600 - 80 -
    // 36 = 484, and row 1 at 502.
    EXPECT_EQ(r.chat_row_y(0), kWindowHeight - 80 - 2 * 18) << "the chat grows upward from 80 pixels above the bottom";
    EXPECT_EQ(r.chat_row_y(1), kWindowHeight - 80 - 18);
    EXPECT_EQ(r.chat_row_text(2, &colour), nullptr);
    match_host()->clear_chat();
    EXPECT_EQ(r.chat_visible_rows(), 0);
}

TEST_F(ChatWiring, TheChatKeysScrollAndResizeTheView)
{
    for (int i = 0; i < 12; ++i) match_host()->echo_message(("line " + std::to_string(i)).c_str(), HOST_MSG_INGAME);
    MatchHost& m = *match_host();
    RenderHost& r = *render_host();
    ASSERT_EQ(r.chat_visible_rows(), CHAT_DEFAULT_ROWS);
    EXPECT_EQ(narrow_row(4), "line 11");
    m.chat_scroll(1);  // Page Up: one row up
    EXPECT_EQ(narrow_row(4), "line 10");
    m.chat_scroll(0);  // Page Down
    EXPECT_EQ(narrow_row(4), "line 11");
    m.chat_scroll(2);  // Home
    EXPECT_EQ(narrow_row(0), "line 0");
    m.chat_scroll(3);  // End
    EXPECT_EQ(narrow_row(4), "line 11");
    m.chat_toggle_lines();  // Tab: as many rows as the chat shows
    EXPECT_EQ(chat_get_visible_rows(), CHAT_MAX_ROWS);
    // This counts rows that hold text, while chat_get_visible_rows gives the size of the view;
    // only twelve lines exist to show.
    EXPECT_EQ(r.chat_visible_rows(), 12);
    m.chat_toggle_lines();
    EXPECT_EQ(chat_get_visible_rows(), CHAT_DEFAULT_ROWS);
    // No address under the pointer: nothing opens.
    m.chat_mouse_move(10, kWindowHeight - 90);
    EXPECT_EQ(m.open_chat_url(10, kWindowHeight - 90), 1);
}

TEST_F(ChatWiring, TheCentreMessageAndShoutsReachTheRenderer)
{
    MatchHost& m = *match_host();
    RenderHost& r = *render_host();
    EXPECT_EQ(r.centre_message(), nullptr);
    // The third argument is a duration in seconds: tick 1000 plus 3 * 1000 gives the end time
    // 4000. Lines passed as null read back as empty strings.
    m.centre_message(2, 16, 3, "DRAW!", nullptr, nullptr, 0, 0);
    const CentreMessageView* view = r.centre_message();
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->lines[0], "DRAW!");
    EXPECT_STREQ(view->lines[1], "");
    EXPECT_EQ(view->font, 2);
    EXPECT_EQ(view->colour, 16);
    EXPECT_EQ(view->end_time, 4000);
    r.clear_centre_message();
    EXPECT_EQ(r.centre_message(), nullptr);

    m.shout("zelk vs uke");
    ShoutView shout = {};
    ASSERT_EQ(r.shout(0, &shout), 1);
    EXPECT_STREQ(shout.text, "zelk vs uke");
    EXPECT_EQ(shout.time, 1000);
    EXPECT_EQ(r.shout(4, &shout), 0);

    EXPECT_STREQ(r.joint_action_word(1, 0), "EXTENDING");
    EXPECT_STREQ(r.joint_action_word(2, 5), "RAISING");
    EXPECT_STREQ(r.joint_display_name(0), "NECK");
    EXPECT_STREQ(r.joint_display_name(20), "XXX");
}

TEST_F(ChatWiring, ConsoleFilesAndTheAnswersAfterAVideoReset)
{
    const fs::path folder = fs::path(ZK_TEST_OUTPUT_DIR) / "chat_wiring";
    fs::create_directories(folder);
    const fs::path file = folder / "lines.zks";
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("echo from the file\n", f);
        std::fclose(f);
    }
    match_host()->run_console_file(file.c_str());
    // One echo command leaves two entries in the first tab, with the echoed text second.
    ASSERT_EQ(chat_log().tabs[0].count, 2);
    EXPECT_EQ(narrow_row(1), "from the file");

    // depthoffield asks for a rebuild after the frame and answers once the platform has made it.
    match_host()->clear_chat();
    // Cleared first, so that a pending request seen below can only come from the command.
    pending_size = PendingSize{};
    ASSERT_EQ(run_console_command_utf8("depthoffield 1", ConsoleOrigin::user), CONSOLE_RAN);
    EXPECT_EQ(pending_size.pending, 1);
    EXPECT_EQ(render_host()->chat_visible_rows(), 0);
    // Moves the view off its default size; otherwise the check after the layout reset would pass
    // without any reset.
    chat_set_lines_shown(12);
    callbacks.chat_reset_layout();
    EXPECT_EQ(chat_get_visible_rows(), CHAT_DEFAULT_ROWS) << "the layout of a new video mode";
    EXPECT_EQ(narrow_row(0), "Depth of field toggled on");
    EXPECT_EQ(console_video_rebuild_pending(), 0);
    // The fixture does not restore the pending request or the option, so the test puts both back
    // itself.
    pending_size = PendingSize{};
    option_table[OPT_DEPTHOFFIELD].value = 0;
}

}  // namespace
