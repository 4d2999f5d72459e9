/*
 * Prepares a clean program folder on disk, and polls SDL's video start until a display answers.
 */
#include "program_copy.h"

#include <SDL/SDL.h>

namespace fs = std::filesystem;

fs::path fresh_program_copy(const fs::path& copy)
{
    fs::remove_all(copy);
    fs::copy(ZK_GAME_DIR, copy, fs::copy_options::recursive);
    for (const char* folder : {"replay", "autosave", "screenshots"}) {
        fs::remove_all(copy / folder);
        fs::create_directories(copy / folder);
    }
    fs::remove(copy / "default.cfg");
    fs::remove(copy / "history.log");
    return copy;
}

bool display_ready()
{
    // Counts failed starts; the twentieth ends the loop without another delay and makes the answer
    // false.
    int tries = 0;
    while (SDL_Init(SDL_INIT_VIDEO) != 0 && ++tries < 20) SDL_Delay(200);
    SDL_Quit();
    return tries < 20;
}
