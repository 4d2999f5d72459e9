/*
 * Lists the players over the game and runs a popup of commands on the chosen one. The Hud listens
 * to both lists and to its parent widget and passes mouse events to the popup, which keeps its own
 * place and open state: a press places it, moving or dragging picks a row, and a release runs the
 * row through run_popup_item() or closes the popup. Row numbers count the bouts first and the
 * spectators after them, and the name, colour and command code all depend on that order. opening()
 * has to connect the popup to the list, panel and scroll area before it can open.
 */
#include "gui/windows/hud_window.h"

#include <SDL/SDL.h>
#include <guichan/graphics.hpp>
#include <guichan/key.hpp>
#include <guichan/keyevent.hpp>
#include <guichan/mouseevent.hpp>

#include <cstdio>
#include <cstring>

#include "gui/chat/chat_print.h"
#include "gui/chat/chat_tabs.h"
#include "gui/chat/msg_type.h"
#include "gui/console/console_handlers.h"
#include "gui/widgets/zk_list_box.h"
#include "match/turn/bout_list.h"
#include "match/world/players.h"
#include "online/client_lines.h"
#include "online/server_session.h"
#include "render/draw_colour.h"
#include "shell/base/program_options.h"
#include "shell/platform/event_pump.h"

// The position in this table is the popup's row number. The second text is the format of the
// echoed line and is given the name as its one argument, so it may hold one %s at most; the third
// is the command sent, and null selects the whisper path. The first flag decides whether the name
// goes with the command, the second sends it to the current chat tab instead of the server line.
const PopupItem popup_items[kPopupItems] = {
    {"Whisper", "whisper %s hi", nullptr, true, false},
    {"Kick", "kick %s", "kick", true, false},
    {"Mute", "mute %s", "mute", true, false},
    {"Un Mute", "unmute %s", "unmute", true, false},
    {"Force Spec", "fspec %s", "fspec", true, false},
    {"Force Enter", "fenter %s", "fenter", true, false},
    {"Nudge Up", "nudge up %s", "nudgeup", true, false},
    {"Nudge Down", "nudge down %s", "nudgedown", true, false},
    {"Scramble", "scramble", "scramble", false, false},
    {"Operator", "op %s", "op", true, true},
    {"De Operator", "de op %s", "deop", true, true},
    {"Force Spec All", "spec all %s", "specall", false, false},
    {"Fknock", "fknock %s", "fknock", true, false},
};

namespace {

constexpr std::size_t kNameLimit = 255;

// With 4 bouts, row 5 is spectator 1. A row beyond both lists gives "---", and a bout without an
// entry an empty name. The text is still in the wire code page; the list model converts it for
// display.
std::string player_name(int i)
{
    const ClientState* c = get_client_state();
    if (i >= 0 && i < c->num_bouts) {
        const BoutEntry* entry = get_bout_entry(i);
        // The length is bounded because the name is not relied on to end with a zero inside the
        // limit.
        return entry != nullptr ? std::string(entry->name, strnlen(entry->name, kNameLimit)) : "";
    }
    const int spectator = i - c->num_bouts;
    const SpectatorList* specs = get_spectator_list(0);
    if (spectator >= 0 && spectator < c->num_specs && spectator < kSpectatorNames && specs != nullptr)
        return specs->names[spectator];
    return "---";
}

}  // namespace

// Returns 1 for a row outside the table and 0 otherwise, even when nothing could be sent. The echo
// comes before the checks, so the command shows in the chat also when the game type keeps it from
// being sent.
int run_popup_item(int row, const char* name)
{
    if (row < 0 || row >= kPopupItems) return 1;
    const PopupItem& item = popup_items[row];
    const std::string who = name != nullptr ? name : "";
    char local[600];
    std::snprintf(local, sizeof local, item.local, who.c_str());
    echo_message(code_page_to_utf8(local).c_str(), MSGTYPE::USER);
    ServerSession& session = server_session();
    const SessionCalls& calls = program_session_calls();
    // Tab commands skip the game type test below. A result of -1 from the send drops the server
    // link.
    if (item.on_tab) {
        if (send_to_link(session, chat_current_tab(), format_client_line(item.command, who)) == -1)
            drop_server_link(session, calls);
        return 0;
    }
    if (get_client_state()->game_type != 1) return 0;
    if (item.command == nullptr) {
        send_whisper(session, who.c_str(), "hi", calls);
    } else {
        send_server_line(session, format_client_line(item.command, item.with_name ? who : std::string()), calls);
    }
    return 0;
}

