// The zelkadon binary itself: started from another folder, it finds its own, opens its window, presents
// frames, and creates and tears down its long-lived objects in their fixed orders.
#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "run_program.h"

#ifdef ZK_BINARY

// Gives the rest of the line after each occurrence of the prefix, in the order of the text. The
// prefix is found anywhere in a line, not just at its start; "create_top_level_objects chat" gives
// "chat".
static std::vector<std::string> lines_with(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> found;
    std::size_t at = 0;
    while ((at = text.find(prefix, at)) != std::string::npos) {
        const std::size_t end = text.find('\n', at);
        // On a last line without a newline, end is npos: the length becomes huge, substr cuts it
        // to what is there, and the next find from npos ends the loop.
        found.push_back(text.substr(at + prefix.size(), end - at - prefix.size()));
        at = end;
    }
    return found;
}

TEST(Program, RunsFramesAndTearsDownInOrder)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    // Started from "/", so a path relative to the working folder would not lead to the game's
    // files.
    const ProgramRun run = run_program({ZK_BINARY, "-width", "320", "-height", "200"},
                                       {"ZK_QUIT_AFTER_FRAMES=5", "ZK_TRACE_TOP_LEVEL=1", "SDL_AUDIODRIVER=dummy"},
                                       "/", 120);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("zelkadon: first frame presented\n"), std::string::npos);
    EXPECT_NE(run.out.find("zelkadon: VmHWM "), std::string::npos);
    char real[PATH_MAX];
    // The trace is compared with the folder's path after links are resolved, so a linked build
    // folder still matches.
    ASSERT_NE(realpath(ZK_GAME_DIR, real), nullptr);
    EXPECT_NE(run.err.find("game_main in " + std::string(real) + "\n"), std::string::npos) << run.err;
    // The whole list is compared: a missing, additional or swapped step fails, not just a wrong
    // name.
    EXPECT_EQ(lines_with(run.err, "create_top_level_objects "),
              (std::vector<std::string>{"chat", "physics", "text_input", "buddies", "serverlist_worker", "server_link", "download_thread", "file_lists",
                                        "script_textures", "script_host", "init_game", "command_history"}));
    EXPECT_EQ(lines_with(run.err, "destroy_top_level_objects "),
              (std::vector<std::string>{"server_link QUIT", "stop download thread", "save_history", "script_host",
                                        "script_textures", "room_links QUIT", "serverlist_worker", "buddies",
                                        "download_thread", "shutdown_server_link", "file_lists",
                                        "destroy_world"}));
    EXPECT_EQ(run.err.find("ERROR"), std::string::npos) << run.err;
}

TEST(Program, HelpOpensNoWindow)
{
    // No display at all: the usage path ends before anything is created.
    const ProgramRun run = run_program({ZK_BINARY, "-h"}, {"DISPLAY=", "ZK_TRACE_TOP_LEVEL=1"});
    // A timeout or a signal would give -1, so 1 also proves that the program ended by itself.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.find("create_top_level_objects"), std::string::npos);
}
#endif
