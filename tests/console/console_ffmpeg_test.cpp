// The ffmpeg row against a recorder that stands in for the program: a script in the case's data/bin (or on
// the PATH) that writes the arguments it was given, one a line. Every file name reaches it as one argument,
// never through a shell; the server may not run it.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "console_fixture.h"
#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "gui/console/console_dispatch.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// Writes argv to <folder>/../argv.txt (the case folder) once it has them all.
void make_recorder(const fs::path& file)
{
    fs::create_directories(file.parent_path());
    std::ofstream out(file);
    out << "#!/bin/sh\n"
           "for a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > argv.tmp\n"
           "/bin/mv argv.tmp argv.txt\n";
    out.close();
    fs::permissions(file, fs::perms::owner_all);
}

// The recorder's lines, waiting (at most 5 s) for the detached program to write them.
Lines recorded()
{
    for (int i = 0; i < 500 && !fs::exists("argv.txt"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in("argv.txt");
    Lines lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    fs::remove("argv.txt");
    return lines;
}

Lines with_program(const std::string& program, const std::string& in, const std::string& out)
{
    return {program, "-i", in, "-sameq", "-t", "svcd", "-aspect", "4:3", out};
}

class Ffmpeg : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        const char* path = std::getenv("PATH");
        saved_path = path != nullptr ? path : "";
        // A PATH with no ffmpeg on it, unless a case puts one there.
        fs::create_directories("empty_path");
        setenv("PATH", (fs::current_path() / "empty_path").c_str(), 1);
    }
    void TearDown() override
    {
        setenv("PATH", saved_path.c_str(), 1);
        ConsoleTest::TearDown();
    }
    int run(const std::string& line, ConsoleOrigin origin = ConsoleOrigin::user)
    {
        chat_clear_all();
        return run_console_command_utf8(line.c_str(), origin);
    }
    std::string saved_path;
};

TEST_F(Ffmpeg, TheProgramFoldersOwnFfmpegGetsEachFileNameAsOneArgument)
{
    make_recorder("data/bin/ffmpeg");
    struct Case {
        const char* line;
        Lines args;
    };
    const Case cases[] = {
        {"ffmpeg replay.avi out.mpg", with_program("data/bin/ffmpeg", "replay.avi", "out.mpg")},
        {"ff in.avi  my film.mpg", with_program("data/bin/ffmpeg", "in.avi", "my film.mpg")},
        // A name that starts with '-' stays a file name; shell words stay text.
        {"ffmpeg -y.avi -f", with_program("data/bin/ffmpeg", "./-y.avi", "./-f")},
        {"ffmpeg $(touch\tpwned).avi a;touch`pwned2`|x", with_program("data/bin/ffmpeg", "$(touch\tpwned).avi",
                                                                       "a;touch`pwned2`|x")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.line), CONSOLE_RAN) << c.line;
        EXPECT_EQ(recorded(), c.args) << c.line;
        EXPECT_TRUE(tab_lines(0).empty()) << c.line << ": " << (tab_lines(0).empty() ? "" : tab_lines(0)[0]);
    }
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists("pwned2"));
}

TEST_F(Ffmpeg, WithoutItsOwnTheOneOnThePathRuns)
{
    make_recorder("bin_on_path/ffmpeg");
    setenv("PATH", (fs::current_path() / "bin_on_path").c_str(), 1);
    EXPECT_EQ(run("ffmpeg a.avi b.mpg"), CONSOLE_RAN);
    EXPECT_EQ(recorded(), with_program((fs::current_path() / "bin_on_path/ffmpeg").string(), "a.avi", "b.mpg"));
}

TEST_F(Ffmpeg, RefusalsSayWhyAndRunNothing)
{
    struct Case {
        const char* line;
        ConsoleOrigin origin;
        int result;
        Lines chat;
    };
    const Case cases[] = {
        {"ffmpeg in.avi", ConsoleOrigin::user, CONSOLE_RAN,
         {"You need two arguments (infile, outfile) for system ffmpeg command!"}},
        {"ffmpeg in.avi    ", ConsoleOrigin::user, CONSOLE_RAN,
         {"You need two arguments (infile, outfile) for system ffmpeg command!"}},
        {"ffmpeg", ConsoleOrigin::user, CONSOLE_REFUSED, {"ffmpeg needs a parameter"}},
        {"ffmpeg a.avi b.mpg", ConsoleOrigin::server, CONSOLE_REFUSED, {"the server may not run ffmpeg"}},
        {"ffmpeg a.avi /tmp/b.mpg", ConsoleOrigin::user, CONSOLE_RAN, {"refusing to write /tmp/b.mpg outside the program folder"}},
        {"ffmpeg a.avi ../b.mpg", ConsoleOrigin::script, CONSOLE_RAN, {"refusing to write ../b.mpg outside the program folder"}},
    };
    make_recorder("data/bin/ffmpeg");
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.line, c.origin), c.result) << c.line;
        EXPECT_EQ(tab_lines(0), c.chat) << c.line;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists("argv.txt")) << "nothing was started";

    fs::remove("data/bin/ffmpeg");
    EXPECT_EQ(run("ffmpeg a.avi b.mpg"), CONSOLE_RAN);
    EXPECT_EQ(tab_lines(0), Lines{"ffmpeg was not found: put it in data/bin or on the PATH"});
}

}  // namespace
