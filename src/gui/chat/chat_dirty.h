#pragma once
// The chat panel's redraw flag: every change of a line, a tab or a view sets it; the chat drawer
// clears it after drawing.
void chat_mark_dirty();
int chat_is_dirty();
void chat_mark_clean();
