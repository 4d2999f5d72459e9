#pragma once
// Tab operations of the chat log. The chat decides which tab a new conversation gets; the chat input
// window only shows a button per open tab, at the tab's own index. Without a window (before the GUI
// exists, or in tests) the tabs work the same and simply have no buttons.
#include <cstddef>

// The chat input window's tab buttons; the GUI manager registers them while it exists.
struct ChatTabButtons {
    void (*add)(int tab, const char* caption);  // shows the button of that tab
    void (*set_title)(int tab, const char* caption);
    void (*remove)(int tab);
    void (*mark_unread)(int tab, int unread);   // caption in the unread font, or back to normal
    void (*set_input_text)(const char* text);   // the chat input field
};
// A null record (or null slots) means no window.
void chat_set_tab_buttons(const ChatTabButtons* buttons);

// Makes the tab current (an invalid tab is ignored); its unread mark goes.
void chat_select_tab(int tab);
int chat_current_tab();
int chat_get_tab_kind(int tab);  // -1 for an invalid tab
void chat_set_tab_kind(int tab, int kind);
// Binds a tab to a client id; tab 0 is never bound.
void chat_set_tab_client(int tab, int client);
void chat_set_tab_name(int tab, const char* name);
void chat_get_tab_name(int tab, char* out, std::size_t size);
// The first tab bound to the client, else -1 (-1 itself matches nothing).
int chat_find_tab(int client);
// The tab bound to the client, else a fresh one with that name and client; -1 when none is free.
int chat_open_private_tab(int client, const char* name);
// A free tab 1..7, emptied, with a button of that caption; -1 when all are in use. The tab counts as a
// user tab until the caller gives it another kind.
int chat_add_gui_tab(const char* name);
void chat_set_gui_tab_title(int tab, const char* name);
// Tabs 1..7: unbound and free, button removed; the main tab is selected when it was current.
// 1 for tab 0 or an invalid tab, which stay as they are.
int chat_close_tab(int tab);
void chat_mark_tab_unread(int tab);
void set_chat_input_text(const char* text);
// Buttons for every open tab 1..7 at their own index, with their captions and unread marks.
void chat_restore_tab_buttons();
void chat_reset_layout();
