#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "shell/base/command_line.h"
#include "shell/base/file_association.h"
#include "shell/base/program_folder.h"
#include "shell/entry/app_callbacks_fill.h"
#include "shell/entry/slots.h"
#include "shell/entry/top_level_objects.h"
#include "shell/platform/app_callbacks.h"

int game_main(int argc, char** argv)
{
    clear_command_line_arguments();
    // Paths on the command line are relative to where the program was started, not to its own folder.
    char start_folder[4096];
    if (getcwd(start_folder, sizeof start_folder) == nullptr) start_folder[0] = '\0';
    std::string program_path;
    // Every file name from here on is relative to the program's own folder.
    if (program_file_path(program_path) == 0 && enter_program_folder(program_path.c_str()) == 0)
        refresh_file_association();
    if (std::getenv("ZK_TRACE_TOP_LEVEL") != nullptr) std::fprintf(stderr, "game_main in %s\n", program_folder.c_str());
    if (read_command_line(argc, argv) != 0) print_usage();
    resolve_command_line_paths(start_folder);
    // The callbacks and every host's slots, before anything runs.
    AppCallbacks callbacks;
    fill_app_callbacks(callbacks);
    if (create_top_level_objects() != 0) {
        destroy_top_level_objects();
        return 1;
    }
    run_renderer(argc, argv, &callbacks);
    destroy_top_level_objects();
    return 0;
}
