/*
 * Builds the toolkit, the top container, the font and the windows for the current window size, and
 * routes input, drawing and display requests to them. Events are queued by pushInput and worked
 * through by the logic step of logicAndDraw, except that toggling a display drops queued keys and
 * confirming the chat line runs the logic step early. create_gui_manager publishes the finished
 * object to the display switch and the chat; delete_gui_manager withdraws both before freeing it.
 */
#include "gui/manager/gui_manager.h"

#include <SDL/SDL.h>
#include <guichan/gui.hpp>

#include <cstdio>

#include "gui/actions/action_table.h"
#include "gui/chat/chat_tabs.h"
#include "gui/windows/chat_input.h"
#include "gui/windows/file_windows.h"
#include "gui/windows/flame_browser.h"
#include "gui/windows/flame_forge.h"
#include "gui/windows/game_rules_window.h"
#include "gui/windows/hud_window.h"
#include "gui/windows/lobby_window.h"
#include "gui/windows/login_window.h"
#include "gui/windows/main_menu.h"
#include "gui/windows/register_window.h"
#include "gui/windows/setup_window.h"
#include "gui/windows/window_frame.h"
#include "shell/platform/event_pump.h"

GuiManager* gui_manager = nullptr;

namespace {

void set_tabbing(bool on)
{
    // The global is still null while the constructor runs, and the toolkit object may be missing,
    // so both are checked.
    if (gui_manager != nullptr && gui_manager->backends.gui != nullptr) gui_manager->backends.gui->setTabbingEnabled(on);
}

// The chat log's tab buttons, while a GUI manager exists.
void add_tab_button(int tab, const char* caption) { gui_manager->openChatTab(tab, caption); }
void set_tab_button_title(int tab, const char* caption) { gui_manager->setTabTitle(27, tab, caption); }
void remove_tab_button(int tab) { gui_manager->removeChatTab(tab); }
void mark_tab_button(int tab, int unread) { gui_manager->markChatTabUnread(tab, unread != 0); }
void input_text(const char* text) { gui_manager->setInputText(0, text); }

// The initialiser is positional, so its order must follow the members of ChatTabButtons. The
// functions use gui_manager unchecked, which is why the table is registered only while one exists.
constexpr ChatTabButtons kTabButtons = {add_tab_button, set_tab_button_title, remove_tab_button, mark_tab_button,
                                        input_text};

}  // namespace

GuiManager::GuiManager() : displays(DisplayEffects{set_tabbing, game_view_on})
{
    const int width = window_width(), height = window_height();
    gui_backends_create(&backends, width, height);
    top = std::make_unique<gcn::Container>();
    top->setDimension(gcn::Rectangle(0, 0, width, height));
    top->setOpaque(false);
    // guichan does not take ownership of its top widget; the unique_ptr still frees it.
    if (backends.gui != nullptr) backends.gui->setTop(top.get());
    font = std::make_unique<TrueTypeFont>(1);
    // Set before the windows are made, so text measured while they are built uses this font.
    gcn::Widget::setGlobalFont(font.get());

    gcn::Container* parent = top.get();
    game_rules = std::make_unique<GameRules>(parent);
    main_menu = std::make_unique<MainMenu>(parent, main_menu_items);
    setup_menu = std::make_unique<MainMenu>(parent, setup_menu_items);
    free_play_menu = std::make_unique<MainMenu>(parent, free_play_menu_items);
    fight_school_menu = std::make_unique<MainMenu>(parent, fight_school_menu_items);
    utils_menu = std::make_unique<MainMenu>(parent, utils_menu_items);
    save_replay = std::make_unique<SaveReplay>(parent);
    flame_browser = std::make_unique<FlameBrowser>(parent);
    flame_forge = std::make_unique<FlameForge>(parent);
    mods = std::make_unique<FileBrowser>(parent, BrowserKind::mods);
    // The account windows join here with their issue.
    chat_input = std::make_unique<ChatInput>(parent);
    setup = std::make_unique<Setup>(parent);
    scripts = std::make_unique<FileBrowser>(parent, BrowserKind::scripts);
    shaders = std::make_unique<FileBrowser>(parent, BrowserKind::shaders);
    replays = std::make_unique<FileBrowser>(parent, BrowserKind::replays);
    login = std::make_unique<Login>(parent);
    register_window = std::make_unique<Register>(parent);
    multiplayer = std::make_unique<Multiplayer>(parent);
    create_room = std::make_unique<CreateRoom>(parent);
    hud = std::make_unique<Hud>(parent);

    // The table borrows these pointers, so displays must not be used once the windows are reset.
    // The numbers have to agree with the toggle rows of the display table. The chat bar goes in
    // through setChatBar because set ignores 27.
    displays.set(1, multiplayer.get());
    displays.set(2, replays.get());
    displays.set(3, mods.get());
    displays.set(4, shaders.get());
    displays.set(5, flame_browser.get());
    displays.set(31, flame_forge.get());
    displays.set(6, save_replay.get());
    displays.set(7, scripts.get());
    displays.set(11, setup.get());
    displays.set(13, game_rules.get());
    displays.set(15, main_menu.get());
    displays.set(16, setup_menu.get());
    displays.set(19, free_play_menu.get());
    displays.set(20, fight_school_menu.get());
    displays.set(21, utils_menu.get());
    displays.set(28, login.get());
    displays.set(29, register_window.get());
    displays.set(30, create_room.get());
    displays.set(32, hud.get());
    displays.setChatBar(chat_input.get());
}

