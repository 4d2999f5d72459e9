/*
 * Keeps the received records for players 0 and 1 in static storage, where they start zeroed, and
 * hands them out by pointer, copies them or clears them; it also gives each slot's default colour.
 */
#include "particles/customs_record.h"

#include <iterator>
#include <type_traits>

static_assert(std::is_trivially_copyable_v<CustomsRecord>, "records are zeroed and copied as plain data");

namespace {
CustomsRecord received[CUSTOMS_PLAYERS];
constexpr int kDefaultColours[] = {3, 5, 10, 6};  // dark_red, dark_blue, green, purple
}  // namespace

CustomsRecord* customs_record(int n) { return n >= 0 && n < CUSTOMS_PLAYERS ? &received[n] : nullptr; }

int copy_received_customs(int n, CustomsRecord& target)
{
    const CustomsRecord* from = customs_record(n);
    if (from == nullptr) return 1;
    // Replaces the whole target, `active` included, so a record that received nothing copies as
    // zeros.
    target = *from;
    return 0;
}

void clear_received_customs()
{
    for (CustomsRecord& r : received) r = CustomsRecord{};
}

int customs_default_colour(int slot)
{
    return slot >= 0 && slot < static_cast<int>(std::size(kDefaultColours)) ? kDefaultColours[slot] : 0;
}