// --- models ---

int BoutListModel::getNumberOfElements()
{
    const ClientState* c = get_client_state();
    // Has to agree with the row numbering in player_name(): a higher count would show "---" rows.
    return c->num_bouts + c->num_specs;
}

std::string BoutListModel::getElementAt(int i) { return code_page_to_utf8(player_name(i).c_str()); }

std::string PopUpMenuModel::getElementAt(int i) { return i >= 0 && i < kPopupItems ? popup_items[i].label : "-"; }

// --- the player rows ---

int BoutClickListBox::rowColour(int row, bool selected, float* alpha)
{
    const ClientState* c = get_client_state();
    *alpha = selected ? 1.0f : 0.7f;
    if (row >= c->num_bouts) {
        *alpha *= 0.8f;
        return 8;
    }
    const BoutEntry* entry = get_bout_entry(row);
    if (entry != nullptr && entry->id == c->my_client_id) return 10;
    if (row == 0) return 3;
    if (row == 1) return 5;
    return text_colour_ids[0];
}

void BoutClickListBox::logic()
{
    ZKClickListBox::logic();
    // Picks the first row as soon as there is one, since the popup refuses to work without a
    // selected player.
    if (getSelected() < 0 && getListModel() != nullptr && getListModel()->getNumberOfElements() > 0) setSelected(0);
}

void BoutClickListBox::draw(gcn::Graphics* graphics)
{
    if (getListModel() == nullptr) return;
    // Palette colours need a TrueTypeFont. If neither the list's own pointer nor the widget's font
    // is one, f is null and the rows are left undrawn.
    TrueTypeFont* f = font != nullptr ? font : dynamic_cast<TrueTypeFont*>(getFont());
    graphics->setColor(getForegroundColor());
    graphics->setFont(getFont());
    const int row_height = static_cast<int>(getRowHeight());
    // Limits the loop to a span worked out from the list's scroll offset and the height of the
    // clip area, so long lists do not draw every row.
    const ListRowSpan span =
        list_row_span(getY(), graphics->getCurrentClipArea().height, row_height, getListModel()->getNumberOfElements());
    const ClientState* c = get_client_state();
    for (int i = span.first; i < span.end; ++i) {
        float alpha = 1.0f;
        const int colour = rowColour(i, i == getSelected(), &alpha);
        std::string text = getListModel()->getElementAt(i);
        if (i < c->num_bouts) {
            const BoutEntry* entry = get_bout_entry(i);
            // Only bout rows carry a marker in front of the name; spectators have no entry to take
            // it from.
            text = std::string(entry != nullptr ? entry->raw.marker : "") + text;
        }
        if (f == nullptr) continue;
        f->setPaletteColour(colour, alpha);
        f->drawString(graphics, text, 10, i * row_height, 2);
    }
}

// --- the popup ---

int ZKPopListBox::height()
{
    return getListModel() != nullptr ? getListModel()->getNumberOfElements() * static_cast<int>(getRowHeight()) : 0;
}

void ZKPopListBox::open(int x, int y)
{
    if (panel == nullptr || area == nullptr) return;
    // is_open means that the area is a child of the panel. It is taken out before being added
    // again, so that it is never in the panel twice.
    if (is_open) panel->remove(area);
    panel->add(area, x, y);
    is_open = true;
}

