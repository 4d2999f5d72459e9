// The real program through the stand-in lobby: its "online.cfg" names the lobby, "profile.zks" refreshes the
// room list at start, and console lines typed later list the rooms into a file and join a room. The lobby
// moves the link to the stand-in game server, which sees the program's login.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../online/stand_in_process.h"
#include "program_copy.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a missing output shows up as a failed
// comparison in the test.
std::string file_text(const fs::path& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// rfind with position 0 can match only at the start of a line, so "NICK " finds "NICK zelk" but
// not a line that has it further in.
bool has_line(const std::vector<std::string>& lines, const std::string& start)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

}  // namespace

TEST(LobbyProgram, RefreshListAndJoinARoomThroughTheStandInLobby)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under Xvfb)";
    ASSERT_TRUE(display_ready());
    const std::string host = own_loopback_host(93);
    const fs::path scratch = fs::path(ZK_TEST_OUTPUT_DIR) / "lobby_program";
    fs::remove_all(scratch);
    fs::create_directories(scratch / "game");
    fs::create_directories(scratch / "lobby");
    // The game server starts first because the lobby takes its address as an argument; port 0 lets
    // the system pick a free port, known only from address().
    StandIn game((scratch / "game").string(), {"--listen", host + ":0", "--time-limit", "90"});
    const std::string game_address = game.address();
    ASSERT_FALSE(game_address.empty());
    StandIn lobby((scratch / "lobby").string(), {"--list", host + ":22000", "--join", host + ":22001", "--game",
                                                 game_address, "--time-limit", "90"},
                  "lobby.py");
    // Unlike the game server, the lobby listens on fixed ports, so an empty address here skips the
    // test instead of failing it.
    if (lobby.address(5000).empty()) GTEST_SKIP() << "the lobby's fixed ports are taken on " << host;

    const fs::path copy = fresh_program_copy(scratch / "program");
    std::ofstream(copy / "online.cfg") << "lobby_host \"" << host << "\"\n";
    std::ofstream(copy / "profile.zks") << "refresh\n";
    // The single quotes keep "> rooms.txt" and the semicolon from the shell: the program's own
    // console does that redirect, while the last one, to run.txt, is the shell's. The list is
    // asked for at 120 and the join at 150, both well before the run ends at 400 frames.
    const std::string command = "cd '" + copy.string() +
                                "' && ZK_DEMO_KEYS='10:escape' ZK_DEMO_CONSOLE='120:/list > rooms.txt;150:/join dojo' "
                                "ZK_QUIT_AFTER_FRAMES=400 ZK_TRACE_CHAT=1 SDL_AUDIODRIVER=dummy "
                                "ASAN_OPTIONS=detect_leaks=0 timeout 120 ./zelkadon > run.txt 2>&1";
    // Blocks until the program has ended, so its files are complete when read; a run cut off by
    // timeout gives a nonzero status.
    const int status = std::system(command.c_str());
    const std::string out = file_text(copy / "run.txt");
    EXPECT_EQ(status, 0) << out;

    EXPECT_EQ(file_text(copy / "rooms.txt"),
              "dojo 3/8 the stand-in's first room\narena 1/4 aikido rules for all\nbridge 5/16 no mod at all here\n"
              "cellar 0/2 judo only\n# concurrent users : 9\n");
    const std::vector<std::string> joined = lobby.lines_from(1);
    EXPECT_TRUE(has_line(joined, "join dojo")) << out;
    EXPECT_NE(out.find("forwarding to " + game_address), std::string::npos) << out;
    // Only the starts of the login lines are compared, in no particular order, so the account's
    // name and password do not matter.
    const std::vector<std::string> logged_in = game.lines_from(1);
    EXPECT_TRUE(has_line(logged_in, "NICK ")) << out;
    EXPECT_TRUE(has_line(logged_in, "mlogin ")) << out;
    EXPECT_TRUE(has_line(logged_in, "TUTORIAL 0;")) << out;
}
