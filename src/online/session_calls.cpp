/*
 * Holds the program's one SessionCalls record, which starts with functions that do nothing, so the
 * session can run before real ones are filled in. program_session_calls hands out a reference that
 * callers write through, and the reset copies the defaults back over it.
 */
#include "online/server_session.h"

namespace {

void no_print(const char*, int) {}
void nothing() {}
void no_dispatch(int, const char*, std::size_t, unsigned char* pending)
{
    // With the flag cleared, the poll skips the packet's block after its text part.
    if (pending != nullptr) *pending = 0;
}
int zero() { return 0; }

constexpr SessionCalls kDefaultCalls = {
    .print = no_print,
    .prepare_server_match = nothing,
    .start_mp_game = nothing,
    .clear_bout_list = nothing,
    .dispatch = no_dispatch,
    .clock_ms = zero,
    .beginner = zero,
};

#define SLOT(name) ZK_HOST_SLOT(SessionCalls, name)
constexpr HostSlot kSlots[] = {
    SLOT(print), SLOT(prepare_server_match), SLOT(start_mp_game), SLOT(clear_bout_list), SLOT(dispatch),
    SLOT(clock_ms), SLOT(beginner),
};
#undef SLOT
static_assert(host_table_covers(kSlots, sizeof(SessionCalls)), "every SessionCalls slot needs its row in kSlots");

SessionCalls calls = kDefaultCalls;

}  // namespace

SessionCalls& program_session_calls() { return calls; }

void reset_program_session_calls() { calls = kDefaultCalls; }

HostView program_session_calls_view()
{
    return HostView{"SessionCalls", kSlots, sizeof kSlots / sizeof kSlots[0], &calls, &kDefaultCalls};
}
