/*
 * Compares two records slot by slot, using the offsets in the host's table, and collects the names
 * of equal or differing slots.
 */
#include "shell/base/host_slots.h"

#include <cstring>

namespace {

bool same_slot(const void* a, const void* b, std::size_t offset)
{
    // The bytes are compared because the slots have different function types; each is taken to be
    // as large as a plain function pointer.
    return std::memcmp(static_cast<const char*>(a) + offset, static_cast<const char*>(b) + offset,
                       sizeof(void (*)())) == 0;
}

}  // namespace

std::vector<std::string> slots_at_default(const HostView& view)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < view.count; ++i)
        if (same_slot(view.record, view.defaults, view.rows[i].offset)) names.emplace_back(view.rows[i].name);
    return names;
}

std::vector<std::string> slots_changed(const HostView& view, const void* before, const void* after)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < view.count; ++i)
        if (!same_slot(before, after, view.rows[i].offset)) names.emplace_back(view.rows[i].name);
    return names;
}
