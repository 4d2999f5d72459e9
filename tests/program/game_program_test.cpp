// The real program from a copy of its folder: a local match played to its autosave by key taps that
// ZK_DEMO_KEYS pushes, a run without an audio device that keeps the volume setting, and a mod named on the
// command line that the first match is played in.
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include "match/turn/new_match.h"
#include "match/world/env_objects.h"
#include "match/world/match_rules.h"
#include "shell/base/command_line.h"
#include "shell/entry/app_callbacks_fill.h"
#include "shell/entry/top_level_objects.h"
#include "shell/platform/app_callbacks.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// A fresh copy of the program folder with empty replay, autosave and screenshot folders.
fs::path fresh_program_copy(const char* name)
{
    const fs::path copy = fs::path(ZK_TEST_OUTPUT_DIR) / name;
    fs::remove_all(copy);
    fs::copy(ZK_GAME_DIR, copy, fs::copy_options::recursive);
    for (const char* folder : {"replay", "autosave", "screenshots"}) {
        fs::remove_all(copy / folder);
        fs::create_directories(copy / folder);
    }
    fs::remove(copy / "default.cfg");
    return copy;
}

// Runs the copy with the given environment; what it printed, and its exit status.
int run_program(const fs::path& copy, const std::string& environment, std::string& printed)
{
    const std::string command = "cd '" + copy.string() + "' && " + environment +
                                " ASAN_OPTIONS=detect_leaks=0 timeout 240 ./zelkadon 2>&1";
    int status = -1;
    // The display server may refuse a connection while it is busy with another client's exit.
    for (int attempt = 0; attempt < 10; ++attempt) {
        FILE* out = popen(command.c_str(), "r");
        if (out == nullptr) return -1;
        printed.clear();
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, out) != nullptr) printed += buffer;
        status = pclose(out);
        if (printed.find("Couldn't open X11 display") == std::string::npos) break;
        SDL_Delay(300);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool display_ready()
{
    int tries = 0;
    while (SDL_Init(SDL_INIT_VIDEO) != 0 && ++tries < 20) SDL_Delay(200);
    SDL_Quit();
    return tries < 20;
}

}  // namespace

TEST(GameProgram, PlaysALocalMatchToItsAutosave)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under Xvfb)";
    ASSERT_TRUE(display_ready());
    const fs::path copy = fresh_program_copy("program_run");
    // A screenshot at the first freeze, then space every 15 frames through the whole default match
    // (500 frames in turns of 10), a screenshot at the end, and the window closed.
    std::string keys = "20:f8";
    for (int i = 0; i < 55; ++i) (keys += ",") += std::to_string(30 + 15 * i) + ":space";
    keys += ",950:f8,1000:quit";
    std::string printed;
    EXPECT_EQ(run_program(copy, "ZK_DEMO_KEYS='" + keys + "' SDL_AUDIODRIVER=dummy", printed), 0) << printed;
    EXPECT_NE(printed.find("No replays found in replay/"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Wrote screenshots/screenshot-"), std::string::npos) << printed;
    EXPECT_NE(printed.find("> autosave/zelk_vs_uke"), std::string::npos) << printed;
    int shots = 0;
    for (const auto& entry : fs::directory_iterator(copy / "screenshots")) shots += entry.path().extension() == ".bmp";
    EXPECT_GE(shots, 1);
    int saved = 0;
    for (const auto& entry : fs::directory_iterator(copy / "autosave")) saved += entry.path().extension() == ".rpl";
    EXPECT_EQ(saved, 1);
    EXPECT_TRUE(fs::exists(copy / "default.cfg")) << "the settings are written at exit";
}

TEST(GameProgram, RunWithoutAnAudioDeviceKeepsTheVolumeSetting)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under Xvfb)";
    ASSERT_TRUE(display_ready());
    const fs::path copy = fresh_program_copy("program_no_audio");
    {
        std::ofstream cfg(copy / "default.cfg");
        cfg << "volume \"77\"\n";
    }
    std::string printed;
    EXPECT_EQ(run_program(copy, "ZK_DEMO_KEYS='30:quit' SDL_AUDIODRIVER=no-such-driver", printed), 0) << printed;
    EXPECT_NE(printed.find("Unable to open audio"), std::string::npos) << printed;
    std::ifstream in(copy / "default.cfg");
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("volume \"77\""), std::string::npos) << saved;
}

TEST(GameProgram, UnknownDemoKeyIsNamedAndTheOthersStillPlay)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under Xvfb)";
    ASSERT_TRUE(display_ready());
    const fs::path copy = fresh_program_copy("program_demo_keys");
    std::string printed;
    EXPECT_EQ(run_program(copy, "ZK_DEMO_KEYS='10:nokey,20:f8,40:quit' SDL_AUDIODRIVER=dummy", printed), 0) << printed;
    EXPECT_NE(printed.find("read_demo_keys: no key \"nokey\""), std::string::npos) << printed;
    EXPECT_NE(printed.find("Wrote screenshots/screenshot-"), std::string::npos) << "the keys after it still act";
}

