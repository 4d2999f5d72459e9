#pragma once
// Handlers of the console rows. Each converts its argument and calls one operation, then reports in
// the chat. Rows whose subsystem is not joined to the console yet run console_not_built.
#include "gui/console/console_commands.h"

void cmd_clear(const char16_t* args, const ConsoleCall& call);
void cmd_chatlines(const char16_t* args, const ConsoleCall& call);
void cmd_history(const char16_t* args, const ConsoleCall& call);
void cmd_closetab(const char16_t* args, const ConsoleCall& call);
void cmd_addtab(const char16_t* args, const ConsoleCall& call);
void cmd_echo(const char16_t* args, const ConsoleCall& call);
void cmd_centerprint(const char16_t* args, const ConsoleCall& call);
void cmd_exec(const char16_t* args, const ConsoleCall& call);
void cmd_help(const char16_t* args, const ConsoleCall& call);
void cmd_fullhelp(const char16_t* args, const ConsoleCall& call);
void cmd_frameskip(const char16_t* args, const ConsoleCall& call);
void cmd_loadscript(const char16_t* args, const ConsoleCall& call);
void cmd_removehooks(const char16_t* args, const ConsoleCall& call);
// Prints "<name> is not built yet".
void console_not_built(const char16_t* args, const ConsoleCall& call);

// The handler's argument in the wire code page (at most 511 bytes), "" for null.
void console_arg_narrow(const char16_t* args, char* out, unsigned long size);
