// Two real game processes play a whole server match through the stand-in game server: each is a copy of
// the program folder whose "online.cfg" names the stand-in and whose "profile.zks" connects at start. Key
// taps (ZK_DEMO_KEYS) change each fighter's joints differently and commit the turns; the stand-in relays
// both fighters' moves to both clients and sends the turns' flags without any state of its own. Both
// processes must reach the stand-in's result at the same frame with the same world state.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "../online/stand_in_process.h"
#include "program_copy.h"

namespace fs = std::filesystem;

namespace {

// Reaction time 3 s: a turn nobody commits is committed by the clients themselves soon.
const char* kNewgame = "NEWGAME 1;120 10 3 0 0 3 100 0 0 classic 0 0 100 0 0 0 1 0 2 0 0 0 0 0 0 "
                       "0.000000 0.000000 -9.820000 0 0";

// A copy of the program folder that connects to the stand-in at start.
fs::path online_copy(const char* name, const std::string& server)
{
    const fs::path copy = fresh_program_copy(fs::path(ZK_TEST_OUTPUT_DIR) / name);
    std::ofstream(copy / "online.cfg") << "# the stand-in game server of this test\ngame_server \"" << server << "\"\n";
    std::ofstream(copy / "profile.zks") << "connect\n";
    return copy;
}

// The program started in its copy, its output (the chat's lines among it) into "run.txt" there; pclose waits
// for it.
FILE* start_program(const fs::path& copy, const std::string& keys, const std::string& typed = "")
{
    const std::string command = "cd '" + copy.string() + "' && ZK_DEMO_KEYS='" + keys + "' ZK_DEMO_CONSOLE='" +
                                typed + "' ZK_TRACE_CHAT=1 ZK_REPORT_MATCH_END=30 SDL_AUDIODRIVER=dummy "
                                "ASAN_OPTIONS=detect_leaks=0 timeout 240 ./zelkadon > run.txt 2>&1";
    return popen(command.c_str(), "r");
}

std::string read_text(const fs::path& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// After leaving the opening menu, every 20 frame callbacks the copy's own keys on the selected fighter (its own), then space: a commit while
// the match is frozen, nothing harmful otherwise (the keys do nothing once the turn is committed).
std::string keys_each_turn(const std::vector<std::string>& own)
{
    // The program opens at the main menu: Escape leaves it for the match first.
    std::string keys = "10:escape,";
    for (int frame = 40; frame < 40 + 20 * 80; frame += 20) {
        int at = frame;
        for (const std::string& key : own) keys += std::to_string(at++) + ":" + key + ",";
        keys += std::to_string(at) + ":space,";
    }
    keys.pop_back();
    return keys;
}

int count_lines(const StandIn& server, int client, const std::string& start)
{
    int n = 0;
    for (const std::string& line : server.lines_from(client)) n += line.rfind(start, 0) == 0 ? 1 : 0;
    return n;
}

}  // namespace

TEST(OnlineMatch, TwoProgramsPlayThreeTurnsToTheServersResultInStep)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under Xvfb)";
    ASSERT_TRUE(display_ready());
    const fs::path scratch = fs::path(ZK_TEST_OUTPUT_DIR) / "online_match";
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    StandIn server(scratch.string(), {"--lockstep", "--turns", "3", "--winner", "0", "--newgame", kNewgame,
                                      "--time-limit", "200", "--idle-limit", "60"});
    const std::string address = server.address();
    ASSERT_FALSE(address.empty()) << "the stand-in did not come up";

    // The fighters move differently: c switches every joint between holding and relaxing, once a turn for
    // one fighter, twice for the other.
    const fs::path first = online_copy("online_match_a", address);
    const fs::path second = online_copy("online_match_b", address);
    FILE* a = start_program(first, keys_each_turn({"c", "c"}), "45:good luck");
    ASSERT_NE(a, nullptr);
    FILE* b = start_program(second, keys_each_turn({"c"}));
    ASSERT_NE(b, nullptr);
    const int status_a = pclose(a);
    const int status_b = pclose(b);
    const std::string out_a = read_text(first / "run.txt");
    const std::string out_b = read_text(second / "run.txt");
    EXPECT_EQ(status_a, 0) << out_a;
    EXPECT_EQ(status_b, 0) << out_b;

    // The stand-in saw two logins and three turns of moves from each, and sent its result.
    int win_frame = -1;
    std::vector<int> win_clients;
    const std::regex win(R"re("client": (\d+), "sent": "WIN (\d+);0 0 1 )re");
    for (const TranscriptLine& r : server.transcript()) {
        std::smatch m;
        if (std::regex_search(r.record, m, win)) {
            win_clients.push_back(std::stoi(m[1]));
            win_frame = std::stoi(m[2]);
        }
    }
    ASSERT_EQ(win_clients.size(), 2u) << "the result goes to both clients";
    EXPECT_EQ(win_frame, 30) << "three turns of ten frames";
    for (int client : {1, 2}) {
        EXPECT_EQ(count_lines(server, client, "NICK "), 1) << client;
        EXPECT_EQ(count_lines(server, client, "TUTORIAL 0;"), 1) << client;
        EXPECT_EQ(count_lines(server, client, "GRIP "), 3) << client;
        EXPECT_EQ(count_lines(server, client, "JOINT "), 3) << client;
    }
    // The fighters moved: the match played is not the one without moves.
    int moving = 0;
    for (int client : {1, 2})
        for (const std::string& line : server.lines_from(client)) moving += line.rfind("JOINT ", 0) == 0 && line.size() > 9;
    EXPECT_GT(moving, 0);

    // Each program reached the result at its frame, with the same world.
    const std::regex end(R"(match end frame (\d+) hash ([0-9a-f]{16}))");
    std::smatch end_a, end_b;
    ASSERT_TRUE(std::regex_search(out_a, end_a, end)) << out_a;
    ASSERT_TRUE(std::regex_search(out_b, end_b, end)) << out_b;
    EXPECT_EQ(std::stoi(end_a[1]), win_frame);
    EXPECT_EQ(std::stoi(end_b[1]), win_frame);
    EXPECT_EQ(end_a[2], end_b[2]) << "the two clients' worlds went apart";
    // The chat of each: the connection, the own line back from the room, the result.
    for (const std::string* out : {&out_a, &out_b}) {
        EXPECT_NE(out->find("chat: Connected to " + address + "\n"), std::string::npos) << *out;
        EXPECT_NE(out->find("chat: Unnamed  WINS !\n"), std::string::npos) << *out;
    }
    EXPECT_NE(out_a.find("chat: Unnamed: good luck\n"), std::string::npos) << out_a;
    // Both autosaved the finished match.
    for (const fs::path& copy : {first, second}) {
        int saved = 0;
        for (const auto& entry : fs::directory_iterator(copy / "autosave")) saved += entry.path().extension() == ".rpl";
        EXPECT_EQ(saved, 1) << copy;
    }
}
