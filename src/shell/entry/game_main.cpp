#include "shell/command_line.h"

int game_main(int argc, char** argv)
{
    clear_command_line_arguments();
    if (read_command_line(argc, argv) != 0) print_usage();
    return 0;
}
