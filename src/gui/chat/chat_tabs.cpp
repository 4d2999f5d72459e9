/*
 * Hands out, binds and closes the tabs of the chat log and reports additions, removals and unread
 * marks to the window through a table of callbacks. The log holds the state and the buttons only
 * follow it, so they can be rebuilt from the log alone. A private conversation starts in
 * chat_open_private_tab, which reuses a bound tab or takes a free one and then binds it, and ends
 * in chat_close_tab, which releases client and kind.
 */
#include "gui/chat/chat_tabs.h"

#include <cstring>

#include "gui/chat/chat_dirty.h"
#include "gui/chat/chat_log.h"
#include "shell/base/text_helpers.h"

namespace {

// Only the pointer is kept, so the record has to live for as long as it is registered.
const ChatTabButtons* buttons = nullptr;

bool valid_tab(int tab)
{
    return tab >= 0 && tab < CHAT_TABS;
}

bool tab_free(const ChatTab& t)
{
    // Both must be clear: a tab bound to a client counts as in use even while its kind is still
    // free.
    return t.kind == CHAT_TAB_FREE && t.client == -1;
}

// A tab handed out again starts empty, at the default rows, at the bottom.
void reopen_tab(int tab, const char* name)
{
    ChatLog& log = chat_log();
    ChatTab& t = log.tabs[tab];
    std::memset(log.lines[tab], 0, sizeof log.lines[tab]);
    t.head = -1;
    t.first = 0;
    t.count = 0;
    t.rows = CHAT_DEFAULT_ROWS;
    t.unread = 0;
    // The client needs no reset, since tab_free has just required -1; chat_open_private_tab binds
    // the new one afterwards.
    t.kind = CHAT_TAB_USER;
    n_strncpyz(t.name, name != nullptr ? name : "", sizeof t.name);
    t.view.setCount(0, t.rows);
    t.view.setGeometry(CHAT_LEFT, log.screen.window_height - CHAT_BOTTOM_MARGIN, CHAT_ROW_HEIGHT);
    if (tab == log.current) log.selected_url_line = -1;
}

}  // namespace

void chat_set_tab_buttons(const ChatTabButtons* b) { buttons = b; }

void chat_select_tab(int tab)
{
    if (!valid_tab(tab)) return;
    ChatLog& log = chat_log();
    // The selection is a ring index within the current tab and means nothing in another. Selecting
    // the same tab again keeps it.
    if (tab != log.current) log.selected_url_line = -1;
    log.current = tab;
    if (log.tabs[tab].unread) {
        log.tabs[tab].unread = 0;
        if (buttons && buttons->mark_unread) buttons->mark_unread(tab, 0);
    }
    chat_mark_dirty();
}

int chat_current_tab() { return chat_log().current; }

int chat_get_tab_kind(int tab)
{
    return valid_tab(tab) ? chat_log().tabs[tab].kind : -1;
}

void chat_set_tab_kind(int tab, int kind)
{
    if (valid_tab(tab)) chat_log().tabs[tab].kind = kind;
}

void chat_set_tab_client(int tab, int client)
{
    // The main tab stays the main tab whatever client a peer names.
    if (tab > 0 && tab < CHAT_TABS) chat_log().tabs[tab].client = client;
}

// Changes the stored name only. A button already shown takes its caption from
// chat_set_gui_tab_title, while chat_restore_tab_buttons uses the name stored here.
void chat_set_tab_name(int tab, const char* name)
{
    if (valid_tab(tab)) n_strncpyz(chat_log().tabs[tab].name, name != nullptr ? name : "", CHAT_NAME_SIZE);
}

void chat_get_tab_name(int tab, char* out, std::size_t size)
{
    if (out == nullptr || size == 0) return;
    n_strncpyz(out, valid_tab(tab) ? chat_log().tabs[tab].name : "", size);
}

int chat_find_tab(int client)
{
    // Unbound tabs hold -1 themselves, so the search would return the first of them as a match.
    if (client == -1) return -1;
    for (int i = 1; i < CHAT_TABS; ++i)
        if (chat_log().tabs[i].client == client) return i;
    return -1;
}

int chat_open_private_tab(int client, const char* name)
{
    const int bound = chat_find_tab(client);
    if (bound != -1) return bound;
    const int tab = chat_add_gui_tab(name);
    if (tab == -1) return -1;
    chat_set_tab_client(tab, client);
    return tab;
}

int chat_add_gui_tab(const char* name)
{
    ChatLog& log = chat_log();
    for (int i = 1; i < CHAT_TABS; ++i) {
        if (!tab_free(log.tabs[i])) continue;
        reopen_tab(i, name);
        if (buttons && buttons->add) buttons->add(i, log.tabs[i].name);
        chat_mark_dirty();
        return i;
    }
    return -1;
}

void chat_set_gui_tab_title(int tab, const char* name)
{
    if (valid_tab(tab) && buttons && buttons->set_title) buttons->set_title(tab, name != nullptr ? name : "");
}

int chat_close_tab(int tab)
{
    if (tab <= 0 || tab >= CHAT_TABS) return 1;
    ChatLog& log = chat_log();
    ChatTab& t = log.tabs[tab];
    // Lines and name stay in the log after closing; reopen_tab replaces them when the tab is
    // handed out again.
    t.client = -1;
    t.kind = CHAT_TAB_FREE;
    t.unread = 0;
    if (buttons && buttons->remove) buttons->remove(tab);
    // A closed tab must not stay the one echo_message writes into.
    if (log.current == tab) chat_select_tab(0);
    chat_mark_dirty();
    return 0;
}

void chat_mark_tab_unread(int tab)
{
    if (!valid_tab(tab)) return;
    chat_log().tabs[tab].unread = 1;
    if (buttons && buttons->mark_unread) buttons->mark_unread(tab, 1);
}

void set_chat_input_text(const char* text)
{
    if (buttons && buttons->set_input_text) buttons->set_input_text(text != nullptr ? text : "");
}

void chat_restore_tab_buttons()
{
    if (!buttons) return;
    const ChatLog& log = chat_log();
    for (int i = 1; i < CHAT_TABS; ++i) {
        const ChatTab& t = log.tabs[i];
        if (t.kind == CHAT_TAB_FREE) continue;
        if (buttons->add) buttons->add(i, t.name);
        if (t.unread && buttons->mark_unread) buttons->mark_unread(i, 1);
    }
}

void chat_reset_layout()
{
    chat_mark_dirty();
    // Affects lines printed from now on; those already in the rings keep the cuts made for the
    // earlier width.
    reset_chat_wrap_width();
    chat_set_lines_shown(CHAT_DEFAULT_ROWS);
    chat_restore_tab_buttons();
}