// A shell user names a replay relative to where they are, not to the program's folder.
TEST(GameProgram, ARelativeReplayPathIsTakenFromTheFolderTheProgramStartedIn)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under Xvfb)";
    ASSERT_TRUE(display_ready());
    const fs::path copy = fresh_program_copy("program_relative_replay");
    const fs::path work = fs::path(ZK_TEST_OUTPUT_DIR) / "program_relative_replay_work";
    fs::remove_all(work);
    fs::create_directories(work / "fights");
    {
        std::ofstream replay(work / "fights" / "bout.rpl", std::ios::binary);
        replay << "#!/usr/bin/zelkadon\nVERSION 0\nBOUT 0; zelk\nBOUT 1; uke\n"
                  "NEWGAME 0;500 10 20 0 0 2 100 0 0 classic 0 0 100 0 0 0 1 0 2 0 0 0 0 0 0 0.0 0.0 -9.82 0 0\n"
                  "FRAME 0; 0 0 0 0\nJOINT 0; 3 1 4 2\n";
        std::ofstream(work / "fights" / "not_one.rpl") << "just text\n";
    }
    std::string printed;
    const std::string in_work = "cd '" + work.string() + "' && ";
    const std::string program = (copy / "zelkadon").string();
    auto run_in_work = [&](const char* replay) {
        const std::string command = in_work + "ZK_DEMO_KEYS='30:quit' SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
                                    "timeout 240 '" + program + "' " + replay + " 2>&1";
        FILE* out = popen(command.c_str(), "r");
        printed.clear();
        char buffer[512];
        while (out != nullptr && std::fgets(buffer, sizeof buffer, out) != nullptr) printed += buffer;
        return out != nullptr ? pclose(out) : -1;
    };
    EXPECT_EQ(run_in_work("fights/bout.rpl"), 0) << printed;
    EXPECT_EQ(printed.find("Unable to open"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("No replays found"), std::string::npos) << "the replay runs, no slideshow: " << printed;
    // The file the reader looked at is the one in the start folder.
    EXPECT_EQ(run_in_work("fights/not_one.rpl"), 0) << printed;
    EXPECT_NE(printed.find("read_replay_file " + (work / "fights" / "not_one.rpl").string() + ": not a replay"),
              std::string::npos)
        << printed;
}

// Text from a mod reaches the terminal without its control characters.
TEST(GameProgram, NoEscapeSequenceFromAModReachesTheTerminal)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under Xvfb)";
    ASSERT_TRUE(display_ready());
    const fs::path copy = fresh_program_copy("program_escape");
    std::ofstream(copy / "data" / "mod" / "escape.zkm", std::ios::binary) << "\x1b]0;owned\x07\n\x1b[2J\x1b[31mred\n";
    std::string printed;
    const std::string command = "cd '" + copy.string() + "' && ZK_DEMO_KEYS='30:quit' SDL_AUDIODRIVER=dummy "
                                "ASAN_OPTIONS=detect_leaks=0 timeout 240 ./zelkadon escape.zkm 2>&1";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) printed += buffer;
    EXPECT_EQ(pclose(out), 0) << printed;
    EXPECT_NE(printed.find("parse_mod_cmd no op found ?]0;owned?"), std::string::npos) << printed;
    EXPECT_NE(printed.find("?[2J?[31mred"), std::string::npos) << printed;
    EXPECT_EQ(printed.find('\x1b'), std::string::npos) << "no escape character on the terminal";
    EXPECT_EQ(printed.find('\x07'), std::string::npos);
}

// game_main's own steps with the program's real wiring, short of the window: the command line, the
// callbacks, the top-level objects, then what the run loop calls before the first frame (the settings,
// the client, the start callback). The mod of the .zkm argument is the first match's world.
TEST(GameProgram, AModArgumentIsTheFirstMatchsWorld)
{
    const fs::path copy = fresh_program_copy("program_mod_argument");
    const fs::path before = fs::current_path();
    fs::current_path(copy);
    clear_command_line_arguments();
    const char* argv[] = {"zelkadon", "swinging_bell.zkm"};
    testing::internal::CaptureStderr();
    ASSERT_EQ(read_command_line(2, const_cast<char**>(argv)), 0);
    AppCallbacks callbacks;
    fill_app_callbacks(callbacks);
    ASSERT_EQ(create_top_level_objects(), 0);
    {
        const AppCallbacksInUse in_use(&callbacks);
        callbacks.load_settings();
        callbacks.prepare_client();
        callbacks.start();  // no replays in the folder: a local match at once
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("Using mod swinging_bell.zkm"), std::string::npos) << printed;
    EXPECT_STREQ(get_loaded_mod(), "swinging_bell.zkm");
    EXPECT_STREQ(get_match_rules()->mod, "swinging_bell.zkm");
    // The bell's world: two posts and a beam at their places, and the rest of its objects.
    int objects = 0;
    for (int i = 0; i < MAX_ENV_OBJECTS; ++i) objects += get_env_object(i) != nullptr ? 1 : 0;
    EXPECT_GE(objects, 4);
    const EnvObject* post = get_env_object(0);
    ASSERT_NE(post, nullptr);
    const dReal* at = dGeomGetPosition(post->geom);
    EXPECT_NEAR(at[0], -1.2, 1e-6);
    EXPECT_NEAR(at[2], 1.5, 1e-6);
    EXPECT_EQ(get_match_rules()->dojosize, 600) << "the mod's rules";
    destroy_top_level_objects();
    clear_command_line_arguments();
    fs::current_path(before);
}
