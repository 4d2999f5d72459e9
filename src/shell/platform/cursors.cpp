/*
 * Turns two text pictures into SDL cursors and switches between them. Each picture is packed into
 * the data and mask bits that SDL takes, and its last line gives the hot spot. create_cursors has
 * to run before a switch has anything to show, and free_cursors drops both. The kind last set is
 * remembered, so a repeated request does not set the cursor again while the window keeps the mouse
 * focus.
 */
#include "shell/platform/cursors.h"

#include <SDL/SDL.h>
#include <cstdio>
#include <cstring>

// Cursor 0: an arrow with a black outline and a white inside; cursor 1 the same shape inverted.
const char* const cursor_pictures[2][kCursorRows] = {
    {
    "X                               ",
    "XX                              ",
    "XXX                             ",
    "XXXX                            ",
    "XX.XX                           ",
    "XX..XX                          ",
    "XX...XX                         ",
    "XX....XX                        ",
    "XX.....XX                       ",
    "XX......XX                      ",
    "XX.......XX                     ",
    "XX........XX                    ",
    "XX........XXX                   ",
    "XX......XXX                     ",
    "XX....XXX                       ",
    "XX..XXX                         ",
    "XXXXX                           ",
    "XXX                             ",
    "X                               ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "0,0",
    },
    {
    ".                               ",
    "..                              ",
    ".X.                             ",
    ".XX.                            ",
    ".XXX.                           ",
    ".XXXX.                          ",
    ".XXXXX.                         ",
    ".XXXXXX.                        ",
    ".XXXXXXX.                       ",
    ".XXXXXXXX.                      ",
    ".XXXXXXXXX.                     ",
    ".XXXXXXXXXX.                    ",
    ".XXXXXXXXXXX.                   ",
    ".XXXXXXXXX.                     ",
    ".XXXXXXX.                       ",
    ".XXXXX.                         ",
    ".XXX.                           ",
    ".X.                             ",
    ".                               ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "0,0",
    },
};

// -1 stands for not known: the next request for kind 0 or 1 made with mouse focus then sets its
// cursor.
int cursor_kind = -1;

static SDL_Cursor* cursors[2] = {nullptr, nullptr};

// The two bit planes together code a pixel: both bits set is black, mask alone is white, neither
// is transparent. When 1 is returned the buffers may be partly filled, so the caller must not use
// them.
int cursor_bits(const char* const* picture, std::uint8_t* data, std::uint8_t* mask, int* hot_x, int* hot_y)
{
    const int bytes = kCursorSize * kCursorSize / 8;
    std::memset(data, 0, bytes);
    std::memset(mask, 0, bytes);
    for (int row = 0; row < kCursorSize; ++row) {
        // Checked before the column loop, which would otherwise read past the end of a short row.
        if (std::strlen(picture[row]) != kCursorSize) return 1;
        for (int col = 0; col < kCursorSize; ++col) {
            // Counting from 0, row 1 and column 10 give index 42: byte 5, and in it 0x80 >> 2 =
            // 0x20, since the leftmost pixel takes the top bit.
            const int index = row * kCursorSize + col;
            const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (index % 8));
            switch (picture[row][col]) {
            case 'X':
                data[index / 8] |= bit;
                mask[index / 8] |= bit;
                break;
            case '.':
                mask[index / 8] |= bit;
                break;
            default:
                break;
            }
        }
    }
    // Both numbers must be read: a line "5" would set hot_x and still return 1.
    return std::sscanf(picture[kCursorSize], "%d,%d", hot_x, hot_y) == 2 ? 0 : 1;
}

static SDL_Cursor* make_cursor(const char* const* picture)
{
    std::uint8_t data[kCursorSize * kCursorSize / 8], mask[kCursorSize * kCursorSize / 8];
    int hot_x = 0, hot_y = 0;
    // A bad picture gives null, just as a failed SDL_CreateCursor does, so create_cursors has a
    // single case to test.
    if (cursor_bits(picture, data, mask, &hot_x, &hot_y) != 0) return nullptr;
    return SDL_CreateCursor(data, mask, kCursorSize, kCursorSize, hot_x, hot_y);
}

void create_cursors()
{
    for (int i = 0; i < 2; ++i) cursors[i] = make_cursor(cursor_pictures[i]);
    if (cursors[0] != nullptr) {
        SDL_SetCursor(cursors[0]);
    } else {
        std::fputs("Failed to create custom cursor\n", stderr);
    }
    // Forgotten although cursor 0 may just have been set, so that the first set_cursor_kind with
    // focus applies its choice whatever it is.
    cursor_kind = -1;
}

void free_cursors()
{
    for (SDL_Cursor*& c : cursors) {
        if (c != nullptr) SDL_FreeCursor(c);
        // Nulled so that a second call frees nothing and set_cursor_kind skips the missing cursor.
        c = nullptr;
    }
}

void set_cursor_kind(int kind)
{
    const bool focus = (SDL_GetAppState() & SDL_APPMOUSEFOCUS) != 0;
    // A repeat with focus has nothing to do. A repeat without focus forgets the kind, so the same
    // request sets the cursor again once focus is back: 1 over 1 leaves -1, and the next 1 with
    // focus sets cursor 1.
    if (kind == cursor_kind) {
        if (focus) return;
        cursor_kind = -1;
    }
    if (!focus) return;
    cursor_kind = kind;
    // Any non-zero kind picks cursor 1, but cursor_kind keeps the number passed, so going from 1
    // to 2 sets the same cursor again.
    SDL_Cursor* chosen = cursors[kind != 0 ? 1 : 0];
    if (chosen != nullptr) SDL_SetCursor(chosen);
}
