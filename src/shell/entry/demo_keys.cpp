// ZK_DEMO_KEYS="frame:key,...": key taps pushed into the event queue at those frame callbacks, so a
// test can play the real program (keys: space, f8, ctrlf7, b, g, c, x, z, p, escape; "quit" closes the
// window).
// ZK_DEMO_CONSOLE="frame:line;...": lines sent at those frame callbacks as if typed into the chat input
// ("/set turnframes 10,20" runs in the console, any other text is a chat line).
// ZK_DEMO_INPUT="frame:click x y;frame:type text;...": a left click at window pixel (x, y), or the text typed
// key by key (letters, digits and blanks, with their characters), into whatever the GUI gives them to.
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/entry/slots.h"

namespace {

// Turns three environment variables into scripted input. read_demo_keys parses them once into
// three fixed arrays, each with a count and a next index. push_demo_keys then advances one shared
// frame counter per call and plays each entry whose frame has come, moving the index past it so
// that it plays only once. Clicks, typing and key taps go through the SDL event queue, while
// console lines are handed straight to send_typed_chat. Reading must come before the first push,
// since the push does nothing while all three counts are zero.
struct DemoKey {
    int frame;
    int key;  // -1: quit
    int modifiers;
};
constexpr int kMaxDemoKeys = 256;
DemoKey demo_keys[kMaxDemoKeys];
int demo_key_count = 0;
int demo_next = 0;
// Calls of push_demo_keys so far; it is raised before entries are compared, so the first call is
// frame 1 and an entry for frame 0 plays there too.
int demo_frame = 0;

struct DemoLine {
    int frame;
    char text[256];
};
constexpr int kMaxDemoLines = 32;
DemoLine demo_lines[kMaxDemoLines];
int demo_line_count = 0;
int demo_next_line = 0;

struct DemoInput {
    int frame;
    int x, y;       // a click's place; x < 0 for typed text
    char text[64];
};
constexpr int kMaxDemoInputs = 32;
DemoInput demo_inputs[kMaxDemoInputs];
int demo_input_count = 0;
int demo_next_input = 0;

// Several names may map to one SDL key with different modifiers; a negative key stands for closing
// the window instead of a tap.
struct DemoKeyName {
    const char* name;
    int key;
    int modifiers;
};
constexpr DemoKeyName demo_key_names[] = {
    {"space", SDLK_SPACE, 0}, {"f8", SDLK_F8, 0}, {"ctrlf7", SDLK_F7, KMOD_LCTRL}, {"b", SDLK_b, 0},
    {"g", SDLK_g, 0},         {"c", SDLK_c, 0},   {"x", SDLK_x, 0},            {"z", SDLK_z, 0},
    {"p", SDLK_p, 0},         {"escape", SDLK_ESCAPE, 0}, {"quit", -1, 0},
};

void read_demo_lines()
{
    const char* text = std::getenv("ZK_DEMO_CONSOLE");
    if (text == nullptr) return;
    while (*text != '\0' && demo_line_count < kMaxDemoLines) {
        DemoLine& line = demo_lines[demo_line_count];
        int used = 0;
        // Only a semicolon ends the text, so commas and blanks stay in it: "20:/set turnframes
        // 10,20" gives frame 20 and used 24. %n is not counted in the result, hence 2, and the
        // widths keep the number within an int and the text within its array.
        if (std::sscanf(text, "%9d:%255[^;]%n", &line.frame, line.text, &used) != 2) {
            std::fprintf(stderr, "read_demo_keys: cannot read \"%s\"\n", text);
            return;
        }
        // Counted only after a full parse, so a slot half filled by a failed entry is never
        // played.
        ++demo_line_count;
        text += used;
        if (*text == ';') ++text;
    }
}

void read_demo_inputs()
{
    const char* text = std::getenv("ZK_DEMO_INPUT");
    if (text == nullptr) return;
    while (*text != '\0' && demo_input_count < kMaxDemoInputs) {
        DemoInput& input = demo_inputs[demo_input_count];
        int used = 0;
        // "30:click 100 200" gives frame 30, x 100, y 200. A typed entry fails at the word "click"
        // and falls through to the second pattern, which reads the frame again.
        if (std::sscanf(text, "%9d:click %5d %5d%n", &input.frame, &input.x, &input.y, &used) == 3) {
            input.text[0] = '\0';
        } else if (std::sscanf(text, "%9d:type %63[^;]%n", &input.frame, input.text, &used) == 2) {
            input.x = input.y = -1;
        } else {
            std::fprintf(stderr, "read_demo_keys: cannot read \"%s\"\n", text);
            return;
        }
        ++demo_input_count;
        text += used;
        if (*text == ';') ++text;
    }
}

void push_click(int x, int y)
{
    // The pointer is moved to the place first, then the button goes down and up there, the order a
    // real click has.
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<Uint16>(x);
    event.motion.y = static_cast<Uint16>(y);
    SDL_PushEvent(&event);
    for (int down = 1; down >= 0; --down) {
        SDL_Event button{};
        button.type = down != 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        button.button.button = SDL_BUTTON_LEFT;
        button.button.state = down != 0 ? SDL_PRESSED : SDL_RELEASED;
        button.button.x = static_cast<Uint16>(x);
        button.button.y = static_cast<Uint16>(y);
        SDL_PushEvent(&button);
    }
}

void push_typed(const char* text)
{
    for (const char* c = text; *c != '\0'; ++c) {
        // SDL names letter keys by their lower-case character, so "A" is sent as key 97 with
        // unicode 65; the text keeps its capital through the unicode field alone.
        const char lower = *c >= 'A' && *c <= 'Z' ? static_cast<char>(*c - 'A' + 'a') : *c;
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = static_cast<SDLKey>(static_cast<unsigned char>(lower));
        event.key.keysym.unicode = static_cast<Uint16>(static_cast<unsigned char>(*c));
        SDL_PushEvent(&event);
        event.type = SDL_KEYUP;
        event.key.state = SDL_RELEASED;
        // SDL 1.2 supplies a character only with the press, so the release carries none.
        event.key.keysym.unicode = 0;
        SDL_PushEvent(&event);
    }
}

}  // namespace

