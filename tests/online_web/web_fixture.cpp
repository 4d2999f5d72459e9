/*
 * Gives each web test a folder and a local web server of its own, and supplies the file, log and
 * transcript helpers the tests check with. SetUp makes the folder, changes into it, starts the
 * server and only then fills in the hosts, because the port is known only once the server reports
 * it. The server runs as a child process that prints its port on a pipe, and later requests are
 * read back from its transcript file. The helpers use relative paths, so they depend on the
 * current folder SetUp has chosen. TearDown ends the child before it restores the hosts and the
 * previous folder.
 */
#include "web_fixture.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "online/web/md5_helpers.h"
#include "online/web/update_list.h"
#include "online/web/web_hosts.h"
#include "online/web/web_login.h"
#include "shell/base/program_options.h"

extern char** environ;

namespace fs = std::filesystem;

int WebStandIn::start(const std::string& root, const std::string& transcript)
{
    int out[2];
    if (pipe(out) != 0) return 1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end, so the line it prints with its
    // port arrives here.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string script = std::string(ZK_SOURCE_DIR) + "/tools/web_standin.py";
    std::vector<std::string> args = {"python3", script, "--root", root, "--transcript", transcript,
                                     "--lifetime", "240", "--hang-seconds", "60"};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must stay unchanged until the spawn is
    // done. The list has to end in a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its own write end. Otherwise a child that exits early would never
    // show as end of file, and the wait below would run to its timeout.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        pid = -1;
        return 1;
    }
    std::string line;
    pollfd watch{out[0], POLLIN, 0};
    // The line may come in pieces, so reading goes on until a newline is seen. The ten seconds
    // apply to each wait, not to the whole loop.
    while (line.find('\n') == std::string::npos && poll(&watch, 1, 10000) > 0) {
        char buffer[64];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    if (std::sscanf(line.c_str(), "PORT %d", &port) != 1) {
        // The child may still be running when no port could be read, so it is ended here before
        // the failure is returned.
        stop();
        return 1;
    }
    return 0;
}

void WebStandIn::stop()
{
    // kill takes 0 and negative numbers as groups of processes, so they must not get that far.
    // This also makes a second call harmless, as when the destructor follows TearDown.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status;
    // Waiting collects the child's exit status, so it does not linger as a zombie, and ensures it
    // has ended before the test goes on.
    waitpid(pid, &status, 0);
    pid = -1;
}

void WebTest::SetUp()
{
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Names of parameterised tests contain slashes, which would turn into nested folders.
    for (char& c : name)
        if (c == '/') c = '_';
    folder = std::string(ZK_TEST_OUTPUT_DIR) + "/online_web/" + name;
    fs::remove_all(folder);
    fs::create_directories(folder + "/site/files");
    char previous[PATH_MAX];
    previous_folder_ = getcwd(previous, sizeof previous) != nullptr ? previous : "";
    ASSERT_EQ(chdir(folder.c_str()), 0);
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    // The child inherits the current folder, so "site" and "transcript.jsonl" are found only
    // because chdir came first.
    ASSERT_EQ(stand_in.start("site", "transcript.jsonl"), 0) << "the web stand-in did not start";
    web_hosts = WebHosts{};
    web_hosts.login = host();
    web_hosts.forum = host();
    web_hosts.content = host();
    web_hosts.web_site = "www.example.test";
    reset_options_to_defaults();
    option_table[OPT_AUTOUPDATE].value = 1;
    // The flag, the options and the login state belong to the process, so what one test leaves
    // behind would otherwise reach the next.
    update_stop_flag.store(0);
    clear_logged_in();
}

void WebTest::TearDown()
{
    stand_in.stop();
    web_hosts = WebHosts{};
    // Later tests in this process would run from the wrong folder, so failing to return ends the
    // whole program.
    if (!previous_folder_.empty() && chdir(previous_folder_.c_str()) != 0) std::abort();
}

std::string WebTest::host() const { return "127.0.0.1:" + std::to_string(stand_in.port); }

std::string WebTest::base() const { return "http://" + host(); }

void write_file(const std::string& path, const std::string& bytes)
{
    const fs::path p(path);
    // A bare name such as "default.cfg" has no parent folder to create.
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the bytes are written
    // out before the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return "(missing)";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool exists(const std::string& path)
{
    std::error_code error;
    // symlink_status does not follow links, so a link whose target is gone still counts. An error
    // gives false instead of an exception.
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

std::vector<std::string> WebTest::transcript() const
{
    std::vector<std::string> lines;
    std::ifstream in("transcript.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

int WebTest::requests_for(const std::string& path) const
{
    int n = 0;
    // The closing quote makes the match exact: "/cp/a" does not count a request for "/cp/ab".
    const std::string key = "\"path\": \"" + path + "\"";
    for (const auto& line : transcript())
        if (line.find(key) != std::string::npos) ++n;
    return n;
}

bool WebTest::wait_until(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last look, for a condition that came true during the final sleep.
    return condition();
}

std::vector<std::string> update_log_lines()
{
    std::vector<std::string> lines;
    // The stamp is 10 characters of date, a space, 8 of time and a space: 20 in all. A line no
    // longer than that is returned whole.
    std::ifstream in("autoupdate.log");
    // "dd-mm-yyyy hh:mm:ss " leads every line.
    for (std::string line; std::getline(in, line);) lines.push_back(line.size() > 20 ? line.substr(20) : line);
    return lines;
}

std::string md5_of(const std::string& bytes)
{
    char hex[kMd5HexSize];
    // No length is passed along, so bytes must not contain a zero byte.
    md5_hex_string(bytes.c_str(), hex, sizeof hex);
    return hex;
}
