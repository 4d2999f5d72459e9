#pragma once
// The game's screens and menu modes as numbered actions. Menu entries, keys, the windows' buttons, the
// start-up code and scripts all enter a screen the same way: runAction records the id in
// current_action and runs the row's enter operation, which opens or closes windows through the GUI
// manager's displays (numbered like the actions) and gives the keyboard to the menus or the game view.
// The renderer and the frame callback read the current row: show3d says whether the 3D scene is drawn
// (and a local match keeps running) behind the row's 2D screen.

struct ActionEntry {
    int id;
    void (*draw)();   // the 2D screen of the action, or null
    void (*enter)();  // run by runAction; null: runAction only records the id
    void (*leave)();  // what closing the action's window does (the windows call it themselves), or null
    int show3d;       // 1: the scene is drawn behind the screen and a local match runs on
};

constexpr int kActionCount = 33;  // ids 0..32, a row's index is its id
extern const ActionEntry action_table[kActionCount];

// The id entered last; 0 while playing.
extern int current_action;

// The row of an id, or null outside 0..32.
const ActionEntry* action_row(int id);
// 1 when the scene is drawn behind the action's screen (also for an id without a row).
int action_shows_world(int id);

// current_action = id, then the row's enter operation. An id without a row changes nothing.
void runAction(int id);
// Hides display n and the menus, shows the Hud, gives the keyboard to the game view, marks the chat
// for redrawing; current_action 0.
void back_to_game(int n);
// Shows the Hud and gives the keyboard to the game view; current_action 0.
void show_hud();
// current_action 0, the keyboard to the game view; 0.
int close_current_display();
// Escape: one step back from the current action.
void action_back();
// Enter while the chat input is open: sends the typed line; current_action 0. Enter in the lobby window joins
// its chosen room instead (GuiManager::confirm of display 1).
void submit_chat_input();
// Register's cancel, and Escape on it: back to Login.
void action_register_back();
// The Setup window's close: back to the game, then a window size or video setting changed in Setup is
// applied at the end of the frame (never inside the widget's action).
void action_close_setup();
// The lobby's close.
void action_close_multiplayer();

// Non-zero while a text field of a window takes the keys, so the game's key handling leaves them.
void set_text_field_focus(int flag);
int get_text_field_focus();