void ZKPopListBox::close()
{
    // Guichan throws when a widget is removed from a container that does not hold it, hence the
    // test of is_open first.
    if (is_open && panel != nullptr && area != nullptr) panel->remove(area);
    is_open = false;
}

void ZKPopListBox::pressed(const gcn::MouseEvent& event)
{
    if (player_list == nullptr || panel == nullptr || player_list->getSelected() < 0) return;
    const float x = static_cast<float>(event.getX());
    const float y = static_cast<float>(event.getY());
    const float r = static_cast<float>(height());
    // The furthest right the popup may start without passing the list's right edge. With lim at
    // 900 and the panel at 0, a press at 950 places it at 900, and one at 850 leaves it at 850.
    const float lim = static_cast<float>(list_x) + list_width - kPopupWidth;
    const float m = x - static_cast<float>(panel->getX());
    int place_x;
    float next_x;
    if (lim < m) {
        place_x = static_cast<int>(lim);
        next_x = static_cast<float>(place_x + panel->getX());
    } else {
        place_x = static_cast<int>(m);
        next_x = x;
    }
    // The lowest start that keeps the popup above the list's lower edge. The 10 is the y that
    // opening() gives the panel: place_y is relative to the panel, next_y has the 10 added back.
    // With bottom at 300, a press at 350 gives 300 and 310, a press at 200 gives 190 and 200.
    const float bottom = static_cast<float>(list_height + list_y) * scale_y - r;
    int place_y;
    float next_y;
    if (bottom < y - 10) {
        place_y = static_cast<int>(bottom);
        next_y = static_cast<float>(place_y + 10);
    } else {
        place_y = static_cast<int>(y - 10);
        next_y = y;
    }
    // A press from another widget opens nothing, though it may still move the anchor below.
    if (event.getSource() == player_list) {
        open(place_x, place_y);
        SDL_ShowCursor(SDL_ENABLE);
        mouse_look = 0;
        popup_x = next_x;
        popup_y = next_y;
    }
    if (x < list_width) {
        // The anchor is a second, separately limited corner, which released() uses to decide
        // whether a release fell outside the popup.
        anchor_x = std::min(x, list_width - kPopupWidth);
        anchor_y = std::min(y, static_cast<float>(list_height) * scale_y - r);
    }
    suppress_reopen = false;
}

void ZKPopListBox::hover(const gcn::MouseEvent& event)
{
    const float x = static_cast<float>(event.getX());
    const float y = static_cast<float>(event.getY());
    const int row_height = static_cast<int>(getRowHeight());
    if (event.getSource() == this) {
        // With the popup at 100 and rows 20 high, y 145 gives (145 - 100) / 20 = row 2. The test
        // of the height prevents a division by zero.
        if (row_height > 0) setSelected(static_cast<int>((y - popup_y) / static_cast<float>(row_height)));
    } else if (x < popup_x || x > popup_x + kPopupWidth || y < popup_y || y > popup_y + static_cast<float>(height())) {
        setSelected(-1);
    }
}

void ZKPopListBox::drag(const gcn::MouseEvent& event)
{
    const float x = static_cast<float>(event.getX());
    const float y = static_cast<float>(event.getY());
    const int row_height = static_cast<int>(getRowHeight());
    const bool inside =
        x >= popup_x && x <= popup_x + kPopupWidth && y >= popup_y && y <= popup_y + static_cast<float>(height());
    if (inside || !is_open) {
        // Guichan keeps reporting the widget where a drag began as its source, so a drag started
        // on the player list has to pick popup rows as well.
        if (((is_open && event.getSource() == this) || event.getSource() == player_list) && row_height > 0)
            setSelected(static_cast<int>((y - popup_y) / static_cast<float>(row_height)));
    } else if (is_open) {
        setSelected(-1);
    }
}

