/*
 * Decides whether a web address or document may be opened and hands it to the desktop's opener.
 * open_with_shell leaves full screen, asks shell_open_allowed for the resolved target and passes
 * that to shell_open_launcher, by default xdg-open started through spawn_detached.
 */
#include "shell/platform/shell_open.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/base/program_folder.h"
#include "shell/base/text_helpers.h"
#include "shell/platform/video_requests.h"

static int launch_xdg_open(const char* target)
{
    const char* argv[] = {"xdg-open", target, nullptr};
    return spawn_detached(argv);
}

int (*shell_open_launcher)(const char* target) = launch_xdg_open;

int spawn_detached(const char* const* argv)
{
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
        // The middle process exits at once; the grandchild is adopted by init and reaped there.
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp(argv[0], const_cast<char* const*>(argv));
            // _exit skips the exit handlers and stdio buffers copied from the parent. The code 127
            // reaches nobody here: a result of 0 means both forks worked, not that the program was
            // found.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // A signal can interrupt the wait; without the retry the middle process would stay unreaped.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}

static bool is_web_address(const char* path)
{
    return strncasecmp(path, "http://", 7) == 0 || strncasecmp(path, "https://", 8) == 0;
}

int shell_open_allowed(const char* path, char* resolved, unsigned long size)
{
    if (path == nullptr || path[0] == '\0') return 0;
    // The unsigned cast lets bytes from 128 up, as in UTF-8 names, pass instead of counting as
    // negative.
    for (const char* p = path; *p != '\0'; ++p)
        if (static_cast<unsigned char>(*p) < 32 || *p == 127) return 0;
    if (is_web_address(path)) {
        n_strncpyz(resolved, path, size);
        // An address that does not fit is refused rather than opened cut short.
        return std::strlen(path) < size ? 1 : 0;
    }
    // A document: only an existing file whose real path lies inside the program folder.
    char real[PATH_MAX], folder[PATH_MAX];
    const char* base = program_folder.empty() ? "." : program_folder.c_str();
    // Resolving both sides removes links and ".." parts before the prefixes are compared.
    if (realpath(path, real) == nullptr || realpath(base, folder) == nullptr) return 0;
    const std::size_t n = std::strlen(folder);
    // For the folder "/opt/game", "/opt/game2/a" matches 9 characters but has '2' next and is
    // refused. The root folder already ends in its slash, hence the exception.
    if (std::strncmp(real, folder, n) != 0 || (real[n] != '/' && !(n == 1 && folder[0] == '/'))) return 0;
    if (std::strlen(real) >= size) return 0;
    n_strncpyz(resolved, real, size);
    return 1;
}

int open_with_shell(const char* path)
{
    if (path == nullptr) return 3;
    if (is_fullscreen()) toggle_fullscreen();
    char target[PATH_MAX];
    if (!shell_open_allowed(path, target, sizeof(target))) {
        std::fprintf(stderr, "open_with_shell refused %.200s\n", path);
        return 1;
    }
    return shell_open_launcher(target) == 0 ? 0 : 1;
}
