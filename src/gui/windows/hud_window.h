#pragma once
// The Hud (display 32): while a match is shown, the room's players at the right edge of the screen, first the
// members of the fight queue, then the spectators. A right click (or a left click with the left Control key
// held) on a player opens the operator popup: 13 room moderation commands, each printing its line in the chat
// and sending it to the game server.
#include <guichan/actionlistener.hpp>
#include <guichan/keylistener.hpp>
#include <guichan/listmodel.hpp>
#include <guichan/mouselistener.hpp>
#include <guichan/widgets/container.hpp>
#include <guichan/widgets/listbox.hpp>

#include <string>

#include "gui/widgets/truetype_font.h"
#include "gui/widgets/zk_click_list_box.h"
#include "gui/widgets/zk_scroll_area.h"
#include "gui/windows/window_frame.h"

constexpr int kPopupItems = 13;
constexpr int kPopupWidth = 150;   // the width every hit test of the popup uses
constexpr int kPlayerListWidth = 220;

// One item of the operator popup: its label, the chat line printed (with the player's name for %s) and the
// line sent.
struct PopupItem {
    const char* label;
    const char* local;       // printf form with one %s, or none
    const char* command;     // client line word (format_client_line), or null for the whisper
    bool with_name;          // the sent line carries the name
    bool on_tab;             // op and deop: on the current chat tab's link, in any match
};
extern const PopupItem popup_items[kPopupItems];

// Runs item `row` for the player `name`: the local line as a user line in the chat, then the line sent (in a
// server match only, but for op and deop). 0 ran, 1 for a row outside the items.
int run_popup_item(int row, const char* name);

// The room's members, then the main tab's spectators, then "---".
class BoutListModel : public gcn::ListModel {
public:
    int getNumberOfElements() override;
    std::string getElementAt(int i) override;
};

class PopUpMenuModel : public gcn::ListModel {
public:
    int getNumberOfElements() override { return kPopupItems; }
    std::string getElementAt(int i) override;
};

// The player rows, right-aligned in the colours of their kind: the own row 10, fighter rows 0 and 1 in 3 and
// 5, the others in the interface text colour, spectators in 8.
class BoutClickListBox : public ZKClickListBox {
public:
    void draw(gcn::Graphics* graphics) override;
    // The Hud opens with the first player chosen; when it opened before the room named anyone, the first
    // player to arrive is chosen, so the operator popup has someone to act on.
    void logic() override;
    // The colour id and alpha a row is drawn in.
    static int rowColour(int row, bool selected, float* alpha);
    TrueTypeFont* font = nullptr;
};

class ZKPopListBox : public gcn::ListBox {
public:
    void pressed(const gcn::MouseEvent& event);
    void released(const gcn::MouseEvent& event, bool control, bool dragged);
    void hover(const gcn::MouseEvent& event);
    void drag(const gcn::MouseEvent& event);
    // The selected item for the player list's selected player.
    void runItem();
    void open(int x, int y);
    void close();
    int height();   // R: the items' rows

    int list_x = 0, list_y = 130, list_height = 0;
    float scale_x = 1.0f, scale_y = 1.0f, list_width = kPlayerListWidth;
    float popup_x = 0, popup_y = 0, anchor_x = 0, anchor_y = 0;
    bool is_open = false;
    bool suppress_reopen = false;
    gcn::ListBox* player_list = nullptr;
    gcn::Container* panel = nullptr;
    gcn::Widget* area = nullptr;
};

class Hud : public FramedWindow, public gcn::ActionListener, public gcn::KeyListener, public gcn::MouseListener {
public:
    explicit Hud(gcn::Container* parent);

    void show() override;
    void action(const gcn::ActionEvent&) override {}
    void keyPressed(gcn::KeyEvent& event) override;
    void keyReleased(gcn::KeyEvent& event) override;
    void mousePressed(gcn::MouseEvent& event) override;
    void mouseMoved(gcn::MouseEvent& event) override;
    void mouseDragged(gcn::MouseEvent& event) override;
    void mouseReleased(gcn::MouseEvent& event) override;

    gcn::Container panel;
    TrueTypeFont font{1};
    BoutListModel player_model;
    PopUpMenuModel popup_model;
    BoutClickListBox player_list;
    ZKScrollArea player_area;
    ZKPopListBox popup;
    ZKScrollArea popup_area;
    bool control_held = false;
    bool dragged = false;

protected:
    Place opening() override;
    void opened() override;
};
