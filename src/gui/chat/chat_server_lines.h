#pragma once
// What the game server's lines show in the chat. Their texts come in the wire code page (Windows-1252) and
// are shown as they are, never read as a format.

// A server text into a chat tab (0: the main tab).
void echo_wire_to_tab(int tab, const char* text, int type);
// A received whisper: `to` is the line's integer, `from` and `name` the sender; `whisper_target` is the
// session's last whisper partner (emptied when it named the tab). The conversation goes to the tab bound to
// the partner, else to a private tab opened for it, else into the main tab as "*name text".
void show_received_whisper(int to, int from, const char* name, const char* text, char* whisper_target);
