// Lines for the player and the match's clock. The chat panel is not part of the program yet, so chat
// and echo lines go to the standard output.
#include <SDL/SDL.h>

#include <cstdio>

#include "match/game_links.h"
#include "match/match_host.h"
#include "shell/entry/entry_links.h"
#include "shell/platform/screenshot_take.h"
#include "shell/platform/shell_hooks.h"

namespace {

void print_line(const char* text, int)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

void print_echo(int type, const char* text)
{
    print_line(text, type);
}

int clock_ms()
{
    return static_cast<int>(SDL_GetTicks());
}

void screenshot()
{
    take_screenshot();
}

}  // namespace

void fill_message_hosts(MatchHost* host)
{
    host->echo_message = print_line;
    host->clock_ms = clock_ms;
    screenshot_set_echo(print_echo);
    if (shell_hooks.echo_message == nullptr) shell_hooks.echo_message = print_line;
}

void fill_message_links(GameLinks& l)
{
    l.take_screenshot = screenshot;
}