void ZKPopListBox::runItem()
{
    if (player_list == nullptr || player_list->getListModel() == nullptr) return;
    const std::string shown = player_list->getListModel()->getElementAt(player_list->getSelected());
    const int row = getSelected();
    // Row -1 means that the pointer left the popup, so letting go there runs nothing.
    if (row < 0 || row >= kPopupItems) return;
    // The name as the line carries it: the row's own text in the wire code page.
    const int i = player_list->getSelected();
    const ClientState* c = get_client_state();
    std::string name;
    // Bout entry first, spectator name second; the shown text is the fallback when neither record
    // is there.
    if (i >= 0 && i < c->num_bouts && get_bout_entry(i) != nullptr) name = get_bout_entry(i)->name;
    else if (i >= c->num_bouts && i - c->num_bouts < kSpectatorNames && get_spectator_list(0) != nullptr)
        name = get_spectator_list(0)->names[i - c->num_bouts];
    else name = shown;
    run_popup_item(row, name.substr(0, kNameLimit).c_str());
}

void ZKPopListBox::released(const gcn::MouseEvent& event, bool control, bool dragged)
{
    const float x = static_cast<float>(event.getX());
    const float y = static_cast<float>(event.getY());
    const float r = static_cast<float>(height());
    if (is_open) {
        // Here the position is measured from the popup's own corner, as the popup is the source;
        // the test further down compares with popup_x and popup_y instead.
        if (event.getSource() == this && x > 0 && x <= kPopupWidth && y > 0 && y < r) {
            runItem();
            close();
            if (player_list != nullptr) player_list->requestFocus();
        } else {
            close();
        }
    }
    // Whatever was open is closed by now. A right click on the list goes on from here and opens
    // the popup again, so it stays up for a separate click on a row.
    is_open = false;
    if (player_list == nullptr || player_list->getSelected() < 0) return;
    if (event.getButton() != gcn::MouseEvent::RIGHT && !control) return;
    if (!is_open && event.getSource() == player_list) {
        if (!suppress_reopen) {
            // Undoes the offsets that pressed() added, so the popup returns to the same place:
            // popup_y 310 becomes 300 in the panel.
            open(static_cast<int>(popup_x) - (panel != nullptr ? panel->getX() : 0), static_cast<int>(popup_y - 10));
        } else {
            suppress_reopen = false;
        }
    }
    if (popup_x < x && x < popup_x + kPopupWidth && popup_y < y && y < popup_y + r) {
        // Press, drag and release in one movement runs the row under the pointer. Without a drag
        // the popup stays open, or a plain right click would run a row at once.
        if (is_open && dragged) {
            runItem();
            close();
        }
    } else if (x < 200 && is_open &&
               (x < anchor_x || x > anchor_x + kPopupWidth || y < anchor_y || y > anchor_y + r)) {
        close();
        // Keeps the next release on the list from opening the popup again; a new press clears the
        // flag.
        suppress_reopen = true;
    }
}

// --- the Hud ---

