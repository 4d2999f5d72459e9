// The interface's answers: the GUI manager to the run loop (made, fed, run and drawn, made again around
// video-mode changes), the action table to the key map, the frame and the video reset, the chat input
// to the keys, and the current screen to the renderer.
#include <SDL/SDL.h>

#include "gui/actions/action_table.h"
#include "gui/actions/display_switch.h"
#include "gui/actions/menu_scroll.h"
#include "gui/chat/chat_tabs.h"
#include "gui/manager/gui_manager.h"
#include "match/host.h"
#include "render/host.h"
#include "shell/entry/slots.h"
#include "shell/platform/app_callbacks.h"

namespace {

void make_gui_manager() { create_gui_manager(); }

void gui_logic_and_draw()
{
    if (gui_manager != nullptr) gui_manager->logicAndDraw();
}

void gui_push_input(const SDL_Event* event)
{
    if (gui_manager != nullptr && event != nullptr) gui_manager->pushInput(*event);
}

// The hosts count "no screen open" as -1; the action table calls the playing view 0.
int open_screen() { return current_action == 0 ? -1 : current_action; }

void leave_current_action() { back_to_game(current_action); }

void open_action(int action, const char* text)
{
    runAction(action);
    if (text != nullptr) set_chat_input_text(text);
}

// A click on a fighter puts the chat field away; with it goes the chat input's action, or the keys
// would stay with a field nobody sees.
void hide_chat_input()
{
    if (gui_manager != nullptr) gui_manager->hideChatField();
    if (current_action == 27) close_current_display();
}

const SceneScreen* current_scene_screen()
{
    static SceneScreen screen;
    const ActionEntry* row = action_row(current_action);
    if (current_action == 0 || row == nullptr) return nullptr;
    screen = SceneScreen{row->id, row->show3d, row->draw};
    return &screen;
}

}  // namespace

void fill_interface_slots(const Hosts& hosts)
{
    AppCallbacks& a = *hosts.app;
    a.create_gui_manager = make_gui_manager;
    a.delete_gui_manager = delete_gui_manager;
    a.gui_logic_and_draw = gui_logic_and_draw;
    a.gui_push_input = gui_push_input;
    a.current_action = open_screen;
    a.back_to_game = leave_current_action;
    a.run_action = runAction;
    a.show_hud = show_hud;

    MatchHost& m = *hosts.match;
    m.text_field_has_focus = get_text_field_focus;
    m.current_action = open_screen;
    m.open_action = open_action;
    m.action_back = action_back;
    m.action_shows_world = action_shows_world;
    m.hide_display = hide_display;
    m.menu_scroll_tick = menu_scroll_tick;
    m.chat_send_input = submit_chat_input;
    m.hide_chat_input = hide_chat_input;

    hosts.render->current_scene_screen = current_scene_screen;
}
