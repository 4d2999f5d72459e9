#pragma once
// The lobby window (display 1): the rooms of the lobby's room list in its display order, five columns with a
// sort button over each, the players of the selected room beside them, and Connect (or a double click, or
// Enter) to join the selected room. Create opens the Create Room window (display 30), which joins a room by a
// typed name. The room list is filled by its worker thread; the window reads it only through the list's
// copies: the count, the display order and the entries.
#include <guichan/actionlistener.hpp>
#include <guichan/listmodel.hpp>
#include <guichan/widgets/button.hpp>
#include <guichan/widgets/container.hpp>
#include <guichan/widgets/label.hpp>
#include <guichan/widgets/listbox.hpp>
#include <guichan/widgets/window.hpp>

#include <memory>
#include <string>

#include "gui/widgets/truetype_font.h"
#include "gui/widgets/utf8_text_field.h"
#include "gui/widgets/zk_click_list_box.h"
#include "gui/widgets/zk_scroll_area.h"
#include "gui/windows/window_frame.h"
#include "online/lobby/server_list.h"

constexpr int kLobbyColumns = 5;
constexpr int kLobbyColumnX[kLobbyColumns] = {1, 40, 250, 380, 520};
constexpr int kLobbyMemberRows = 16;

// Rows of the room list: the count and a copy of the display order, taken whenever the toolkit asks.
class MultiplayerListModel : public gcn::ListModel {
public:
    explicit MultiplayerListModel(ServerList& list) : list(list) {}
    int getNumberOfElements() override;
    std::string getElementAt(int) override { return ""; }   // the rows are drawn by ZKMultiListBox
    // 0 with the row's room in `out`; 1 for a row without a room; 2 for a row outside the list.
    int resolveRow(int row, ServerEntry& out);

    ServerList& list;
    RoomOrder order{};
    int count = 0;
};

// The player names of the room selected in a room list box (at most 16).
class ServerListModel : public gcn::ListModel {
public:
    ServerListModel(gcn::ListBox& rooms, MultiplayerListModel& model) : rooms(rooms), model(model) {}
    int getNumberOfElements() override;
    std::string getElementAt(int i) override;

    gcn::ListBox& rooms;
    MultiplayerListModel& model;
};

// The room rows: "#n", the description's first 30 characters, the room, the mod's first 18 and the players.
class ZKMultiListBox : public ZKClickListBox {
public:
    explicit ZKMultiListBox(MultiplayerListModel& model) : ZKClickListBox(&model), model(model) {}
    void draw(gcn::Graphics* graphics) override;
    // The five texts of a room's row, as drawn (UTF-8).
    static void rowTexts(const ServerEntry& entry, std::string texts[kLobbyColumns]);

    MultiplayerListModel& model;
    float x_scale = 1.0f;
};

class Multiplayer : public FramedWindow, public gcn::ActionListener {
public:
    Multiplayer(gcn::Container* parent, ServerList& list = server_list());

    void action(const gcn::ActionEvent& event) override;
    // Every drawn frame: with no row selected, row 1 is chosen (one room: the toolkit clamps it to row 0).
    void autoSelect();
    // Joins the selected row's room through the lobby; nothing without a selection. 0 joined, 1 not.
    int connect();

    ServerList& list;
    MultiplayerListModel room_model;
    ZKMultiListBox room_list;
    ServerListModel member_model;
    gcn::ListBox member_list;
    ZKScrollArea areas[2];
    std::unique_ptr<gcn::Button> buttons[8];
    TrueTypeFont title_font{2};
    gcn::Label title{"Multiplayer"};
    gcn::Container panel;

protected:
    Place opening() override;
};

// Display 30: a room name typed and joined.
class CreateRoom : public FramedWindow, public gcn::ActionListener {
public:
    explicit CreateRoom(gcn::Container* parent);
    void action(const gcn::ActionEvent& event) override;

    TrueTypeFont font{2};
    gcn::Label label{"Room Name:"};
    gcn::UTF8TextField field{""};
    gcn::Button cancel_button{"cancel"};
    gcn::Button create_button{"create"};
    gcn::Window frame{"Create Room"};

protected:
    Place opening() override;
    void opened() override;
};
