/*
 * Holds the one centre message until the first check after its end time empties it. The caller
 * supplies the clock, so set_centerprint and centre_message_showing must be given the same
 * millisecond time base. An empty first line counts as no message, even when the other lines hold
 * text.
 */
#include "gui/overlay/centre_message.h"

#include "gui/chat/chat_log.h"
#include "match/world/players.h"
#include "match/turn/turn_commit.h"
#include "shell/base/text_helpers.h"

namespace {
CentreMessage message = {};
}

CentreMessage* get_centre_message() { return &message; }

void set_centerprint(int font, int colour, int seconds, const char* line1, const char* line2, const char* line3,
                     int pause, int shadow, int now)
{
    const char* lines[3] = {line1, line2, line3};
    for (int i = 0; i < 3; ++i) n_strncpyz(message.lines[i], lines[i] != nullptr ? lines[i] : "", CENTRE_LINE_SIZE);
    message.font = font;
    message.colour = colour;
    message.shadow = shadow;
    message.duration = seconds * 1000;
    // With now at 5000 and 3 seconds the end is 8000: still shown at 8000, gone at 8001.
    message.end_time = now + message.duration;
    if (pause) {
        WorldState* world = get_world();
        // Only a running game is toggled, since toggling a paused one would resume it.
        if (world != nullptr && !world->game_paused) toggle_pause(0);
    }
}

void clear_centerprint()
{
    for (char* line : message.lines) line[0] = '\0';
}

int centre_message_showing(int now)
{
    if (message.lines[0][0] == '\0') return 0;
    if (now > message.end_time) {
        clear_centerprint();
        return 0;
    }
    return 1;
}

void init_chat_and_centerprint()
{
    chat_init_tabs();
    clear_centerprint();
}