GuiManager::~GuiManager()
{
    // The top container goes first and lets go of every shown frame, so no window touches it later.
    top.reset();
    // The explicit resets fix the order. Left to the language, members would go in reverse order
    // of declaration, with the windows before the top container and the backends.
    gui_backends_destroy(&backends);
    main_menu.reset();
    setup_menu.reset();
    free_play_menu.reset();
    fight_school_menu.reset();
    utils_menu.reset();
    replays.reset();
    setup.reset();
    mods.reset();
    scripts.reset();
    shaders.reset();
    login.reset();
    register_window.reset();
    save_replay.reset();
    font.reset();
    game_rules.reset();
    chat_input.reset();
    flame_browser.reset();
    flame_forge.reset();
    multiplayer.reset();
    create_room.reset();
    hud.reset();
}

void GuiManager::pushInput(const SDL_Event& event)
{
    if (backends.input != nullptr) backends.input->pushInput(event);
}

void GuiManager::logicAndDraw()
{
    if (backends.gui == nullptr) return;
    // Runs before logic and draw, so what it changes can show in the same frame.
    multiplayer->autoSelect();
    backends.gui->logic();
    backends.gui->draw();
}

void GuiManager::toggleDisplay(int display)
{
    // Keys open windows on their release, when the key's press is still queued for the widgets: it would
    // be typed into the window's field ('t' and '/' into the chat, 'f' into the replay's name) or pick
    // a row of its list (Ctrl+M).
    if (backends.input != nullptr) backends.input->dropQueuedKeys();
    // The cast turns a negative number into a large one that matches no toggle row, so it is
    // ignored.
    displays.toggle(static_cast<unsigned>(display));
}

void GuiManager::hideDisplay(int display) { displays.hide(static_cast<unsigned>(display)); }

void GuiManager::confirm(int display)
{
    // The lobby closes whatever comes of connect, since no result is looked at.
    if (display == 1) {
        multiplayer->connect();
        action_close_multiplayer();
        return;
    }
    // Displays other than 1 and 27 have nothing to confirm.
    if (display != 27) return;
    // Keys typed since the last frame are still queued: the field takes them before its line is read.
    if (backends.gui != nullptr) backends.gui->logic();
    chat_input->send();
}

bool GuiManager::isShown(int display) const { return displays.isShown(display); }

bool GuiManager::hasWindow(int display) const { return displays.get(display) != nullptr; }

void GuiManager::setTabTitle(int display, int tab, const char* text)
{
    // Other display numbers are ignored, as the tabs belong to the chat bar.
    if (display == 27) chat_input->setTabTitle(tab, text);
}

// A null text becomes an empty one here and in openChatTab and setInputText, so those calls hand
// no null to the chat bar.
int GuiManager::addChatTab(const char* text) { return chat_input->addTab(text != nullptr ? text : ""); }

void GuiManager::openChatTab(int tab, const char* text) { chat_input->openTab(tab, text != nullptr ? text : ""); }

void GuiManager::removeChatTab(int tab) { chat_input->removeTab(tab); }

void GuiManager::markChatTabUnread(int tab, bool unread) { chat_input->markTabUnread(tab, unread); }

void GuiManager::setInputText(int, const char* text) { chat_input->setInputText(text != nullptr ? text : ""); }

void GuiManager::hideChatField() { chat_input->hideField(); }

int create_gui_manager()
{
    // An existing manager is kept and reported as success, so a change of window size needs
    // delete_gui_manager first.
    if (gui_manager != nullptr) return 0;
    // Tested before anything is allocated, so a failure leaves nothing to undo.
    if (window_width() < 1 || window_height() < 1) {
        std::fprintf(stderr, "create_gui_manager: no window (%ix%i)\n", window_width(), window_height());
        return 1;
    }
    gui_manager = new GuiManager();
    set_display_switch(gui_manager);
    // Registered after gui_manager is assigned, because the callbacks go through that pointer.
    chat_set_tab_buttons(&kTabButtons);
    return 0;
}

void delete_gui_manager()
{
    if (gui_manager == nullptr) return;
    // The callbacks are withdrawn first, so neither the chat nor the actions can reach a manager
    // that is being destroyed.
    chat_set_tab_buttons(nullptr);
    set_display_switch(nullptr);
    delete gui_manager;
    gui_manager = nullptr;
}
