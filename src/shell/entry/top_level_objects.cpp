#include "shell/entry/top_level_objects.h"

#include <cstdio>
#include <cstdlib>

#include "gui/console/command_history.h"
#include "gui/text/text_input_buffer.h"
#include "match/turn/new_match.h"
#include "match/world/physics.h"
#include "match/world/world_build.h"
#include "online/host_settings.h"
#include "online/lobby/buddies.h"
#include "online/lobby/room_link.h"
#include "online/lobby/server_list.h"
#include "online/server_session.h"
#include "online/web/download_daemon.h"
#include "online/web/web_hosts.h"
#include "script/script_host.h"
#include "script/texture_slots.h"
#include "shell/base/file_lists.h"
#include "shell/base/threads.h"
#include "shell/entry/slots.h"

// The download thread's one-shot wrapper; the download daemon runs on it.
zk_fork* download_thread = nullptr;

namespace {

// With ZK_TRACE_TOP_LEVEL set, every step is printed, so the tests can check the order.
bool trace_steps() { return std::getenv("ZK_TRACE_TOP_LEVEL") != nullptr; }

struct TopLevelStep {
    const char* name;
    int (*run)();  // 0 on success
};

// The daemon takes its own copy of the web hosts read with the endpoint settings (step 6). A thread that
// cannot start leaves downloads off; the game still runs.
int make_download_thread()
{
    download_thread = new zk_fork;
    start_download_daemon(*download_thread, web_hosts, server_session().account_name);
    return 0;
}

// The game-server session's link is made not connected; the hosts every online feature goes to come from
// "online.cfg", empty (that feature off) when the file names none.
int make_server_link()
{
    load_host_settings();
    return 0;   // a faulty file was reported and leaves every host off: the game still runs
}

// A missing buddy file is a first run; an unreadable one was reported and the list starts empty.
int make_buddies()
{
    buddy_init();
    return 0;
}

// The room list's worker, made and not started: a refresh (the console's, or the lobby window's) starts it.
int make_serverlist_worker()
{
    create_serverlist_worker();
    return 0;
}

int make_file_lists()
{
    create_file_lists();
    return 0;
}

int make_game() { return init_game(); }

int make_text_input()
{
    get_text_input();
    return 0;
}

// A first run has no history yet: that is no failure.
int make_command_history()
{
    load_history();
    return 0;
}

int make_script_textures()
{
    set_script_textures(new TextureSlots);
    return 0;
}

// Opens the script state and runs "startup.lua" (before the world and the window exist). A failing
// startup script is reported by the host and the program goes on.
ScriptHost* script_host = nullptr;

int make_script_host()
{
    script_host = new ScriptHost(run_script_console_line);
    return 0;
}

// Creation order. Objects that exist from the program's load (static records) stand as comments in their places.
constexpr TopLevelStep kCreation[] = {
    // 18. The chat tabs and the centre message come first, so a line printed by anything made after them
    // (the script host's start-up script above all) finds them; the wrap widths follow the fonts.
    {"chat", make_chat},
    {"physics", physics_start},  // ODE initialised once for the whole run
    {"text_input", make_text_input},  // 1. TextInputBuffer of 32 lines
    // 2. menu_scroll: ScrollList (user interface)
    // 3. setup_config: SetupConfig, loads "default.cfg" (match)
    {"buddies", make_buddies},  // 4. buddy_init from "data/buddies.txt"
    {"serverlist_worker", make_serverlist_worker},  // 5. the room list and its worker
    {"server_link", make_server_link},  // 6. with the endpoint settings
    // 7. spectator_lists: eight zero-filled SpectatorLists (online services)
    // 8. the SoundLog (sound playback)
    // 9. the frame snapshot store: alloc_frame_history (match)
    // 10. the FrameText table: alloc_frame_texts (match)
    // 11. download_queue: StringRing (user interface)
    {"download_thread", make_download_thread},  // 12.
    // 13. room_links: the four RoomLinks are made not connected with the online layer
    {"file_lists", make_file_lists},  // 14.
    {"script_textures", make_script_textures},  // 15.
    {"script_host", make_script_host},  // 16. runs "startup.lua"
    {"init_game", make_game},  // 17. history store, default definitions, default world
    {"command_history", make_command_history},  // 19. load_history from "history.log"
};

// The daemon is told to stop (a transfer in progress ends too) and its run flag polled before the wait.
void stop_download_thread()
{
    if (download_thread != nullptr) stop_download_demon(*download_thread);
}

void delete_download_thread()
{
    delete download_thread;
    download_thread = nullptr;
}

void delete_file_lists_step() { delete_file_lists(); }

// A connected link says "QUIT" before anything it leans on goes.
void quit_server_link() { close_link(&server_session().link); }

void shutdown_server_link() { close_server_link(server_session(), program_session_calls()); }

void save_command_history() { save_history(); }

// A fetch running at exit is asked to stop and waited for a short while; the buddy list it reads goes after it.
void stop_serverlist_worker_step() { stop_serverlist_worker(); }

void delete_script_host()
{
    if (script_host != nullptr) script_host->close();
    delete script_host;
    script_host = nullptr;
}

// The window and its GL context are gone by now: the textures were released with the graphics.
void delete_script_textures()
{
    delete get_script_textures();
    set_script_textures(nullptr);
}

// The world goes first; ODE is closed once, after nothing of it is left.
void destroy_game()
{
    destroy_world();
    physics_stop();
}

struct TeardownStep {
    const char* name;
    void (*run)();
};

// Teardown order. Two steps sit earlier than first drawn up, so nothing is used after it is freed:
// the room-list worker stops before the buddy list it reads is freed, and the game-server session
// closes while its link still exists.
constexpr TeardownStep kTeardown[] = {
    {"server_link QUIT", quit_server_link},  // 1. a connected link sends "QUIT\n"
    {"stop download thread", stop_download_thread},  // 2.
    {"save_history", save_command_history},  // 3. "history.log"
    {"script_host", delete_script_host},  // 4. ScriptHost::close, delete
    {"script_textures", delete_script_textures},  // 5.
    // 6. text_input lives to the program's end (the interface keeps it)
    // 7. menu_scroll: delete (user interface)
    {"room_links QUIT", quit_room_links},  // 8. each connected link sends "QUIT\n"
    // 9. clear_taskbar_flash (match)
    {"serverlist_worker", stop_serverlist_worker_step},  // 12. before the buddy list it reads
    {"buddies", buddy_deinit},  // 10.
    // 11. setup_config: release, delete (match)
    {"download_thread", delete_download_thread},  // 13.
    // 14. download_queue: delete (user interface)
    // 15. server_list lives to the program's end with the online layer
    {"shutdown_server_link", shutdown_server_link},  // 19. while server_link still exists
    // 16. server_link: delete, clear (online services)
    // 17. spectator_lists: delete (online services)
    {"file_lists", delete_file_lists_step},  // 18.
    {"destroy_world", destroy_game},  // 20. the physics world and its fighters, then ODE closed once
    // 21. the SoundLog (sound playback), the frame snapshot store and the FrameText table (match)
};

}  // namespace

int create_top_level_objects()
{
    const bool trace = trace_steps();
    for (const TopLevelStep& step : kCreation) {
        if (trace) std::fprintf(stderr, "create_top_level_objects %s\n", step.name);
        if (step.run() != 0) {
            std::fprintf(stderr, "create_top_level_objects failed to make %s\n", step.name);
            return 1;
        }
    }
    return 0;
}

void destroy_top_level_objects()
{
    const bool trace = trace_steps();
    for (const TeardownStep& step : kTeardown) {
        if (trace) std::fprintf(stderr, "destroy_top_level_objects %s\n", step.name);
        step.run();
    }
}
