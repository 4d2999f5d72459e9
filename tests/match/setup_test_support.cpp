#include "setup_test_support.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

std::map<std::string, int>& FakeSetupHost::options()
{
    static std::map<std::string, int> store;
    return store;
}

int& FakeSetupHost::volume()
{
    static int v = 0;
    return v;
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
    options() = {{"mousebuttons", 3}, {"backgroundclick", 1}, {"fullscreen", 0}, {"autosave", 1},
                 {"rememberrules", 0}, {"framerate", 30}, {"shaders", 0}, {"fluid", 1}, {"reflection", 1},
                 {"softshadow", 1}, {"ambientocclusion", 1}, {"bumpmapping", 1}, {"raytracing", 0},
                 {"noreload", 1}, {"width", 960}, {"height", 540}, {"beginner", 1}};
    volume() = 64;
    shader_active() = 0;
    toggles().clear();
    setup_host.get_option = [](const char* name) { return options()[name]; };
    setup_host.set_option = [](const char* name, int value) { options()[name] = value; };
    setup_host.get_volume = [] { return volume(); };
    setup_host.set_volume = [](int v) { volume() = v; };
    setup_host.shader_path_active = [] { return shader_active(); };
    setup_host.toggle = [](const char* name) {
        options()[name] = options()[name] != 0 ? 0 : 1;
        if (std::string(name) == "shaders") shader_active() = options()[name];
        toggles() += std::string(name) + " ";
    };
    setup_host.mod_argument = [] { return mod_argument().c_str(); };
    mod_argument().clear();
    pending_video_changes = 0;
}

std::string& FakeSetupHost::mod_argument()
{
    static std::string m;
    return m;
}

std::string setup_test_path(const char* name)
{
    const std::filesystem::path folder = std::filesystem::path(ZK_TEST_OUTPUT_DIR) / ("match-setup-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / name;
    std::filesystem::remove_all(file);
    return file.string();
}

std::string read_whole_file(const std::string& path)
{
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
