#pragma once
// What the user types into the chat input: a '/' line runs in the console, anything else goes to the
// server as a chat line. Only a word the console does not know is sent on as a server command; a
// known command (above all login and pass) never leaves the program.

// The console as send_chat runs it: a UTF-8 line typed by the user, without its '/'; a ConsoleResult.
using ChatConsoleRun = int (*)(const char* line);

// The sending side of the game-server session.
struct ChatLink {
    // Writes a line to the tab's link (its chat-room link on a room tab, else the main server link);
    // -1 when the link broke.
    int (*send_to_link)(int tab, const char* line);
    void (*drop_server_link)();
};

// text: the chat input's UTF-8 text. Lines go out in the wire code page, control characters blanked.
void send_chat(int tab, const char* text, ChatConsoleRun run_console, const ChatLink& link);

// A line the user typed into the chat input (the chat bar, a test's typed lines): for the current tab,
// '/' lines in the console as the user's own, anything else to the game-server link the match's host
// offers (nowhere without one); then kept in the command history.
void send_typed_line(const char* text);
