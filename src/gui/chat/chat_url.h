#pragma once
// Web addresses in chat lines: which lines the chat marks, which one is under the pointer, and opening
// it in the user's browser through the desktop opener (an argument vector, http and https only).
struct ChatLine;

#include "gui/chat/url_find.h"


// Hover test on the current tab's view: 1 and the line selected when the pointer's x lies over the text
// of a line with an address, else 0 and nothing selected.
int chat_pick_url_line();
// The selected line of the current tab, or null.
ChatLine* chat_get_selected_url_line();
// The address of the selected line, "http://" put in front of a "www." address, cut at 255 units, in
// the wire code page (out holds size bytes). 0, or 1 when no line is selected.
int chat_selected_url(char* out, unsigned long size);
// Opens the selected address: 0 when the opener started, 1 when none is selected or it was refused.
int open_chat_url();
