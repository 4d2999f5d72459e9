#pragma once
#include <atomic>
#include <memory>
#include <pthread.h>

// Thread and mutex wrappers on POSIX threads. A thread is never forced to end: one that does not
// finish within its stop time-out is detached (its state stays alive with it) and the program
// ends after it, so no lock is ever left held by a killed thread.

inline constexpr int kThreadStopTimeoutMs = 10000;

// An unnamed mutex. Recursive: the owning thread may lock it again, as callers nest locks.
struct Mutex {
    Mutex();
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;
    void lock();
    void unlock();

    pthread_mutex_t handle;
};

// Runs one function once on a thread with a copy of a text argument (the download daemon).
struct zk_fork {
    using Function = void (*)(const char* argument);

    zk_fork() = default;
    ~zk_fork();
    zk_fork(const zk_fork&) = delete;
    zk_fork& operator=(const zk_fork&) = delete;

    // 1 when a thread is already running (nothing changes) or could not be started; else 0.
    // The text is copied, cut to 255 characters.
    int run(Function function, const char* text);
    // 1 while the thread exists and its function has not returned.
    int is_running();
    // Waits up to timeout_ms for the thread; detaches it when it does not end. Non-zero when a
    // thread handle was released, 0 when idle.
    int stop(int timeout_ms = kThreadStopTimeoutMs);
    // What the running (or last) thread was given; null when none ran.
    Function function() const;
    const char* argument() const;

    struct State;

private:
    void reap_finished();
    std::shared_ptr<State> state_;
    pthread_t thread_{};
    bool has_thread_ = false;
};

// A worker thread: on_start once, then on_tick every interval ms while should_continue says yes
// and no stop was asked (the room-list refresh).
class WorkerThread {
public:
    using StartFunction = void (*)(WorkerThread* worker);
    using TickFunction = void (*)();
    using ContinueFunction = int (*)();

    WorkerThread(StartFunction on_start, TickFunction on_tick, ContinueFunction should_continue, int interval_ms);
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts the thread; "Failed to create thread" and 1 when it cannot. Callers check is_running first.
    int start();
    int is_running();
    // When running: asks it to stop and waits up to timeout_ms; a thread that does not end is detached.
    void stop(int timeout_ms = kThreadStopTimeoutMs);

    struct State;

private:
    void reap_finished();
    StartFunction on_start_;
    TickFunction on_tick_;
    ContinueFunction should_continue_;
    int interval_ms_;
    std::shared_ptr<State> state_;
    pthread_t thread_{};
    bool has_thread_ = false;
};
