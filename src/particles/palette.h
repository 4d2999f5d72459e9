#pragma once
// The fixed table of named colours. Fighters, customisation, chat and interface text carry colour ids
// 0..124 into it; only the world look rewrites rows 77..94 (the interface and chat colours).

struct NamedColour {
    int id;            // equal to the row's index
    const char* name;  // lower case; null in the end row
    float r, g, b;     // a channel may exceed 1.0 (such colours glow when lit)
};

constexpr int NAMED_COLOUR_COUNT = 125;

// Ids that other code names directly.
enum ColourId : int {
    COLOUR_NONE = 0,
    COLOUR_WHITE = 1,
    COLOUR_RED = 2,
    COLOUR_BLUE = 4,
    COLOUR_BLACK = 7,
    COLOUR_GREY = 8,
    COLOUR_YELLOW = 9,
    COLOUR_GREEN = 10,
    COLOUR_BLOOD = 20,
    COLOUR_GOLD = 33,
    COLOUR_TEXT = 77,  // first of the interface colours the world look writes
    COLOUR_TEXT_BG = 78,
    COLOUR_TEXT_SEL = 79,
    COLOUR_TEXT_DISABLED = 80,
    COLOUR_MENU_TEXT = 81,
    COLOUR_MENU_TEXT_BG = 82,
    COLOUR_MENU_TEXT_SEL = 83,
    COLOUR_MENU_TEXT_DISABLED = 84,
    COLOUR_MSG_NOTYPE = 85,
    COLOUR_MSG_WHISPER = 86,
    COLOUR_MSG_SERVER = 87,
    COLOUR_MSG_URLSERVER = 88,
    COLOUR_MSG_INGAME = 89,
    COLOUR_MSG_GAMURL = 90,
    COLOUR_MSG_USER = 91,
    COLOUR_MSG_PLAYER = 92,
    COLOUR_MSG_URL = 93,
    COLOUR_MSG_URLSEL = 94,  // last of the interface colours
};

// 125 rows and the end row (id 125, no name). Rows 77..94 are rewritten by the world look.
extern NamedColour named_colours[NAMED_COLOUR_COUNT + 1];

// An id outside 0..124 reads as white and writes nothing; colour_rgb_ptr returns null for it.
bool colour_id_valid(int id);
void colour_rgb(int id, float out[3]);
void colour_rgb_or(int id, int fallback_id, float out[3]);  // fallback when id is 0
float* colour_rgb_ptr(int id);                               // r, g, b read in place
void colour_rgb_clamped(int id, float out[3]);               // each channel at most 1.0
void colour_name(int id, char* out, int out_size);           // empty text for an invalid id
int colour_id_by_name(const char* name);                     // -1 when no row has the name

// c = (1 - t) c + t rgb(id); id 0 blends towards pure red.
void blend_towards_colour(int id, float c[3], float t);
// out = t a + (1 - t) b; a itself when t > 1.
void colour_lerp(const float a[3], const float b[3], float t, float out[3]);
