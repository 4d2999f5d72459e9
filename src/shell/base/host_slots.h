#pragma once
// A host is a record of function slots through which one library calls the layers above it; there is one
// host per library that calls upward. Its slot table names every slot with its place in the record, so the
// program's wiring test can tell which slots still hold their defaults.
#include <cstddef>
#include <string>
#include <vector>

struct HostSlot {
    const char* name;
    std::size_t offset;  // in the record
};

// One row of a host's slot table: ZK_HOST_SLOT(MatchHost, clock_ms).
#define ZK_HOST_SLOT(Record, slot) HostSlot{#slot, offsetof(Record, slot)}

// True when the table names every slot of a record of `record_size` bytes once: one row per function
// pointer, no offset twice. A host checks its table with it in a static_assert, so a slot added to the
// record without its row (or a row twice) does not build.
template <std::size_t N>
constexpr bool host_table_covers(const HostSlot (&rows)[N], std::size_t record_size)
{
    constexpr std::size_t slot_size = sizeof(void (*)());
    if (N * slot_size != record_size) return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (rows[i].offset % slot_size != 0 || rows[i].offset >= record_size) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (rows[j].offset == rows[i].offset) return false;
    }
    return true;
}

// A host as the wiring test reads it: its name, its slot table, the record in use and its defaults.
struct HostView {
    const char* host;
    const HostSlot* rows;
    std::size_t count;
    const void* record;
    const void* defaults;
};

// The names of the slots of the record that still hold their defaults, in table order.
std::vector<std::string> slots_at_default(const HostView& view);
// The names of the slots in which `after` differs from `before` (two records of the view's host).
std::vector<std::string> slots_changed(const HostView& view, const void* before, const void* after);
