/*
 * Runs a recursive mutex, the one-shot thread runner zk_fork and the looping WorkerThread on real
 * threads. The callbacks are plain functions, so they report through file-wide variables that
 * outlive the object under test, and tests that count calls reset the counters before they start a
 * thread. release_fork and keep_going are gates that hold a thread inside its callback or loop,
 * and wait_until polls until the thread has reached the state a test needs. The stuck-thread tests
 * leave a detached thread behind and wait for it to finish before they return.
 */
#include "shell/base/threads.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

std::atomic<int> release_fork{0};
std::atomic<int> fork_calls{0};
// Not atomic: tests read it only after they have seen the count rise or the thread end.
std::string fork_seen;

void blocking_function(const char* argument)
{
    // The text is stored before the count rises, so a test that sees fork_calls at 1 can read
    // fork_seen without a race.
    fork_seen = argument;
    ++fork_calls;
    while (release_fork.load() == 0) std::this_thread::sleep_for(1ms);
}

void other_function(const char*) { ++fork_calls; }

bool wait_until(const std::function<bool()>& condition)
{
    // Gives up after 5000 sleeps, five seconds or more. The condition is evaluated once more for
    // the result, so it must stay true once it has become true.
    for (int i = 0; i < 5000 && !condition(); ++i) std::this_thread::sleep_for(1ms);
    return condition();
}

}  // namespace

TEST(Mutex, IsRecursive)
{
    Mutex m;
    m.lock();
    m.lock();  // the owner locks again without a deadlock
    m.unlock();
    std::atomic<int> got{0};
    std::thread other([&] {
        m.lock();
        got = 1;
        m.unlock();
    });
    // Time for the other thread to reach its lock. A slow start cannot fail the test, because got
    // is 0 either way.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(got.load(), 0);  // still held once
    m.unlock();
    other.join();
    EXPECT_EQ(got.load(), 1);
}

TEST(ZkFork, RunWhileBusyKeepsFirst)
{
    release_fork = 0;
    fork_calls = 0;
    zk_fork f;
    EXPECT_EQ(f.is_running(), 0);
    EXPECT_EQ(f.stop(), 0);
    EXPECT_EQ(f.run(blocking_function, "first"), 0);
    // The first function must be inside its wait before the second run is tried, or the thread
    // might not be busy yet.
    ASSERT_TRUE(wait_until([] { return fork_calls.load() == 1; }));
    EXPECT_EQ(f.is_running(), 1);
    // A refused run returns 1 and leaves the stored function and argument as they were.
    EXPECT_EQ(f.run(other_function, "second"), 1);
    EXPECT_EQ(f.function(), &blocking_function);
    EXPECT_STREQ(f.argument(), "first");
    release_fork = 1;
    ASSERT_TRUE(wait_until([&] { return f.is_running() == 0; }));
    EXPECT_EQ(fork_seen, "first");
    // Idle again: it runs once more.
    EXPECT_EQ(f.run(other_function, "again"), 0);
    // stop gives non-zero when there was a thread to end, against 0 on the idle object above. The
    // total of 2 is "first" and "again"; "second" never ran.
    EXPECT_NE(f.stop(), 0);
    EXPECT_EQ(fork_calls.load(), 2);
}

TEST(ZkFork, NoFunctionNoThread)
{
    zk_fork f;
    EXPECT_EQ(f.run(nullptr, "x"), 1);
    EXPECT_EQ(f.is_running(), 0);
}

TEST(ZkFork, LongArgumentIsCut)
{
    // The gate is open beforehand, so the function returns by itself and stop has nothing to wait
    // out.
    release_fork = 1;
    zk_fork f;
    const std::string long_text(300, 'a');
    EXPECT_EQ(f.run(blocking_function, long_text.c_str()), 0);
    EXPECT_NE(f.stop(), 0);
    EXPECT_EQ(fork_seen, std::string(255, 'a'));
}

TEST(ZkFork, ThreadThatDoesNotEndIsDetachedNotKilled)
{
    release_fork = 0;
    fork_calls = 0;
    Mutex held;
    {
        zk_fork f;
        ASSERT_EQ(f.run(blocking_function, "stuck"), 0);
        ASSERT_TRUE(wait_until([] { return fork_calls.load() == 1; }));
        testing::internal::CaptureStderr();
        EXPECT_NE(f.stop(50), 0);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("zk_fork::stop thread did not end within 50 ms"),
                  std::string::npos);
        EXPECT_EQ(f.is_running(), 0);
    }  // the object is gone; the thread still runs on its own state
    // Opened only after the zk_fork is destroyed. The thread polls every millisecond, so 20 ms
    // lets it leave before the next test closes the gate again.
    release_fork = 1;
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(fork_seen, "stuck");
}

