#pragma once
// The console's flame rows: the flame cache and a player's five flames from it (loadplayer, which gives a
// player its looks by name, is with the match rows).
#include "gui/console/console_commands.h"

void cmd_cacheflames(const char16_t* args, const ConsoleCall& call);
void cmd_loadflame(const char16_t* args, const ConsoleCall& call);

// The flame loader behind loadflame and the flame browser: "<player> <id> <id> <id> <id> <id>". 0 when the
// player's five slots took the flames, 1 otherwise (with the reason in the chat).
int cmd_load_flame(const char* text);
// After the flame cache was downloaded: the cache is read again and the last player and ids loadflame was
// given are applied once more. 0, or 1 when nothing was remembered or the cache does not load.
int reapply_loaded_flames();
// Flames in the cache as the loader last read it; 0 before.
int loaded_flame_count();
// The flames a player can choose from: the cache read as the loader reads it (once, until the file changes;
// nothing is downloaded), 0 when there is no cache.
int flames_to_choose_from();
