/*
 * Runs a program as a child process with its own arguments, environment and working folder, and
 * collects what it writes. One pass prepares the argument and environment arrays, forks, then
 * drains two pipes until both end or the time is up, and finally reaps the child for its status.
 * The public function repeats the pass as long as the error output reports that the display could
 * not be opened, ten times at most, and returns the last result.
 */
#include "run_program.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

ProgramRun run_once(const std::vector<std::string>& args, const std::vector<std::string>& extra_env,
                    const char* folder, int timeout_seconds)
{
    ProgramRun run;
    int out_pipe[2], err_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return run;
    std::vector<std::string> env;
    // The extra entries replace inherited ones of the same name.
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // The name keeps its "=", so an extra "PATH=x" replaces "PATH=..." but leaves
        // "PATH_INFO=..." alone.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& x : extra_env) replaced = replaced || x.rfind(name, 0) == 0;
        if (!replaced) env.push_back(entry);
    }
    for (const std::string& e : extra_env) env.push_back(e);
    std::vector<char*> argv, envp;
    // The arrays only point into the strings of args and env, which must not change until execve
    // has copied them.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        close(out_pipe[0]);
        close(err_pipe[0]);
        if (folder != nullptr && chdir(folder) != 0) _exit(126);
        execve(argv[0], argv.data(), envp.data());
        // _exit leaves the exit handlers and buffered output inherited from the test process
        // alone.
        _exit(127);
    }
    // The parent must give up its write ends, or the reads would never meet the end of the output.
    close(out_pipe[1]);
    close(err_pipe[1]);
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open_fds = 2;
    const time_t deadline = time(nullptr) + timeout_seconds;
    while (open_fds > 0 && time(nullptr) < deadline) {
        // Waits half a second at most, so the deadline is checked even when the child is silent.
        if (poll(fds, 2, 500) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP)) == 0) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof(buffer));
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                // End of output or a read error retires this pipe; poll ignores an entry whose
                // descriptor is -1.
                close(fds[i].fd);
                fds[i].fd = -1;
                --open_fds;
            }
        }
    }
    // A child still holding a pipe at the deadline is killed, so waitpid can return; its status
    // then stays -1.
    if (open_fds > 0) kill(pid, SIGKILL);
    for (pollfd& f : fds)
        if (f.fd >= 0) close(f.fd);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    return run;
}

}  // namespace

ProgramRun run_program(const std::vector<std::string>& args, const std::vector<std::string>& extra_env,
                       const char* folder, int timeout_seconds)
{
    // A display server started just before the tests may refuse its first clients for a moment.
    ProgramRun run;
    for (int attempt = 0; attempt < 10; ++attempt) {
        run = run_once(args, extra_env, folder, timeout_seconds);
        if (run.err.find("Couldn't open X11 display") == std::string::npos) break;
        usleep(300 * 1000);
    }
    return run;
}