namespace {

std::atomic<int> starts{0}, ticks{0}, keep_going{1};
std::atomic<WorkerThread*> started_worker{nullptr};
std::chrono::steady_clock::time_point tick_times[8];

void on_start(WorkerThread* w)
{
    started_worker = w;
    ++starts;
}
void on_tick()
{
    // n is the number of this tick, from 0. The count rises before the time is stored, so
    // tick_times is read only after the worker has ended.
    const int n = ticks++;
    if (n < 8) tick_times[n] = std::chrono::steady_clock::now();
}
int should_continue() { return keep_going.load(); }
// Asked before each tick: yes at 0, 1 and 2, no at 3, which makes three ticks when ticks starts at
// 0.
int continue_three_ticks() { return ticks.load() < 3 ? 1 : 0; }
void endless_tick() { std::this_thread::sleep_for(200ms); }

}  // namespace

TEST(WorkerThread, NoContinueRunsStartOnly)
{
    starts = ticks = 0;
    keep_going = 0;
    WorkerThread w(on_start, on_tick, should_continue, 1);
    EXPECT_EQ(w.is_running(), 0);
    w.stop();  // not running: nothing
    ASSERT_EQ(w.start(), 0);
    ASSERT_TRUE(wait_until([&] { return w.is_running() == 0; }));
    EXPECT_EQ(starts.load(), 1);
    EXPECT_EQ(ticks.load(), 0);
    EXPECT_EQ(started_worker.load(), &w);
}

TEST(WorkerThread, TicksUntilContinueSaysNoAndRestarts)
{
    starts = ticks = 0;
    WorkerThread w(on_start, on_tick, continue_three_ticks, 1);
    ASSERT_EQ(w.start(), 0);
    ASSERT_TRUE(wait_until([&] { return w.is_running() == 0; }));
    EXPECT_EQ(ticks.load(), 3);
    // Even at 1 ms the worker sleeps between ticks.
    for (int i = 1; i < 3; ++i) EXPECT_GE(tick_times[i] - tick_times[i - 1], 1ms);
    // Only ticks goes back to 0. starts keeps its 1 from the first start, so the restart brings it
    // to 2.
    ticks = 0;
    ASSERT_EQ(w.start(), 0);
    ASSERT_TRUE(wait_until([&] { return w.is_running() == 0; }));
    EXPECT_EQ(starts.load(), 2);
    EXPECT_EQ(ticks.load(), 3);
}

TEST(WorkerThread, MissingCallbacksEndAtOnce)
{
    WorkerThread w(nullptr, nullptr, nullptr, 1);
    ASSERT_EQ(w.start(), 0);
    ASSERT_TRUE(wait_until([&] { return w.is_running() == 0; }));
}

TEST(WorkerThread, StopEndsLoop)
{
    starts = ticks = 0;
    keep_going = 1;
    WorkerThread w(on_start, on_tick, should_continue, 2);
    ASSERT_EQ(w.start(), 0);
    ASSERT_TRUE(wait_until([] { return ticks.load() >= 2; }));
    w.stop();
    EXPECT_EQ(w.is_running(), 0);
    // Taken after stop returned; the 20 ms that follow would hold up to ten more ticks of a 2 ms
    // worker.
    const int after = ticks.load();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ticks.load(), after);
}

TEST(WorkerThread, StuckWorkerIsDetached)
{
    keep_going = 1;
    // On the heap, so that it can be deleted while its thread still sleeps in endless_tick.
    auto* w = new WorkerThread(on_start, endless_tick, should_continue, 1);
    ASSERT_EQ(w->start(), 0);
    // Lets the worker get into its 200 ms tick, which then outlasts the 10 ms that stop allows.
    std::this_thread::sleep_for(20ms);
    testing::internal::CaptureStderr();
    w->stop(10);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("WorkerThread::stop worker did not end within 10 ms"),
              std::string::npos);
    EXPECT_EQ(w->is_running(), 0);
    delete w;  // the detached thread keeps its own state and ends after its tick
    std::this_thread::sleep_for(400ms);
}
