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
// Connections and game-server lines (console_handlers_online.cpp).
void cmd_connect(const char16_t* args, const ConsoleCall& call);
void cmd_reconnect(const char16_t* args, const ConsoleCall& call);
void cmd_disconnect(const char16_t* args, const ConsoleCall& call);
void cmd_login(const char16_t* args, const ConsoleCall& call);
void cmd_whisper(const char16_t* args, const ConsoleCall& call);
// The rows that send one line of their own (emote, pass, operator, spec, kick, rpg, ...): in a server match
// only, the line named by the row.
void cmd_server_line(const char16_t* args, const ConsoleCall& call);
// Prints "<name> is not built yet".
void console_not_built(const char16_t* args, const ConsoleCall& call);

// The handler's argument in the wire code page (at most 511 bytes), "" for null.
void console_arg_narrow(const char16_t* args, char* out, unsigned long size);
