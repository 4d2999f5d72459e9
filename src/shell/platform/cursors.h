#pragma once
#include <cstdint>

// The two mouse cursors, made from 32 x 32 text pictures: 'X' black, '.' white, blank transparent,
// followed by the hot-spot line "x,y".

inline constexpr int kCursorSize = 32;
inline constexpr int kCursorRows = kCursorSize + 1;  // the picture rows, then the hot spot

extern const char* const cursor_pictures[2][kCursorRows];

// SDL cursor bits of a picture: 128 bytes each of data and mask, most significant bit first.
// 0, or 1 when a row is not 32 characters or the hot-spot line cannot be read.
int cursor_bits(const char* const* picture, std::uint8_t* data, std::uint8_t* mask, int* hot_x, int* hot_y);

// Makes both cursors and sets cursor 0 ("Failed to create custom cursor" when it was not made).
void create_cursors();
void free_cursors();
// Switches between cursor 0 and 1 while the window has the mouse focus.
void set_cursor_kind(int kind);
extern int cursor_kind;
