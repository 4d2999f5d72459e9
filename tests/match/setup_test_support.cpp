#include "setup_test_support.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "match/host.h"
#include "shell/base/command_line.h"
#include "shell/base/program_options.h"
#include "shell/base/sound_play.h"

int& FakeSetupHost::option(const std::string& name)
{
    ProgramOption* row = find_option(name.c_str());
    // An unknown name yields this one shared int. A value written to it stays and is seen through
    // the next unknown name.
    static int none = 0;
    return row != nullptr ? row->value : none;
}

int& FakeSetupHost::volume()
{
    return master_volume;
}

int& FakeSetupHost::shader_active()
{
    static int v = 0;
    return v;
}

std::string& FakeSetupHost::toggles()
{
    static std::string t;
    return t;
}

void FakeSetupHost::install()
{
    reset_options_to_defaults();
    volume() = 64;
    shader_active() = 0;
    toggles().clear();
    MatchHost* host = match_host();
    host->shader_path_active = [] { return shader_active(); };
    host->toggle_video_option = [](const char* name) {
        option(name) = option(name) != 0 ? 0 : 1;
        // The option is flipped first, because the path flag copies its new value.
        if (std::string(name) == "shaders") shader_active() = option(name);
        toggles() += std::string(name) + " ";
    };
    clear_command_line_arguments();
    pending_video_changes = 0;
}

std::string setup_test_path(const char* name)
{
    // The process id keeps test programs that run at the same time out of each other's files.
    const std::filesystem::path folder = std::filesystem::path(ZK_TEST_OUTPUT_DIR) / ("match-setup-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / name;
    // Removes what an earlier test left under this name, so the returned path does not exist yet.
    std::filesystem::remove_all(file);
    return file.string();
}

std::string read_whole_file(const std::string& path)
{
    // Binary mode keeps the line endings as they are in the file, which the checks for "\r\n"
    // need.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_whole_file(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}
