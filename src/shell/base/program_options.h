#pragma once
#include <array>

// The program's switches: one fixed table of 66 named integer options. Every subsystem reads and
// writes its row in place (option_table[OPT_WIDTH].value); width and height also hold the real
// window size after every video-mode set.

struct ProgramOption {
    const char* name;  // compared exactly, case-sensitive
    int value;         // the built-in default until something sets it
    int takes_value;   // 1: "-name number" sets it; 0: each "-name" adds one
    int id;            // 1 to 65 in row order; the last row has -1
};

inline constexpr int kOptionCount = 66;

enum OptionRow {
    OPT_ALTIMETER = 0,
    OPT_SPEEDOMETER = 1,
    OPT_HUD = 2,
    OPT_GUI = 3,
    OPT_SCORE = 4,
    OPT_TIMER = 5,
    OPT_CHAT = 6,
    OPT_SPECTATOR = 7,
    OPT_DEBUG = 8,
    OPT_NAME = 9,
    OPT_EMOTE = 10,
    OPT_SHOUT = 11,
    OPT_BUTTON = 12,
    OPT_TEXT = 13,
    OPT_HINT = 14,
    OPT_FEEDBACK = 15,
    OPT_MESSAGE = 16,
    OPT_INFO = 17,
    OPT_CURSOR = 18,
    OPT_UKE = 19,
    OPT_ZELK = 20,
    OPT_BLOOD = 21,
    OPT_SOUND = 22,
    OPT_MOUSEBUTTONS = 23,
    OPT_BACKGROUNDCLICK = 24,
    OPT_RUMBLE = 25,
    OPT_SMARTCAM = 26,
    OPT_WIDTH = 27,
    OPT_HEIGHT = 28,
    OPT_ANTIALIASING = 29,
    OPT_BENCHMARK = 30,
    OPT_FULLSCREEN = 31,
    OPT_AUTOSAVE = 32,
    OPT_REMEMBERRULES = 33,
    OPT_JOINTSOUND = 34,
    OPT_AUTOUPDATE = 35,
    OPT_BRUISE = 36,
    OPT_MOTIONBLUR = 37,
    OPT_BLOODSTAINS = 38,
    OPT_EXHIBITION = 39,
    OPT_REFLECTION = 40,
    OPT_SMOOTHCAM = 41,
    OPT_FRAMERATE = 42,
    OPT_AVATAR = 43,
    OPT_FLUID = 44,
    OPT_SOFTSHADOW = 45,
    OPT_AMBIENTOCCLUSION = 46,
    OPT_BUMPMAPPING = 47,
    OPT_DEPTHOFFIELD = 48,
    OPT_ANAGLYPHIC = 49,
    OPT_SHADERS = 50,
    OPT_NORELOAD = 51,
    OPT_EQUIPMENT = 52,
    OPT_MONEY = 53,
    OPT_TURNALERT = 54,
    OPT_BEGINNER = 55,
    OPT_ANIMATEDHEAD = 56,
    OPT_FLOORTEXTURE = 57,
    OPT_FIXEDFRAMERATE = 58,
    OPT_PARTICLES = 59,
    OPT_TRAILS = 60,
    OPT_KEYFRAMES = 61,
    OPT_GHOSTCACHE = 62,
    OPT_PLAYERCACHE = 63,
    OPT_CHATCACHE = 64,
    OPT_RAYTRACING = 65,
};

extern std::array<ProgramOption, kOptionCount> option_table;

// Sets an option by its exact name: 0 done, 1 no such option, 2 refused (rows fluid to shaders,
// which only the Setup window changes). Setting chatcache also marks the chat panel for a redraw
// (base_host's chatcache_changed).
int set_option_by_name(const char* name, int value);
// The value of the row with this exact name: 0 and *value set, 1 when no row matches.
int get_option_by_name(const char* name, int* value);
// The row with this exact name, or null.
ProgramOption* find_option(const char* name);
// Puts every row back to its built-in default (tests, and nothing else).
void reset_options_to_defaults();