Hud::Hud(gcn::Container* parent) : FramedWindow(parent, &panel)
{
    const int width = window_width(), height = window_height();
    panel.setDimension(gcn::Rectangle(0, 0, width, height));
    panel.setBaseColor(gcn::Color(255, 255, 255, 0));
    panel.setOpaque(false);
    font.setColour(255, 0, 0, 255);
    player_list.font = &font;
    player_list.setFont(&font);
    player_list.setActionEventId("playerlist");
    player_list.setSize(kPlayerListWidth, 600);
    player_list.setSelectionColor(gcn::Color(255, 100, 0, 20));
    player_list.setFocusable(true);
    player_area.setContent(&player_list);
    // The same height is given to popup.list_height below, and pressed() limits the popup by it,
    // so the two have to change together. In a window 768 high both are 528.
    player_area.setSize(kPlayerListWidth, height - 240);
    player_area.setScrollPolicy(gcn::ScrollArea::SHOW_NEVER, gcn::ScrollArea::SHOW_NEVER);
    player_area.setFrameSize(0);
    player_area.setBackgroundColor(gcn::Color(255, 255, 255, 0));
    player_area.setForegroundColor(gcn::Color(0, 0, 0, 255));
    player_area.marker_colour = gcn::Color(0, 0, 0, 255);
    player_area.setBaseColor(gcn::Color(0, 0, 100, 191));
    player_area.setOpaque(true);
    popup.setActionEventId("popup");
    popup.setFocusable(true);
    popup_area.setContent(&popup);
    popup_area.setScrollPolicy(gcn::ScrollArea::SHOW_NEVER, gcn::ScrollArea::SHOW_NEVER);
    popup_area.setFrameSize(1);
    popup_area.setForegroundColor(gcn::Color(255, 255, 255, 191));
    popup_area.setBackgroundColor(gcn::Color(255, 255, 255, 0));
    popup_area.setBaseColor(gcn::Color(255, 100, 100, 191));
    popup_area.setOpaque(false);
    popup.list_x = width - kPlayerListWidth - 8;
    popup.list_height = height - 240;
    panel.add(&player_area, popup.list_x, 130);
    for (gcn::Widget* w : {static_cast<gcn::Widget*>(&player_list), static_cast<gcn::Widget*>(&popup)}) {
        w->addKeyListener(this);
        w->addMouseListener(this);
    }
    player_list.addActionListener(this);
    popup.addActionListener(this);
    // Events outside both lists arrive through the parent, which lets the popup react to movement
    // and releases elsewhere.
    parent_->addMouseListener(this);
}

void Hud::show()
{
    if (option_table[OPT_HUD].value == 0) return;
    if (isShown()) {
        // Back to the game again: the first player chosen, a popup left open closed.
        player_list.setSelected(0);
        popup.close();
        return;
    }
    FramedWindow::show();
}

// The order matters: the popup's height comes from its model, so the model is set before
// adjustSize(), the fixed width replaces the fitted one after it, and the scroll area copies the
// result. close() needs panel and area to be set to take out a popup left from last time.
FramedWindow::Place Hud::opening()
{
    player_list.setListModel(&player_model);
    player_list.setSelected(0);
    popup.setListModel(&popup_model);
    popup.player_list = &player_list;
    popup.panel = &panel;
    popup.area = &popup_area;
    popup.adjustSize();
    popup.setWidth(kPopupWidth);
    popup_area.setSize(popup.getWidth(), popup.getHeight());
    popup.close();
    return {static_cast<int>(static_cast<float>(window_width()) * 0.5f - static_cast<float>(panel.getWidth()) * 0.5f),
            10};
}

// The Hud's panel covers the whole window: it goes under every other window, so none of them is covered by it.
void Hud::opened()
{
    parent_->moveToBottom(&panel);
    take_focus(player_list);
}

void Hud::keyPressed(gcn::KeyEvent& event)
{
    // Control turns any mouse button into the right one for the popup. Keys are heard through the
    // two lists, so one of them must have the focus.
    if (event.getKey().getValue() == gcn::Key::LEFT_CONTROL) control_held = true;
}

void Hud::keyReleased(gcn::KeyEvent& event)
{
    if (event.getKey().getValue() == gcn::Key::LEFT_CONTROL) control_held = false;
}

void Hud::mousePressed(gcn::MouseEvent& event)
{
    if (!isShown() || (event.getButton() != gcn::MouseEvent::RIGHT && !control_held)) return;
    // Cleared at each accepted press, so a drag from an earlier gesture cannot make a plain click
    // run a row.
    dragged = false;
    popup.pressed(event);
}

void Hud::mouseMoved(gcn::MouseEvent& event)
{
    if (isShown() && popup.is_open) popup.hover(event);
}

void Hud::mouseDragged(gcn::MouseEvent& event)
{
    dragged = true;
    if (isShown()) popup.drag(event);
}

void Hud::mouseReleased(gcn::MouseEvent& event)
{
    // Every button is passed on, because any release closes an open popup; released() itself tests
    // for the right button or control before it opens one.
    if (isShown()) popup.released(event, control_held, dragged);
}
