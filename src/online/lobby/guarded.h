#pragma once
// A value shared between the room-list worker and the main thread: one side publishes a whole copy, the other
// takes one. Each lock is held for one copy or one flag access, never two at once.
#include <mutex>

template <class T>
struct Guarded {
    T value{};
    bool fresh = false;
    std::mutex flag_lock;
    std::mutex value_lock;

    void publish(const T& v)
    {
        {
            std::lock_guard<std::mutex> hold(value_lock);
            value = v;
        }
        std::lock_guard<std::mutex> hold(flag_lock);
        fresh = true;
    }
    // Copies the value out and clears the fresh flag.
    void take(T& out)
    {
        peek(out);
        std::lock_guard<std::mutex> hold(flag_lock);
        fresh = false;
    }
    // Copies the value out and leaves the flag.
    void peek(T& out)
    {
        std::lock_guard<std::mutex> hold(value_lock);
        out = value;
    }
    // take, but only when the value lock is free at once: false (and `out` untouched) otherwise.
    bool try_take(T& out)
    {
        {
            std::unique_lock<std::mutex> hold(value_lock, std::try_to_lock);
            if (!hold.owns_lock()) return false;
            out = value;
        }
        std::lock_guard<std::mutex> hold(flag_lock);
        fresh = false;
        return true;
    }
    bool is_fresh()
    {
        std::lock_guard<std::mutex> hold(flag_lock);
        return fresh;
    }
};
