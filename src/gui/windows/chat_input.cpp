/*
 * Builds the chat bar and turns its clicks and keys into calls on the chat and the command
 * history. The buttons for every possible tab are made once in the constructor, and a tab counts
 * as in use while its button is visible. Opening and removing tabs therefore flips visibility and
 * lets layoutTabs() close the gaps, while indexes stay fixed. Each button carries its index in its
 * action id, which action() reads back.
 */
#include "gui/windows/chat_input.h"

#include <guichan/actionevent.hpp>
#include <guichan/key.hpp>
#include <guichan/keyevent.hpp>

#include <cstdio>
#include <cstring>

#include "gui/chat/chat_tabs.h"
#include "gui/chat/chat_text.h"
#include "gui/console/chat_send.h"
#include "gui/console/command_history.h"
#include "gui/widgets/gui_colours.h"
#include "gui/windows/window_frame.h"

namespace {

constexpr int kBarHeight = 56;
constexpr int kTabRowY = 26;
constexpr int kTabWidth = 100;
constexpr int kCloserWidth = 20;
const gcn::Color kTabColour(255, 255, 255, 50);
const gcn::Color kCurrentTabColour(150, 150, 150, 150);

// "tab%i" / "close%i" with i in 0..7: i, else -1.
int indexed_id(const std::string& id, const char* prefix)
{
    // Exactly one digit may follow the prefix: "tab3" gives 3, while "tab8", "tab12" and the
    // field's "chatinput" give -1.
    const std::size_t length = std::strlen(prefix);
    if (id.size() != length + 1 || id.compare(0, length, prefix) != 0) return -1;
    const char digit = id[length];
    return digit >= '0' && digit < '0' + kChatTabButtons ? digit - '0' : -1;
}

bool valid_tab(int n) { return n >= 0 && n < kChatTabButtons; }

}  // namespace

