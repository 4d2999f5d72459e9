// The real program played to the end of a match: a copy of the program folder, key taps pushed by
// ZK_DEMO_KEYS, and what it printed, wrote and autosaved.
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

TEST(GameProgram, PlaysALocalMatchToItsAutosave)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under Xvfb)";
    // A display server started just before the tests may need a moment to accept clients.
    int tries = 0;
    while (SDL_Init(SDL_INIT_VIDEO) != 0 && ++tries < 20) SDL_Delay(200);
    ASSERT_LT(tries, 20) << SDL_GetError();
    SDL_Quit();
    const fs::path copy = fs::path(ZK_TEST_OUTPUT_DIR) / "program_run";
    fs::remove_all(copy);
    fs::copy(ZK_GAME_DIR, copy, fs::copy_options::recursive);
    for (const char* folder : {"replay", "autosave", "screenshots"}) {
        fs::remove_all(copy / folder);
        fs::create_directories(copy / folder);
    }
    fs::remove(copy / "default.cfg");
    // A screenshot at the first freeze, then space every 15 frames through the whole default match
    // (500 frames in turns of 10), a screenshot at the end, and the window closed.
    std::string keys = "20:f8";
    for (int i = 0; i < 55; ++i) keys += "," + std::to_string(30 + 15 * i) + ":space";
    keys += ",950:f8,1000:quit";
    const std::string command = "cd '" + copy.string() + "' && ZK_DEMO_KEYS='" + keys +
                                "' SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout 240 ./zelkadon 2>&1";
    // The display server resets whenever its last client leaves and refuses connections meanwhile.
    std::string printed;
    int status = 0;
    for (int attempt = 0; attempt < 10; ++attempt) {
        FILE* out = popen(command.c_str(), "r");
        ASSERT_NE(out, nullptr);
        printed.clear();
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, out) != nullptr) printed += buffer;
        status = pclose(out);
        if (printed.find("Couldn't open X11 display") == std::string::npos) break;
        SDL_Delay(300);
    }
    ASSERT_TRUE(WIFEXITED(status)) << printed;
    EXPECT_EQ(WEXITSTATUS(status), 0) << printed;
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
