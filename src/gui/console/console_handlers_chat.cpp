// Handlers of the chat, tab, listing and script-file commands.
#include <cstdlib>

#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "gui/chat/chat_tabs.h"
#include "gui/chat/msg_type.h"
#include "gui/console/command_history.h"
#include "gui/console/console_files.h"
#include "gui/console/console_handlers.h"
#include "gui/console/console_help.h"
#include "gui/console/console_output.h"

namespace {
// Fits the longest text console_arg_narrow gives, 511 bytes, plus its terminating zero.
constexpr unsigned long ARG_BYTES = 512;
}

void cmd_clear(const char16_t*, const ConsoleCall&)
{
    chat_clear_all();
}

void cmd_chatlines(const char16_t* args, const ConsoleCall&)
{
    char text[ARG_BYTES];
    console_arg_narrow(args, text, sizeof text);
    // atoi yields 0 for an empty or non-numeric argument, so a bare command passes 0 on.
    chat_set_lines_shown(std::atoi(text));
}

void cmd_history(const char16_t*, const ConsoleCall&)
{
    char line[STRING_RING_TEXT];
    for (int n = 0; n < STRING_RING_SIZE; ++n) {
        history_get_oldest(line, sizeof line, n);
        // The first empty text ends the listing; without one, the loop stops after
        // STRING_RING_SIZE entries.
        if (line[0] == '\0') break;
        echo_message(line, MSGTYPE::INGAME);
    }
}

void cmd_closetab(const char16_t*, const ConsoleCall&)
{
    // Tab 0 is the main tab and is refused here; any other current tab is closed.
    if (chat_current_tab() == 0)
        echo_message("main tab can't be closed", MSGTYPE::INGAME);
    else
        chat_close_tab(chat_current_tab());
}

void cmd_addtab(const char16_t* args, const ConsoleCall&)
{
    char name[ARG_BYTES];
    console_arg_narrow(args, name, sizeof name);
    const int tab = chat_add_gui_tab(name);
    // Leaving here keeps -1 from reaching the calls below as a tab number.
    if (tab == -1) {
        echo_message("no more tabs available", MSGTYPE::INGAME);
        return;
    }
    chat_select_tab(tab);
    chat_set_gui_tab_title(tab, name);
    chat_set_tab_name(tab, name);
    chat_set_tab_kind(tab, CHAT_TAB_USER);
}

void cmd_echo(const char16_t* args, const ConsoleCall&)
{
    // Passes the UTF-16 text on without narrowing it, so the 511-byte limit does not apply here.
    console_print16(args, MSGTYPE::INGAME);
}

void cmd_exec(const char16_t* args, const ConsoleCall& call)
{
    char path[ARG_BYTES];
    console_arg_narrow(args, path, sizeof path);
    // A typed line has depth 0, so its file runs at 1, which restarts the line budget; an exec
    // inside that file runs at 2 and shares the budget. Depth 9 is refused. Passing the origin on
    // lets server lines be refused and script lines stay script lines.
    exec_console_file(path, call.origin, call.depth + 1);
}

void cmd_help(const char16_t* args, const ConsoleCall&)
{
    char selector[ARG_BYTES];
    console_arg_narrow(args, selector, sizeof selector);
    print_console_help(selector);
}

void cmd_fullhelp(const char16_t*, const ConsoleCall&)
{
    print_console_help("full");
}

void cmd_frameskip(const char16_t*, const ConsoleCall&)
{
    // The command does nothing; it stays so that profiles using it still run.
}

void console_not_built(const char16_t*, const ConsoleCall& call)
{
    // Many rows can share this handler because the name comes from the row that was called.
    echo_format(MSGTYPE::INGAME, "%s is not built yet", call.command->name);
}
