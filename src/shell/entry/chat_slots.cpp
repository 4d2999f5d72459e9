// The chat's and the console's answers: to the platform (the printer, the chat layout after a video reset),
// to the match (the printer, the centre message, shouts, the chat keys and pointer, console script files)
// and to the renderer (the chat panel's lines, the centre message, shouts, the joint words). The chat also
// measures its lines with the renderer's fonts from the moment they open until they are released.
#include <cstdlib>

#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "gui/chat/chat_tabs.h"
#include "gui/chat/chat_url.h"
#include "gui/chat/chat_view.h"
#include "gui/console/chat_send.h"
#include "gui/console/console_dispatch.h"
#include "gui/console/console_files.h"
#include "gui/console/console_video.h"
#include "gui/overlay/centre_message.h"
#include "gui/overlay/shout_place.h"
#include "gui/overlay/shouts.h"
#include "gui/text/joint_words.h"
#include "match/host.h"
#include "match/world/players.h"
#include "render/host.h"
#include "render/text.h"
#include "shell/base/program_options.h"
#include "shell/entry/slots.h"
#include "shell/platform/app_callbacks.h"
#include "shell/platform/graphics_hooks.h"

namespace {

constexpr int CHAT_TALL_ROWS = 22;  // Tab: the chat shows as many as it can (20)

int now() { return get_client_state()->frame_tick; }

float chat_text_width(const char16_t* text) { return text_width_w(FONT_SMALL, text); }

// The fonts are open: the chat measures and places its lines with them, and stores what it kept.
void open_chat_screen()
{
    chat_set_screen({chat_text_width, get_font_scale(FONT_SMALL), option_table[OPT_HEIGHT].value});
}

// The fonts are about to be released: lines printed until they are back are kept.
void close_chat_screen()
{
    chat_set_screen({nullptr, get_font_scale(FONT_SMALL), option_table[OPT_HEIGHT].value});
}

void after_video_reset()
{
    chat_reset_layout();
    console_video_rebuilt();
}

void centre_message(int font, int colour, int seconds, const char* line1, const char* line2, const char* line3,
                    int pause, int shadow)
{
    set_centerprint(font, colour, seconds, line1, line2, line3, pause, shadow, now());
}

void shout_here(const char* text) { place_shout(text, now()); }

// 0 one row down, 1 one row up, 2 the top, 3 the bottom.
void scroll_chat(int how)
{
    ScrollList* view = chat_get_view();
    switch (how) {
    case 0: view->down(1); break;
    case 1: view->up(1); break;
    case 2: view->toTop(); break;
    case 3: view->toBottom(); break;
    default: break;
    }
}

void toggle_chat_lines()
{
    chat_set_lines_shown(chat_get_visible_rows() > CHAT_DEFAULT_ROWS ? CHAT_DEFAULT_ROWS : CHAT_TALL_ROWS);
}

void chat_pointer(int x, int y)
{
    chat_get_view()->mouseMove(x, y, option_table[OPT_WIDTH].value);
    chat_pick_url_line();
}

int open_url_under(int x, int y)
{
    chat_pointer(x, y);
    return chat_get_selected_url_line() != nullptr ? open_chat_url() : 1;
}

void run_console_file(const char* name) { exec_console_file(name, ConsoleOrigin::file, 1); }

CentreMessageView* centre_view()
{
    static CentreMessageView view;
    CentreMessage* m = get_centre_message();
    if (m->lines[0][0] == '\0') return nullptr;
    view = CentreMessageView{{m->lines[0], m->lines[1], m->lines[2]}, m->font, m->colour, m->shadow, m->end_time};
    return &view;
}

int shout_view(int i, ShoutView* out)
{
    const ShoutRecord* s = get_shout(i);
    if (s == nullptr || out == nullptr) return 0;
    *out = ShoutView{s->pos, s->dir, s->text, s->time};
    return 1;
}

}  // namespace

void send_typed_chat(const char* text) { send_typed_line(text); }

int make_chat()
{
    init_chat_and_centerprint();
    // ZK_TRACE_CHAT: every chat line is also printed, so a test of the whole program can read it.
    if (std::getenv("ZK_TRACE_CHAT") != nullptr) chat_copy_lines_to(stdout);
    return 0;
}

void register_chat_graphics()
{
    register_graphics_hooks("chat", close_chat_screen, open_chat_screen);
}

void fill_chat_slots(const Hosts& hosts)
{
    AppCallbacks& a = *hosts.app;
    a.echo_message = echo_message;
    a.chat_reset_layout = after_video_reset;

    MatchHost& m = *hosts.match;
    m.echo_message = echo_message;
    m.centre_message = centre_message;
    m.clear_centre_message = clear_centerprint;
    m.shout = shout_here;
    m.chat_scroll = scroll_chat;
    m.chat_toggle_lines = toggle_chat_lines;
    m.chat_mouse_move = chat_pointer;
    m.open_chat_url = open_url_under;
    m.clear_chat = chat_clear_all;
    m.run_console_file = run_console_file;

    RenderHost& r = *hosts.render;
    r.chat_visible_rows = chat_view_rows;
    r.chat_row_text = chat_view_row_text;
    r.chat_row_y = chat_view_row_y;
    r.centre_message = centre_view;
    r.clear_centre_message = clear_centerprint;
    r.shout = shout_view;
    r.joint_action_word = joint_action_word;
    r.joint_display_name = joint_display_name;
}
