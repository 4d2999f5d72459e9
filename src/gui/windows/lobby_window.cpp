/*
 * Shows rooms through two linked list models and turns clicks into joins, sorts and display
 * changes. MultiplayerListModel copies the room count and display order when its size is asked
 * for, and resolveRow uses that copy to fetch one room's entry. Drawing, the member list and
 * connect() all go through resolveRow, so they agree on which room a row means. The member list
 * has no selection of its own to follow: it reads the room list's. CreateRoom bypasses the rows
 * and joins by typed name through the same cmd_join_room.
 */
#include "gui/windows/lobby_window.h"

#include <guichan/actionevent.hpp>
#include <guichan/graphics.hpp>

#include <cstdio>
#include <cstring>
#include <string>
#include <algorithm>

#include "gui/actions/action_table.h"
#include "gui/actions/display_switch.h"
#include "gui/console/console_handlers.h"
#include "gui/console/lobby_commands.h"
#include "gui/widgets/gui_colours.h"
#include "gui/widgets/zk_list_box.h"
#include "shell/base/text16.h"

namespace {

struct LobbyButton {
    const char* label;   // also the action id
    int x, y, width;     // width 0: sized to the caption
};
// The five header buttons stand at the x positions in kLobbyColumnX, so moving a column means
// changing both tables. The last three sit below the list and have a fixed width of 80.
constexpr LobbyButton kLobbyButtons[8] = {
    {"#+", 1, 60, 0},        {"Desc", 40, 60, 0},     {"Room", 250, 60, 0},     {"Mod", 380, 60, 0},
    {"Players", 520, 60, 0}, {"Close", 519, 480, 80}, {"Create", 619, 480, 80}, {"Connect", 719, 480, 80},
};

// The header buttons and the room list's columns.
struct SortButton {
    // Must equal the button's label, since that label is also the action id action() compares
    // with.
    const char* id;
    int column;
};
// The column number is the list's sort key, not the place on screen: Room is drawn third but sorts
// by 4.
constexpr SortButton kSortButtons[] = {{"#+", 0}, {"Desc", 1}, {"Mod", 2}, {"Players", 3}, {"Room", 4}};

constexpr int kPanelWidth = 800, kPanelHeight = 600;
// Counts bytes, without a terminator; the buffer in CreateRoom::action adds one byte for it.
constexpr std::size_t kRoomNameLimit = 255;

// Works on fixed-size fields that may fill their array with no terminating zero: strnlen stops at
// n bytes, or earlier at a zero. With n = 3, "abcdef" gives "abc" and "ab" gives "ab".
std::string first_chars(const char* text, std::size_t n) { return std::string(text, strnlen(text, n)); }

// The room's name as the join line takes it (at most 255 characters).
std::string join_name(const char* name) { return first_chars(name, kRoomNameLimit); }

}  // namespace

// --- models ---

int MultiplayerListModel::getNumberOfElements()
{
    // Refreshes the state resolveRow depends on, so this has to run before rows are resolved. For
    // an empty list the order stays all zero, and the zero count keeps those entries from being
    // taken for rooms.
    count = list.count();
    order.fill(0);
    if (count > 0) list.take_order(order);
    return count;
}

int MultiplayerListModel::resolveRow(int row, ServerEntry& out)
{
    // The row is checked against both the count and kRoomSlots before it indexes the order copy.
    if (row < 0 || row >= count || row >= kRoomSlots) return 2;
    // The order maps a screen row to a room index: if order[2] is 7, row 2 shows entry 7. A
    // negative index marks a row without a room.
    if (order[static_cast<std::size_t>(row)] < 0) return 1;
    list.get_entry(order[static_cast<std::size_t>(row)], out);
    return 0;
}

int ServerListModel::getNumberOfElements()
{
    ServerEntry entry;
    // No selection, an empty room list or a row without a room all give an empty member list.
    if (rooms.getSelected() < 0 || model.count < 1 || model.resolveRow(rooms.getSelected(), entry) != 0) return 0;
    int n = 0;
    while (n < kLobbyMemberRows && entry.client_names[n][0] != '\0') ++n;
    // The names are counted up to the first empty one, so "a", "b", "" gives 2 and a name after a
    // gap would not be listed.
    return n;
}

