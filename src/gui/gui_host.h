#pragma once
// What the interface asks of the layers above it. Each slot starts with a harmless default (the
// scripts see nothing, hooks answer 0), so the chat works before the script host exists; the program
// fills the slots at start and tests put fakes in.
struct GuiHost {
    // --- scripts ---
    // The console hook sees every chat line that is not raw, in the wire code page (at most 299
    // bytes) with the type's low 8 bits; a non-zero answer swallows the line.
    int (*console_hook)(const char* text, int type);
    // /loadscript: the leave_game hook, then the script (a file name below "data/script/" and an
    // optional argument word); restricted for a line the game server sent. 0 when it ran.
    int (*load_script)(const char* command, int restricted);
    // /removehooks: the scripts' remove_hooks function with this name (wire code page).
    void (*remove_hooks)(const char* name);
};

GuiHost* gui_host();
// Every slot back to its default.
void reset_gui_host();
