#pragma once
// Starts the stand-in game server of tools/stand_in as a child process, waits for the address it listens on,
// and reads its transcript back.
#include <chrono>
#include <csignal>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// A loopback address of this test process's own (127.<salt>.x.y from the process id), for stand-ins that must
// listen on fixed ports (the lobby's 22000 and 22001): runs side by side then rarely meet on one address.
inline std::string own_loopback_host(int salt)
{
    const int pid = static_cast<int>(getpid());
    return "127." + std::to_string(salt) + "." + std::to_string((pid / 250) % 250 + 1) + "." +
           std::to_string(pid % 250 + 1);
}

struct TranscriptLine {
    int client;
    std::string line;   // JSON escapes left as they are
    std::string record; // the whole JSON object
};

class StandIn {
public:
    // `folder` receives the port file and the transcript; `arguments` go after the fixed ones. The lobby
    // stand-in ("lobby.py") has two port files: the room list's is `port_file`, the join port's `join_port_file`.
    StandIn(const std::string& folder, std::vector<std::string> arguments, const std::string& script = "game_server.py")
        : port_file(folder + "/stand_in.port"), join_port_file(folder + "/join.port"),
          transcript_file(folder + "/transcript.jsonl")
    {
        const bool lobby = script == "lobby.py";
        std::vector<std::string> argv = {"python3", std::string(ZK_SOURCE_DIR) + "/tools/stand_in/" + script,
                                         lobby ? "--list-port-file" : "--port-file", port_file,
                                         "--transcript", transcript_file};
        if (lobby) argv.insert(argv.end(), {"--join-port-file", join_port_file});
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> raw;
        for (std::string& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        if (posix_spawnp(&pid, "python3", nullptr, nullptr, raw.data(), environ) != 0) pid = -1;
    }
    ~StandIn()
    {
        if (pid > 0 && wait_exit(0) == -1) {
            kill(pid, SIGTERM);
            int status = 0;
            waitpid(pid, &status, 0);
        }
    }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    // The "host:port" it listens on, once its port file is there; "" when it did not come up in time.
    std::string address(int wait_ms = 10000) { return address_in(port_file, wait_ms); }
    std::string join_address(int wait_ms = 10000) { return address_in(join_port_file, wait_ms); }
    std::string address_in(const std::string& file, int wait_ms)
    {
        for (int waited = 0; pid > 0 && waited < wait_ms; waited += 20) {
            std::ifstream in(file);
            std::string text;
            if (in && std::getline(in, text) && !text.empty()) return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return "";
    }
    // Its exit status once it ended within wait_ms, -1 while it still runs.
    int wait_exit(int wait_ms)
    {
        if (pid <= 0) return exit_status;
        for (int waited = 0;; waited += 20) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
                return exit_status;
            }
            if (waited >= wait_ms) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // Every record of the transcript; `line` filled for received lines.
    std::vector<TranscriptLine> transcript() const
    {
        static const std::regex received(R"re("client": (\d+), "line": "((?:[^"\\]|\\.)*)")re");
        std::vector<TranscriptLine> records;
        std::ifstream in(transcript_file);
        for (std::string text; std::getline(in, text);) {
            std::smatch m;
            if (std::regex_search(text, m, received)) records.push_back({std::stoi(m[1]), m[2], text});
            else records.push_back({0, "", text});
        }
        return records;
    }
    // The lines received from one client, in order.
    std::vector<std::string> lines_from(int client) const
    {
        std::vector<std::string> lines;
        for (const TranscriptLine& r : transcript())
            if (r.client == client) lines.push_back(r.line);
        return lines;
    }

    pid_t pid = -1;
    int exit_status = -1;
    std::string port_file;
    std::string join_port_file;
    std::string transcript_file;
};
