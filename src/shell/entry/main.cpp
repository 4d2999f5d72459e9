// Program entry (the SDL start-up convention: prepare the data paths, run the game, release them).
#include "shell/base/program_folder.h"

int game_main(int argc, char** argv);

int main(int argc, char** argv)
{
    init_data_paths();
    const int result = game_main(argc, argv);
    free_data_paths();
    return result;
}
