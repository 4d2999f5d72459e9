/*
 * Runs callbacks on POSIX threads and lets their owners wait for the end with a time limit. Each
 * start builds a State held by shared_ptr and hands the new thread its own reference, so the State
 * outlives whichever side lets go first. The thread marks its ThreadEnd last or nearly so, and the
 * owner then joins it, or detaches it on time-out. The handle and has_thread_ are plain fields
 * without a lock, so one thread should make the calls on an object.
 */
#include "shell/base/threads.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "shell/base/text_helpers.h"

Mutex::Mutex()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    // The type must be set before pthread_mutex_init reads the attributes; with a normal mutex a
    // nested lock by the owner would deadlock. Each lock still needs its own unlock.
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&handle, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

Mutex::~Mutex() { pthread_mutex_destroy(&handle); }

void Mutex::lock() { pthread_mutex_lock(&handle); }

void Mutex::unlock() { pthread_mutex_unlock(&handle); }

namespace {

// The end of a thread, signalled to whoever waits for it.
struct ThreadEnd {
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;

    void mark()
    {
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
        ended.notify_all();
    }
    bool wait(int timeout_ms)
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate covers an end marked before the wait began as well as spurious wake-ups.
        // False means the time ran out with finished still unset.
        return ended.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return finished; });
    }
    bool done()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return finished;
    }
};

// Waits up to timeout_ms for the thread's end and joins it; one that does not end is detached, never killed.
void join_or_detach(pthread_t thread, ThreadEnd& end, int timeout_ms, const char* what)
{
    if (end.wait(timeout_ms)) {
        pthread_join(thread, nullptr);
    } else {
        std::fprintf(stderr, "%s did not end within %i ms, detached\n", what, timeout_ms);
        pthread_detach(thread);
    }
}

}  // namespace

// Shared by the object and its thread, so a detached thread never touches a deleted object.
struct zk_fork::State {
    zk_fork::Function function = nullptr;
    char argument[256] = {};
    ThreadEnd end;
};

// The void pointer carries a heap-allocated shared_ptr. The thread copies it and deletes the
// holder, keeping its own reference until it returns.
static void* fork_body(void* raw)
{
    auto* held = static_cast<std::shared_ptr<zk_fork::State>*>(raw);
    std::shared_ptr<zk_fork::State> state = *held;
    delete held;
    state->function(state->argument);
    state->end.mark();
    return nullptr;
}

// May block for the default time-out while the function is still running.
zk_fork::~zk_fork() { stop(); }

// Joins without a noticeable wait, because the end is already marked. state_ is kept, so
// function() and argument() still answer for the last run.
void zk_fork::reap_finished()
{
    if (has_thread_ && state_->end.done()) {
        pthread_join(thread_, nullptr);
        has_thread_ = false;
    }
}

int zk_fork::run(Function function, const char* text)
{
    // Without this a thread that has finished but was not joined would count as running and block
    // the next run.
    reap_finished();
    if (has_thread_ || function == nullptr) return 1;
    auto state = std::make_shared<State>();
    state->function = function;
    n_strncpyz(state->argument, text == nullptr ? "" : text, sizeof(state->argument));
    auto* handed = new std::shared_ptr<State>(state);
    if (pthread_create(&thread_, nullptr, fork_body, handed) != 0) {
        // No thread took over the holder, so it is freed here. state_ is assigned only after
        // success and still describes the previous run.
        delete handed;
        return 1;
    }
    state_ = state;
    has_thread_ = true;
    return 0;
}

int zk_fork::is_running()
{
    reap_finished();
    return has_thread_ ? 1 : 0;
}

// Only waits: the function gets no signal to end early. A finished thread that was not yet joined
// also gives 1.
int zk_fork::stop(int timeout_ms)
{
    if (!has_thread_) return 0;
    join_or_detach(thread_, state_->end, timeout_ms, "zk_fork::stop thread");
    has_thread_ = false;
    return 1;
}

zk_fork::Function zk_fork::function() const { return state_ ? state_->function : nullptr; }

const char* zk_fork::argument() const { return state_ ? state_->argument : nullptr; }

// stop and running are atomic because both threads use them while the worker runs. The callbacks
// and the interval are set before the thread is created and only read afterwards.
struct WorkerThread::State {
    std::atomic<int> stop{0};
    std::atomic<int> running{0};
    WorkerThread::TickFunction on_tick = nullptr;
    WorkerThread::ContinueFunction should_continue = nullptr;
    int interval_ms = 0;
    WorkerThread::StartFunction on_start = nullptr;
    WorkerThread* worker = nullptr;
    ThreadEnd end;
};

static void* worker_body(void* raw)
{
    auto* held = static_cast<std::shared_ptr<WorkerThread::State>*>(raw);
    std::shared_ptr<WorkerThread::State> state = *held;
    delete held;
    if (state->on_start != nullptr) state->on_start(state->worker);
    // A null should_continue means no ticks at all, though on_start still runs.
    if (state->should_continue != nullptr && state->should_continue() != 0) {
        for (;;) {
            if (state->on_tick != nullptr) state->on_tick();
            // A stop request is seen only after the current tick and the whole sleep. With an
            // interval of 15,000 ms, a stop made early in the sleep outlasts the default 10,000 ms
            // and the worker is detached.
            std::this_thread::sleep_for(std::chrono::milliseconds(state->interval_ms));
            if (state->stop.load() == 1) break;
            if (state->should_continue() == 0) break;
        }
    }
    // Marked ended before running drops, so a caller that sees "not running" can always join.
    state->end.mark();
    state->running.store(0);
    return nullptr;
}

// Only stores the settings; start copies them into a fresh State for each thread.
WorkerThread::WorkerThread(StartFunction on_start, TickFunction on_tick, ContinueFunction should_continue,
                           int interval_ms)
    : on_start_(on_start), on_tick_(on_tick), should_continue_(should_continue), interval_ms_(interval_ms)
{
}

WorkerThread::~WorkerThread() { stop(); }

void WorkerThread::reap_finished()
{
    if (has_thread_ && state_->end.done()) {
        pthread_join(thread_, nullptr);
        has_thread_ = false;
    }
}

int WorkerThread::start()
{
    reap_finished();
    // A caller that skipped is_running: the old thread keeps its own state and is left to end alone.
    if (has_thread_) pthread_detach(thread_);
    has_thread_ = false;
    auto state = std::make_shared<State>();
    state->on_start = on_start_;
    state->on_tick = on_tick_;
    state->should_continue = should_continue_;
    state->interval_ms = interval_ms_;
    state->worker = this;
    // Set before the thread exists, so is_running cannot report 0 between a successful start and
    // the worker's first step.
    state->running.store(1);
    auto* handed = new std::shared_ptr<State>(state);
    if (pthread_create(&thread_, nullptr, worker_body, handed) != 0) {
        delete handed;
        std::fputs("Failed to create thread\n", stderr);
        return 1;
    }
    state_ = state;
    has_thread_ = true;
    return 0;
}

// Reads the flag only and joins nothing; a finished thread is joined by the next start or stop.
int WorkerThread::is_running() { return state_ && state_->running.load() != 0 ? 1 : 0; }

void WorkerThread::stop(int timeout_ms)
{
    if (!state_ || state_->running.load() == 0) {
        reap_finished();
        return;
    }
    state_->stop.store(1);
    join_or_detach(thread_, state_->end, timeout_ms, "WorkerThread::stop worker");
    has_thread_ = false;
    // A joined worker may have cleared this itself, but a detached one has not, and the object
    // must stop reporting it as running.
    state_->running.store(0);
}
