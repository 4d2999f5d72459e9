#pragma once
// Handlers of the console rows. Each converts its argument and calls one operation, then reports in
// the chat. Rows whose subsystem is not joined to the console yet run console_not_built.
#include <string>

#include "gui/console/console_commands.h"

// Chat, tabs, listings and script files (console_handlers_chat.cpp).
void cmd_clear(const char16_t* args, const ConsoleCall& call);
void cmd_chatlines(const char16_t* args, const ConsoleCall& call);
void cmd_history(const char16_t* args, const ConsoleCall& call);
void cmd_closetab(const char16_t* args, const ConsoleCall& call);
void cmd_addtab(const char16_t* args, const ConsoleCall& call);
void cmd_echo(const char16_t* args, const ConsoleCall& call);
void cmd_exec(const char16_t* args, const ConsoleCall& call);
void cmd_help(const char16_t* args, const ConsoleCall& call);
void cmd_fullhelp(const char16_t* args, const ConsoleCall& call);
void cmd_frameskip(const char16_t* args, const ConsoleCall& call);
void cmd_loadscript(const char16_t* args, const ConsoleCall& call);
void cmd_removehooks(const char16_t* args, const ConsoleCall& call);

// The match, its rules and files (console_handlers_match.cpp).
void cmd_set(const char16_t* args, const ConsoleCall& call);
void cmd_loadmod(const char16_t* args, const ConsoleCall& call);
void cmd_reset(const char16_t* args, const ConsoleCall& call);
void cmd_loadreplay(const char16_t* args, const ConsoleCall& call);
void cmd_savereplay(const char16_t* args, const ConsoleCall& call);
void cmd_exportworld(const char16_t* args, const ConsoleCall& call);
void cmd_exportrules(const char16_t* args, const ConsoleCall& call);
void cmd_loadplayer(const char16_t* args, const ConsoleCall& call);
void cmd_printrpg(const char16_t* args, const ConsoleCall& call);
void cmd_zoomplayer(const char16_t* args, const ConsoleCall& call);

// Program options, the window and the end (console_handlers_options.cpp).
void cmd_option(const char16_t* args, const ConsoleCall& call);
void cmd_resolution(const char16_t* args, const ConsoleCall& call);
// altimeter, speedometer, benchmark, smoothcamera: the state without an argument, else set silently.
void cmd_option_switch(const char16_t* args, const ConsoleCall& call);
// smartcamera, jointsound: set, and say which way it went.
void cmd_option_toggle(const char16_t* args, const ConsoleCall& call);
void cmd_quit(const char16_t* args, const ConsoleCall& call);
void cmd_ffmpeg(const char16_t* args, const ConsoleCall& call);

// The scene: centre message, shouts, blood, the world look, POV-Ray shots, interface textures
// (console_handlers_centre.cpp, console_handlers_scene.cpp).
void cmd_centerprint(const char16_t* args, const ConsoleCall& call);
void cmd_shout(const char16_t* args, const ConsoleCall& call);
void cmd_clearblood(const char16_t* args, const ConsoleCall& call);
void cmd_worldshader(const char16_t* args, const ConsoleCall& call);
void cmd_loadworldshader(const char16_t* args, const ConsoleCall& call);
void cmd_exportworldshader(const char16_t* args, const ConsoleCall& call);
void cmd_povshot(const char16_t* args, const ConsoleCall& call);
void cmd_loadgui(const char16_t* args, const ConsoleCall& call);
// The world-look file last loaded with loadworldshader ("" before).
const char* current_world_look_name();

// depthoffield, anaglyphic: a video rebuild after the frame, answered once it is done (console_video.cpp).
void cmd_video_effect(const char16_t* args, const ConsoleCall& call);

// The customisation download and the remembered login (console_handlers_web.cpp).
void cmd_download(const char16_t* args, const ConsoleCall& call);
void cmd_rememberme(const char16_t* args, const ConsoleCall& call);
void cmd_forgetme(const char16_t* args, const ConsoleCall& call);

// Connections and game-server lines (console_handlers_online.cpp).
void cmd_connect(const char16_t* args, const ConsoleCall& call);
void cmd_reconnect(const char16_t* args, const ConsoleCall& call);
void cmd_disconnect(const char16_t* args, const ConsoleCall& call);
void cmd_login(const char16_t* args, const ConsoleCall& call);
void cmd_whisper(const char16_t* args, const ConsoleCall& call);
// The rows that send one line of their own (emote, pass, operator, spec, kick, rpg, ...): in a server match
// only, the line named by the row.
void cmd_server_line(const char16_t* args, const ConsoleCall& call);

// The lobby: rooms, chat-room links, the room list and buddies (console_handlers_lobby.cpp).
void cmd_join(const char16_t* args, const ConsoleCall& call);
void cmd_chat(const char16_t* args, const ConsoleCall& call);
void cmd_refresh(const char16_t* args, const ConsoleCall& call);
void cmd_list(const char16_t* args, const ConsoleCall& call);
void cmd_search(const char16_t* args, const ConsoleCall& call);
void cmd_addbuddy(const char16_t* args, const ConsoleCall& call);
void cmd_removebuddy(const char16_t* args, const ConsoleCall& call);
void cmd_listbuddy(const char16_t* args, const ConsoleCall& call);

// Prints "<name> is not built yet".
void console_not_built(const char16_t* args, const ConsoleCall& call);

// --- what the handlers share (console_support.cpp) ---
// The handler's argument in the wire code page (at most 511 bytes), "" for null.
void console_arg_narrow(const char16_t* args, char* out, unsigned long size);
// The argument in both forms a handler needs: the wire code page for names, paths and numbers, and UTF-8
// for the chat.
struct ConsoleArg {
    char text[512];
    char utf8[1536];
};
void console_arg(const char16_t* args, ConsoleArg& out);
// A text of the wire code page as UTF-8, for the chat.
std::string code_page_to_utf8(const char* text);
// printf (UTF-8) into the console printer, so a '>' output file catches it.
void console_printf(int type, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A line for the game server on the current chat tab (server matches only): 0 sent.
int console_send_on_tab(const std::string& line);
// 1 when a file the console writes may go to path (inside the program folder), else 0 after saying so.
int console_may_write(const char* path, const char* path_utf8);
