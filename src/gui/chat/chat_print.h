#pragma once
#include <cstdio>

struct ChatScreen;

// The one printer of every text the user is meant to read. A line is offered to the scripts'
// console hook first (unless raw), then wrapped to the chat width and stored line by line.
// Texts longer than 299 UTF-16 units are cut. Before the fonts are open the lines are kept and stored
// as soon as the chat can measure them (chat_set_screen).

// Into the current tab, UTF-8. The match's and the program's echo slot.
void echo_message(const char* text, int type);
void echo_message_to_tab(int tab, const char* text, int type);
void echo_message_raw(const char* text, int type, int raw);
void echo_utf8_to_tab(int tab, const char* text, int type, int raw);
void echo_message16(const char16_t* text, int type);
void echo_wrapped(int tab, const char16_t* text, int type, int raw);
// One line into a tab as it is: no console hook, no wrapping (the download thread's completion texts).
void echo_plain_line(int tab, const char16_t* text, int type);
// printf into the current tab (at most 1,023 bytes of UTF-8).
void echo_format(int type, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Lines printed while the chat could not measure text yet.
constexpr int CHAT_KEPT_LINES = 64;
int chat_kept_line_count();
void chat_store_kept_lines();
void chat_drop_kept_lines();

// Sets the fonts and window the chat measures and places its lines with (after the fonts open and after
// every video-mode change); the lines printed before it are stored then.
void chat_set_screen(const ChatScreen& screen);
// Empties every tab and drops the lines still kept.
void chat_clear_all();

// Every line the chat takes (after the console hook, before wrapping) is also written to the file as
// "chat: <text>", so a test of the whole program can read what the player was shown; null stops it.
void chat_copy_lines_to(std::FILE* file);
