/*
 * Gives a console case a local match to act on and a game-server link that exists only as
 * link_log. SetUp fills the case folder, resets the host, installs the link callbacks, then builds
 * the world and starts the match. play_in_server_match changes game type and link state together,
 * so a case can switch sides midway.
 */
#include "console_fixture.h"

#include <filesystem>

#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "match/flow/game_starts.h"
#include "match/flow/replay_control.h"
#include "match/host.h"
#include "match/turn/new_match.h"
#include "match/world/match_rules.h"
#include "match/world/mod_lookup.h"
#include "match/world/players.h"
#include "match/world/world_build.h"
#include "shell/base/program_options.h"
#include "shell/platform/event_pump.h"
#include "shell/platform/video_requests.h"

namespace fs = std::filesystem;

namespace {

ServerLinkLog link_log;

int link_up() { return link_log.up ? 1 : 0; }

// One pixel a unit: no answer of these tests is wrapped.
float narrow_text_width(const char16_t* text)
{
    float width = 0;
    for (; *text != 0; ++text) width += 1;
    return width;
}

int record_line(const char* line)
{
    link_log.sent.push_back(line);
    return 0;
}

}  // namespace

ServerLinkLog& server_link_log() { return link_log; }

void play_in_server_match(bool server)
{
    get_client_state()->game_type = server ? 1 : 0;
    link_log.up = server;
}

void ConsoleTest::SetUp()
{
    GuiTest::SetUp();
    fs::create_directories("data/mod");
    fs::create_directories("data/shader");
    fs::create_directories("replay");
    // The mods are copies, so a case can write into data/mod without changing the game's own
    // folder.
    for (const char* mod : {"classic.zkm", "sumo_ring.zkm"})
        fs::copy_file(fs::path(ZK_GAME_DIR) / "data/mod" / mod, fs::path("data/mod") / mod);
    set_mod_folder("data/mod");
    set_replay_folder("replay");
    reset_match_host();
    // A fresh log keeps lines sent by an earlier case out of this one.
    link_log = ServerLinkLog{};
    MatchHost* host = match_host();
    host->echo_message = echo_message;
    host->server_link_up = link_up;
    host->send_server_line = record_line;
    reset_options_to_defaults();
    pending_size = PendingSize{};
    app_running = 1;
    // A failure here is fatal: the rest of SetUp and the test body are skipped.
    ASSERT_EQ(init_game(), 0);
    apply_default_rules(0, get_local_rules());
    get_client_state()->replay_mode = 0;
    play_in_server_match(false);
    begin_local_game();  // as the program's start does: the first match loads its mod
    chat_set_screen({narrow_text_width, 1.0f, STUB_WINDOW_HEIGHT});
    chat_clear_all();
}

void ConsoleTest::TearDown()
{
    // The world goes before the host is reset and before the base fixture is torn down.
    destroy_world();
    reset_match_host();
    reset_options_to_defaults();
    pending_size = PendingSize{};
    app_running = 1;
    set_mod_folder("data/mod");
    GuiTest::TearDown();
}
