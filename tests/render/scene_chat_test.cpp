#include "render/scene_chat.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include "render/host.h"
#include "render/text.h"
#include "scene_match_fixture.h"
#include "shell/base/program_options.h"

namespace {
const char16_t line[] = u"Hello from the chat";
int one_row() { return 1; }
const char16_t* row_text(int, int* colour)
{
    *colour = 7;  // black
    return line;
}
int row_y(int) { return 300; }

bool not_white(Rgb c) { return c.r < 200 || c.g < 200 || c.b < 200; }

struct SceneChatTest : ::testing::Test {
    int chatcache = 0;
    void SetUp() override
    {
        SKIP_WITHOUT_GRAPHICS();
        chatcache = option_table[OPT_CHATCACHE].value;
        render_host()->chat_visible_rows = one_row;
        render_host()->chat_row_text = row_text;
        render_host()->chat_row_y = row_y;
    }
    void TearDown() override
    {
        reset_render_host();
        option_table[OPT_CHATCACHE].value = chatcache;
        // A panel left dirty would be cached by the next suite's first frame, over its opaque white clear.
        chat_dirty = 0;
    }
    // The panel as the HUD shows it in this cache mode.
    int panel_pixels(int mode)
    {
        option_table[OPT_CHATCACHE].value = mode;
        chat_dirty = 1;
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_CULL_FACE);  // as the scene frame leaves it
        refresh_chat_panel();
        EXPECT_EQ(chat_dirty, mode == 2 || mode == 3 ? 0 : 1) << "mode " << mode;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        begin_2d();
        if (mode == 2)
            draw_chat_overlay();
        else if (mode == 3)
            draw_chat_framebuffer();
        else
            draw_chat_lines(8, 80, 1);
        end_2d();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "mode " << mode;
        return count_pixels(0, 280, 300, 330, not_white);
    }
};
}  // namespace

TEST_F(SceneChatTest, FramebufferIsCompleteAndHoldsTheLines)
{
    ASSERT_NE(chat_framebuffer, 0u);
    ASSERT_NE(chat_framebuffer_texture, 0u);
    EXPECT_GT(panel_pixels(3), 100);
    EXPECT_EQ(option_table[OPT_CHATCACHE].value, 3);  // not turned off: the framebuffer was complete
}

TEST_F(SceneChatTest, LinesDrawnDirectlyWithoutACache)
{
    EXPECT_GT(panel_pixels(0), 100);
    // With the chat option off there is nothing.
    option_table[OPT_CHAT].value = 0;
    EXPECT_EQ(panel_pixels(0), 0);
    option_table[OPT_CHAT].value = 1;
}

TEST_F(SceneChatTest, OverlaySurfaceHoldsTheLines)
{
    ASSERT_NE(chat_overlay_surface, nullptr);
    EXPECT_GT(panel_pixels(2), 50);
}