std::string ServerListModel::getElementAt(int i)
{
    ServerEntry entry;
    if (i < 0 || i >= kRoomClientNames || rooms.getSelected() < 0 || model.resolveRow(rooms.getSelected(), entry) != 0)
        return "";
    // At most 31 bytes of the name are read, then converted from the code page to the UTF-8 the
    // widgets draw.
    return code_page_to_utf8(first_chars(entry.client_names[i], 31).c_str());
}

// --- the room rows ---

void ZKMultiListBox::rowTexts(const ServerEntry& e, std::string texts[kLobbyColumns])
{
    char number[32];
    // Room numbers are shown from 1, so index 0 reads "#1". It is the entry's own index, so a room
    // keeps its number when the list is sorted.
    std::snprintf(number, sizeof number, "#%i", e.index + 1);
    char players[32];
    // Both numbers are padded to two places to keep the column even: 3 of 16 gives " 3/16".
    std::snprintf(players, sizeof players, "%2i/%2i", e.players, e.max_players);
    texts[0] = number;
    texts[1] = code_page_to_utf8(first_chars(e.description, 30).c_str());
    texts[2] = code_page_to_utf8(first_chars(e.name, sizeof e.name).c_str());
    texts[3] = code_page_to_utf8(first_chars(e.rules.mod, 18).c_str());
    texts[4] = players;
}

void ZKMultiListBox::draw(gcn::Graphics* graphics)
{
    if (getListModel() == nullptr) return;
    graphics->setColor(getForegroundColor());
    graphics->setFont(getFont());
    const int row_height = static_cast<int>(getRowHeight());
    if (row_height < 1) return;
    // Limits the loop to the rows in view, from the list's scrolled position and the clip height,
    // so entries are not copied for hidden rows.
    const ListRowSpan span = list_row_span(getY(), graphics->getCurrentClipArea().height, row_height, model.count);
    const int font_height = getFont() != nullptr ? getFont()->getHeight() : row_height;
    for (int r = span.first; r < span.end; ++r) {
        const int top = r * row_height;
        if (r == getSelected()) {
            graphics->setColor(getSelectionColor());
            graphics->fillRectangle(gcn::Rectangle(0, top, getWidth(), row_height));
            graphics->setColor(getForegroundColor());
        }
        ServerEntry entry;
        // The selection bar is already painted here, so a selected row without a room still shows
        // its bar but no text.
        if (model.resolveRow(r, entry) != 0) continue;
        // Centres the text in a taller row: row height 20 and font height 14 put it 3 pixels below
        // the top.
        const int y = font_height < row_height ? top + row_height / 2 - font_height / 2 : top;
        std::string texts[kLobbyColumns];
        rowTexts(entry, texts);
        for (int c = 0; c < kLobbyColumns; ++c)
            graphics->drawText(texts[c], static_cast<int>(static_cast<float>(kLobbyColumnX[c]) * x_scale), y);
    }
}

// --- the window ---

Multiplayer::Multiplayer(gcn::Container* parent, ServerList& l)
    : FramedWindow(parent, &panel), list(l), room_model(l), room_list(room_model), member_model(room_list, room_model)
{
    room_list.setActionEventId("multiplayer");
    room_list.setWidth(kPanelWidth - 10);
    room_list.setBaseColor(gui_dark);
    room_list.addActionListener(this);
    member_list.setActionEventId("playerlist");
    member_list.setSize(180, 600);
    member_list.setWrappingEnabled(false);
    member_list.setBaseColor(gcn::Color(0, 150, 200, 50));
    areas[0].setContent(&room_list);
    areas[0].setSize(600, 380);
    areas[1].setContent(&member_list);
    areas[1].setSize(180, 380);
    for (ZKScrollArea& area : areas) {
        area.setHorizontalScrollPolicy(gcn::ScrollArea::SHOW_NEVER);
        area.setVerticalScrollPolicy(gcn::ScrollArea::SHOW_ALWAYS);
        area.setFrameSize(1);
        area.setOpaque(true);
    }
    panel.setActionEventId("windows");
    panel.setBaseColor(gcn::Color(255, 255, 255, 191));
    panel.setFont(&title_font);
    panel.setDimension(gcn::Rectangle(0, 0, kPanelWidth, kPanelHeight));
    title.setFont(&title_font);
    title.adjustSize();
    panel.add(&title, 0, 20);
    panel.add(&areas[0], 0, 90);
    panel.add(&areas[1], 610, 90);
    for (int i = 0; i < 8; ++i) {
        const LobbyButton& b = kLobbyButtons[i];
        // The array owns the buttons; the panel keeps plain pointers to them.
        buttons[i] = std::make_unique<gcn::Button>(b.label);
        setup_button(*buttons[i], b.label, b.label, this, nullptr, gui_light);
        if (b.width > 0) buttons[i]->setWidth(b.width);
        panel.add(buttons[i].get(), b.x, b.y);
    }
}

