// Start-up of the zelkadon binary: from process start (fork) to the first presented frame, and the
// peak resident memory after two seconds of idle frames (VmHWM). The program reports both itself when
// ZK_QUIT_AFTER_FRAMES is set; this harness starts it and reads its lines.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#ifdef ZK_BINARY

namespace {

struct StartupRun {
    double first_frame_ms = -1;
    long vmhwm_kb = -1;
    int status = -1;
};

// Idle frames after the first: about two seconds at the default 30 frames a second.
constexpr const char* kIdleFrames = "ZK_QUIT_AFTER_FRAMES=60";

StartupRun start_once()
{
    StartupRun result;
    int out[2];
    if (pipe(out) != 0) return result;
    const auto begin = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        putenv(const_cast<char*>(kIdleFrames));
        if (std::getenv("SDL_AUDIODRIVER") == nullptr) putenv(const_cast<char*>("SDL_AUDIODRIVER=dummy"));
        const char* argv[] = {ZK_BINARY, nullptr};
        execv(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    close(out[1]);
    std::FILE* lines = fdopen(out[0], "r");
    char line[256];
    while (lines != nullptr && std::fgets(line, sizeof(line), lines) != nullptr) {
        if (std::strstr(line, "zelkadon: first frame presented") != nullptr && result.first_frame_ms < 0) {
            result.first_frame_ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        }
        long kb = 0;
        if (std::sscanf(line, "zelkadon: VmHWM %ld kB", &kb) == 1) result.vmhwm_kb = kb;
    }
    if (lines != nullptr) std::fclose(lines);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    return result;
}

void BM_StartupToFirstFrame(benchmark::State& state)
{
    double total_ms = 0, peak_kb = 0;
    int runs = 0;
    for (auto _ : state) {
        // An X server that resets after its last client left refuses connections for a moment.
        StartupRun run = start_once();
        for (int retry = 0; retry < 5 && run.first_frame_ms < 0; ++retry) {
            usleep(300000);
            run = start_once();
        }
        if (run.status != 0 || run.first_frame_ms < 0) {
            state.SkipWithError("zelkadon did not present a frame (is a display available?)");
            return;
        }
        state.SetIterationTime(run.first_frame_ms / 1000.0);
        total_ms += run.first_frame_ms;
        if (run.vmhwm_kb > peak_kb) peak_kb = static_cast<double>(run.vmhwm_kb);
        ++runs;
    }
    state.counters["first_frame_ms"] = total_ms / runs;
    state.counters["idle_VmHWM_kB"] = peak_kb;
}

}  // namespace

BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

#endif

BENCHMARK_MAIN();
