#pragma once
// What the interface asks of the layers above it. Each slot starts with a harmless default (the
// scripts see nothing, hooks answer 0), so the chat works before the script host exists; the program
// fills the slots at start and tests put fakes in.
struct GuiHost {
    // --- scripts ---
    // The console hook sees every chat line that is not raw, in the wire code page (at most 299
    // bytes) with the type's low 8 bits; a non-zero answer swallows the line.
    int (*console_hook)(const char* text, int type);
};

GuiHost* gui_host();
// Every slot back to its default.
void reset_gui_host();
