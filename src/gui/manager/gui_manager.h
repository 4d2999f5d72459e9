#pragma once
// The GUI manager: the toolkit objects of one video mode (OpenGL graphics, SDL input, the gcn::Gui), a
// transparent top container over the whole window, the global widget font and one instance of every
// window, addressed by display number. Made after the window and the fonts exist, fed every input
// event, run and drawn once a drawn frame after the scene, and made again after every video-mode
// change. While it exists it is the actions' display switch and the chat's tab buttons.
#include <memory>

#include <guichan/widgets/container.hpp>

#include "gui/actions/display_switch.h"
#include "gui/manager/display_table.h"
#include "gui/widgets/gui_backends.h"
#include "gui/widgets/truetype_font.h"

union SDL_Event;
class ChatInput;
class FileBrowser;
class CreateRoom;
class FlameBrowser;
class FlameForge;
class GameRules;
class Hud;
class Login;
class MainMenu;
class Multiplayer;
class Register;
class SaveReplay;
class Setup;

class GuiManager : public DisplaySwitch {
public:
    GuiManager();  // for the window size in the options width and height
    ~GuiManager() override;
    GuiManager(const GuiManager&) = delete;
    GuiManager& operator=(const GuiManager&) = delete;

    void pushInput(const SDL_Event& event);
    void logicAndDraw();

    void toggleDisplay(int display) override;
    void hideDisplay(int display) override;
    // Enter on a display: 27 sends the chat line, 1 joins the lobby's selected room.
    void confirm(int display) override;
    bool isShown(int display) const override;
    bool hasWindow(int display) const override;

    // The chat's tab buttons (display 27).
    void setTabTitle(int display, int tab, const char* text);
    int addChatTab(const char* text);
    void openChatTab(int tab, const char* text);
    void removeChatTab(int tab);
    void markChatTabUnread(int tab, bool unread);
    void setInputText(int ignored, const char* text);
    void hideChatField();

    GuiBackends backends;
    std::unique_ptr<gcn::Container> top;
    std::unique_ptr<TrueTypeFont> font;
    std::unique_ptr<GameRules> game_rules;
    std::unique_ptr<MainMenu> main_menu, setup_menu, free_play_menu, fight_school_menu, utils_menu;
    std::unique_ptr<SaveReplay> save_replay;
    std::unique_ptr<FlameBrowser> flame_browser;
    std::unique_ptr<FlameForge> flame_forge;
    std::unique_ptr<FileBrowser> mods;
    std::unique_ptr<ChatInput> chat_input;
    std::unique_ptr<Setup> setup;
    std::unique_ptr<FileBrowser> scripts, shaders, replays;
    std::unique_ptr<Login> login;
    std::unique_ptr<Register> register_window;
    std::unique_ptr<Multiplayer> multiplayer;
    std::unique_ptr<CreateRoom> create_room;
    std::unique_ptr<Hud> hud;
    DisplayTable displays;
};

// The one GUI manager, null while none exists.
extern GuiManager* gui_manager;
// For the current window size; 0, or 1 when the toolkit objects could not be made (nothing exists then).
int create_gui_manager();
void delete_gui_manager();
