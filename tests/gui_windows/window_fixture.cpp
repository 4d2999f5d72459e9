/*
 * Puts the chat, the open action, the text focus, the video requests and the display switch into a
 * known state before a case, and clears again what a case leaves behind. These are globals, so a
 * case that skipped this would start from the last one's leftovers. The line checks read chat tab
 * 0 alone and do not find text printed to another tab.
 */
#include "window_fixture.h"

#include <algorithm>

#include "gui/actions/action_table.h"
#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "gui/chat/chat_tabs.h"
#include "gui/chat/chat_text.h"
#include "gui/console/command_history.h"
#include "match/files/setup_values.h"
#include "match/host.h"
#include "match/world/players.h"
#include "shell/platform/event_pump.h"
#include "shell/platform/video_requests.h"
#include "chat_lines.h"

namespace {

float eight_pixels_a_unit(const char16_t* text)
{
    float width = 0;
    for (; *text != 0; ++text) width += 8;
    return width;
}

}  // namespace

std::vector<std::string> chat_lines() { return chat_tab_lines(0); }

bool chat_has(const std::string& line)
{
    const std::vector<std::string> lines = chat_tab_lines(0);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void ScreenTest::SetUp()
{
    reset_match_host();
    chat_set_tab_buttons(nullptr);
    chat_clear_all();
    chat_init_tabs();
    chat_set_screen({eight_pixels_a_unit, 1.0f, 600});
    command_history() = StringRing();
    get_client_state()->game_type = 0;
    current_action = 0;
    set_text_field_focus(0);
    game_view_on();
    pending_size = PendingSize{};
    pending_video_changes = 0;
    // The switch points at a member of the fixture, so TearDown has to take it back before that
    // member dies.
    set_display_switch(&displays);
}

void ScreenTest::TearDown()
{
    set_display_switch(nullptr);
    current_action = 0;
    game_view_on();
    pending_size = PendingSize{};
}