FramedWindow::Place Multiplayer::opening()
{
    // Each opening starts with no selection, which lets autoSelect() choose a row again.
    room_list.setListModel(&room_model);
    room_list.setSelected(-1);
    room_list.adjustSize();
    member_list.setListModel(&member_model);
    // Centred across the window: a width of 1024 gives x = 512 - 400 = 112.
    return {static_cast<int>(static_cast<float>(window_width()) * 0.5f - kPanelWidth * 0.5f), 10};
}

void Multiplayer::autoSelect()
{
    // In an empty list the selection stays at -1, so the next frame tries again until a room
    // arrives.
    if (isShown() && room_list.getSelected() < 0) room_list.setSelected(1);
}

int Multiplayer::connect()
{
    const int row = room_list.getSelected();
    // Returns 1 before anything is sent; otherwise the result is that of cmd_join_room.
    if (row < 0) return 1;
    ServerEntry entry;
    const std::string room = room_model.resolveRow(row, entry) == 0 ? join_name(entry.name) : "";
    return cmd_join_room(room.c_str());
}

void Multiplayer::action(const gcn::ActionEvent& event)
{
    const std::string& id = event.getId();
    if (id == "multiplayer") {
        // Other actions of the room list end here, so merely choosing a row leaves the lobby open.
        if (!room_list.double_clicked) return;
        connect();
        action_close_multiplayer();
    } else if (id == "Connect") {
        connect();
        action_close_multiplayer();
    } else if (id == "Close") {
        action_close_multiplayer();
    } else if (id == "Create") {
        runAction(30);
    } else {
        // Ids that match no sort button fall through without effect.
        for (const SortButton& b : kSortButtons)
            if (id == b.id) list.sort_by_column(b.column);
    }
}

// --- Create Room ---

CreateRoom::CreateRoom(gcn::Container* parent) : FramedWindow(parent, &frame)
{
    const gcn::Color white(255, 255, 255, 255);
    const gcn::Color red(172, 0, 0, 255);
    label.setFont(&font);
    label.setForegroundColor(white);
    label.adjustSize();
    field.setWidth(120);
    field.setBackgroundColor(gcn::Color(24, 24, 24, 255));
    field.setForegroundColor(white);
    setup_button(cancel_button, "cancel", "cancel", this, &font, red);
    setup_button(create_button, "create", "create", this, &font, red);
    frame.add(&label, 0, 10);
    frame.add(&field, 150, 10);
    // Cancel ends at x = 180 whatever its caption width, leaving a gap of 20 before Create.
    frame.add(&cancel_button, 180 - cancel_button.getWidth(), 50);
    frame.add(&create_button, 200, 50);
    frame.setFont(&font);
    frame.setTitleBarHeight(30);
    frame.setBaseColor(gcn::Color(172, 0, 0, 250));
    // Comes after all the widgets are added, because the frame takes its size from them; opening()
    // then centres by that width.
    frame.resizeToContent();
}

FramedWindow::Place CreateRoom::opening()
{
    return {static_cast<int>(static_cast<float>(window_width()) * 0.5f - static_cast<float>(frame.getWidth()) * 0.5f),
            200};
}

void CreateRoom::opened() { take_focus(field); }

void CreateRoom::action(const gcn::ActionEvent& event)
{
    const std::string& id = event.getId();
    if (id == "cancel") {
        hide();
        close_current_display();
    } else if (id == "create") {
        // The typed name (UTF-8) in the wire's code page.
        const std::string typed = field.getText();
        // One unit per typed byte is always enough, as UTF-8 never takes fewer bytes than UTF-16
        // takes units: a two-byte letter becomes one unit. The extra unit stays zero and ends the
        // string.
        std::u16string wide(typed.size() + 1, u'\0');
        utf8_to_utf16(wide.data(), typed.data(), typed.size());
        char room[kRoomNameLimit + 1] = "";
        from_utf16(room, wide.c_str(), kRoomNameLimit);
        cmd_join_room(room);
        // Runs whatever the join returned: this window, the lobby and display 15 are all put away.
        hide();
        action_close_multiplayer();
        hide_display(15);
        close_current_display();
    }
}
