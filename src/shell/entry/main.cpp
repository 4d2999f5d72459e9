// Program entry (the SDL start-up convention: prepare the data paths, run the game, release them).
#include "shell/base/program_folder.h"
#include "shell/base/terminal_text.h"

int game_main(int argc, char** argv);

int main(int argc, char** argv)
{
    // Names, lines and texts from files, replays, mods and servers are printed: no control character
    // of theirs reaches the terminal.
    install_terminal_filter();
    init_data_paths();
    const int result = game_main(argc, argv);
    free_data_paths();
    return result;
}
