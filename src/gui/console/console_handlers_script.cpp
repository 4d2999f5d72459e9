// Handlers of the script commands: starting a script file and asking the scripts to take their
// hooks down. Both reach the script host through the interface's host.
#include "gui/chat/chat_print.h"
#include "gui/chat/msg_type.h"
#include "gui/console/console_handlers.h"
#include "gui/gui_host.h"

namespace {
constexpr unsigned long SCRIPT_ARG_BYTES = 1024;
}

void cmd_loadscript(const char16_t* args, const ConsoleCall& call)
{
    char command[SCRIPT_ARG_BYTES];
    console_arg_narrow(args, command, sizeof command);
    // A script the game server starts keeps the server's limits on its own console lines.
    const int restricted = call.origin == ConsoleOrigin::server ? 1 : 0;
    if (gui_host()->load_script(command, restricted) != 0)
        echo_format(MSGTYPE::INGAME, "Error loading script: %s", command);
}

void cmd_removehooks(const char16_t* args, const ConsoleCall&)
{
    char name[SCRIPT_ARG_BYTES];
    console_arg_narrow(args, name, sizeof name);
    gui_host()->remove_hooks(name);
}