void read_demo_keys()
{
    // Both other variables are read before the early return below, so they work without
    // ZK_DEMO_KEYS.
    read_demo_lines();
    read_demo_inputs();
    const char* text = std::getenv("ZK_DEMO_KEYS");
    if (text == nullptr) return;
    while (*text != '\0' && demo_key_count < kMaxDemoKeys) {
        int frame = 0;
        char name[16] = "";
        int used = 0;
        if (std::sscanf(text, "%9d:%15[a-z0-9]%n", &frame, name, &used) != 2) {
            std::fprintf(stderr, "read_demo_keys: cannot read \"%s\"\n", text);
            return;
        }
        text += used;
        bool known = false;
        for (const DemoKeyName& row : demo_key_names) {
            if (std::strcmp(row.name, name) != 0) continue;
            demo_keys[demo_key_count++] = DemoKey{frame, row.key, row.modifiers};
            known = true;
            break;
        }
        // An unknown name costs only its own entry and reading goes on, whereas an entry that does
        // not parse ends the reading; entries stored before it still play.
        if (!known) std::fprintf(stderr, "read_demo_keys: no key \"%s\"\n", name);
        if (*text == ',') ++text;
    }
}

void push_demo_keys()
{
    if (demo_key_count == 0 && demo_line_count == 0 && demo_input_count == 0) return;
    ++demo_frame;
    // Entries play in the order written, not sorted: with frames 50 then 10, the second waits
    // behind the first and both play at 50.
    while (demo_next_input < demo_input_count && demo_inputs[demo_next_input].frame <= demo_frame) {
        const DemoInput& input = demo_inputs[demo_next_input++];
        if (input.x >= 0) {
            push_click(input.x, input.y);
        } else {
            push_typed(input.text);
        }
    }
    while (demo_next_line < demo_line_count && demo_lines[demo_next_line].frame <= demo_frame)
        send_typed_chat(demo_lines[demo_next_line++].text);
    while (demo_next < demo_key_count && demo_keys[demo_next].frame <= demo_frame) {
        const DemoKey& tap = demo_keys[demo_next++];
        const int key = tap.key;
        SDL_Event event{};
        if (key < 0) {
            event.type = SDL_QUIT;
            SDL_PushEvent(&event);
            // A quit has no press or release, so the key events below are skipped.
            continue;
        }
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = static_cast<SDLKey>(key);
        event.key.keysym.mod = static_cast<SDLMod>(tap.modifiers);
        SDL_PushEvent(&event);
        event.type = SDL_KEYUP;
        SDL_PushEvent(&event);
    }
}