std::string chat_tab_caption(const char* title)
{
    char copy[256];
    // This cut at 255 bytes can split a character, so the repair has to come after it.
    std::snprintf(copy, sizeof copy, "%s", title != nullptr ? title : "");
    const std::string text = utf8_repaired(copy);
    // The first 32 code points: a cut inside a character would leave the caption invalid.
    std::size_t end = 0;
    for (int points = 0; end < text.size() && points < kTabCaptionLimit; ++points) {
        // One step takes a lead byte and its 10xxxxxx followers: for C3 A9, end goes from 0 to 2
        // and one point is counted.
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return text.substr(0, end) + "    ";
}

ChatInput::ChatInput(gcn::Container* top) : parent(top)
{
    bar.setDimension(gcn::Rectangle(0, 0, window_width() - 200, kBarHeight));
    bar.setBaseColor(gcn::Color(0, 0, 200, 0));
    unread_font.setColour(255, 0, 0, 255);
    field.setActionEventId("chatinput");
    field.addActionListener(this);
    field.addKeyListener(this);
    field.setFont(&normal_font);
    field.adjustSize();
    field.setBaseColor(gui_dark);
    field.setBackgroundColor(gui_light);
    field.setWidth(500);
    for (int i = 0; i < kChatTabButtons; ++i) {
        char id[16];
        gcn::Button& tab = tabs[i];
        tab.setCaption("main");
        std::snprintf(id, sizeof id, "tab%i", i);
        tab.setActionEventId(id);
        tab.addActionListener(this);
        tab.setAlignment(gcn::Graphics::LEFT);
        tab.setFont(&normal_font);
        tab.adjustSize();
        // Replaces the width just fitted to the caption; setTabTitle() fits it again later.
        tab.setWidth(kTabWidth);
        tab.setFocusable(false);
        tab.setBaseColor(kTabColour);
        bar.add(&tab, 2, kTabRowY);
        tab.setVisible(false);
    }
    // The closers are added after the tabs, so they lie above them and get the click where the two
    // overlap.
    for (int i = 0; i < kChatTabButtons; ++i) {
        char id[16];
        ZKButton& closer = closers[i];
        std::snprintf(id, sizeof id, "~%i^%02i*", 3, 8);
        closer.setCaption(id);
        std::snprintf(id, sizeof id, "~%i^%02i*", 3, 7);
        closer.setHoverCaption(id);
        std::snprintf(id, sizeof id, "close%i", i);
        closer.setActionEventId(id);
        closer.addActionListener(this);
        closer.setFocusable(false);
        closer.setFont(&normal_font);
        closer.setButtonFont(&normal_font);
        closer.setWidth(kCloserWidth);
        bar.add(&closer);
        closer.setVisible(false);
    }
    // Tab 0 is in use from the start and removeTab() refuses it, so addTab() hands out 1 and up.
    tabs[0].setVisible(true);
    tabs[0].setCaption("game");
    tabs[0].setBaseColor(kCurrentTabColour);
    layoutTabs();
    bar.add(&field, 0, 0);
}

void ChatInput::show()
{
    if (shown) return;
    // The bar joins its parent before the field takes the focus, because a widget outside the GUI
    // has no focus handler. In a window 600 high the bar sits at y 520.
    parent->add(&bar, 5, window_height() - kBarHeight - 24);
    shown = true;
    field.setVisible(true);
    take_focus(field);
}

void ChatInput::hide()
{
    if (!shown) return;
    parent->remove(&bar);
    shown = false;
}

void ChatInput::showField()
{
    if (!shown) return;
    field.setVisible(true);
    take_focus(field);
    field.setCaretPosition(1);
}

void ChatInput::hideField()
{
    if (shown) field.setVisible(false);
}

void ChatInput::setInputText(const std::string& text)
{
    field.setVisible(true);
    if (shown) take_focus(field);
    field.setText(text);
    field.setCaretPosition(static_cast<unsigned>(field.getText().size()));
}

void ChatInput::send()
{
    // Copied: the console may print into the chat and change this window's tabs while it runs.
    const std::string text = field.getText();
    send_typed_line(text.c_str());
    field.setText("");
    field.setVisible(false);
    // The next Up starts again from entry 0.
    history_index = 0;
}

int ChatInput::addTab(const std::string& caption)
{
    for (int i = 0; i < kChatTabButtons; ++i) {
        if (tabs[i].isVisible()) continue;
        tabs[i].setVisible(true);
        if (i > 0) closers[i].setVisible(true);
        // Unlike setTabTitle(), this neither cuts the caption nor refits the button's width.
        tabs[i].setCaption(utf8_repaired(caption));
        layoutTabs();
        return i;
    }
    return -1;
}

void ChatInput::openTab(int n, const std::string& caption)
{
    if (n <= 0 || n >= kChatTabButtons) return;
    tabs[n].setVisible(true);
    closers[n].setVisible(true);
    tabs[n].setFont(&normal_font);
    setTabTitle(n, caption.c_str());
}

void ChatInput::removeTab(int n)
{
    if (n <= 0 || n >= kChatTabButtons) return;  // the main tab always stays
    tabs[n].setVisible(false);
    closers[n].setVisible(false);
    layoutTabs();
}

void ChatInput::setTabTitle(int n, const char* title)
{
    if (!valid_tab(n)) return;
    tabs[n].setCaption(chat_tab_caption(title));
    tabs[n].adjustSize();
    layoutTabs();
}

void ChatInput::markTabUnread(int n, bool unread)
{
    if (valid_tab(n)) tabs[n].setFont(unread ? &unread_font : &normal_font);
}

void ChatInput::layoutTabs()
{
    // With tabs 0 and 2 visible, 100 and 80 wide, tab 0 goes to x 2 and tab 2 to 104; its 20 wide
    // closer goes to 164, over the blanks that end the caption.
    int x = 2;
    for (int i = 0; i < kChatTabButtons; ++i) {
        if (!tabs[i].isVisible()) continue;
        tabs[i].setPosition(x, kTabRowY);
        if (i > 0) closers[i].setPosition(x + tabs[i].getWidth() - closers[i].getWidth(), kTabRowY);
        x += tabs[i].getWidth() + 2;
    }
}

void ChatInput::action(const gcn::ActionEvent& event)
{
    const std::string id = event.getId();
    const int tab = indexed_id(id, "tab");
    if (tab >= 0) {
        chat_select_tab(tab);
        // Every tab loses the mark before the chosen one gets it, so one tab at a time looks
        // current. Choosing a tab also clears its unread font.
        for (gcn::Button& t : tabs) t.setBaseColor(kTabColour);
        tabs[tab].setBaseColor(kCurrentTabColour);
        tabs[tab].setFont(&normal_font);
        return;
    }
    const int closing = indexed_id(id, "close");
    // The test for 1 drops both tab 0 and the -1 of an id that is no closer's.
    if (closing >= 1) chat_close_tab(closing);
}

void ChatInput::historyToField()
{
    char line[256];
    history_get_newest(line, sizeof line, history_index);
    setInputText(line);
}

void ChatInput::keyPressed(gcn::KeyEvent& event)
{
    const int value = event.getKey().getValue();
    // Up shows the entry at history_index and steps afterwards, so the first Up after send() shows
    // entry 0. The index stays within 0..127, and at the upper limit Up shows the same entry
    // again.
    if (value == gcn::Key::UP) {
        historyToField();
        if (history_index < kHistoryIndexLimit) ++history_index;
    } else if (value == gcn::Key::DOWN) {
        if (history_index > 0) --history_index;
        historyToField();
    }
}
