#include <cstring>

#include "online/server_session.h"

namespace {

// One unit through the dispatcher: a line as it came; a packet as its text part and then its block, the block
// only when the text part asked for one.
void dispatch_unit(ServerSession& session, const NetUnit& unit, const SessionCalls& calls)
{
    if (!unit.is_packet()) {
        calls.dispatch(kNetworkLineMode, unit.data, unit.length, &session.block_pending);
        // A packed keyword that came as a plain line has no block behind it on the wire: the next unit is a
        // line of its own, never that block.
        session.block_pending = 0;
        return;
    }
    const std::size_t text_length = static_cast<std::size_t>(unit.block_offset) - 1;
    calls.dispatch(kNetworkLineMode, unit.data, text_length, &session.block_pending);
    if (session.block_pending != 0)
        calls.dispatch(kNetworkLineMode, unit.data + unit.block_offset, unit.block_length, &session.block_pending);
    session.block_pending = 0;
}

}  // namespace

void poll_server_link(ServerSession& session, const SessionCalls& calls)
{
    if (++session.poll_counter >= kPollEveryFrames) {
        session.poll_counter = 0;
        // The unit is static: 4 KiB is too much for the frame callback's stack, and the poll is main-thread only.
        static NetUnit unit;
        for (int n = 0; n < kUnitsPerPoll; ++n) {
            // A handler may have closed the link (KICK) or opened another (FORWARD): read only a live link.
            if (!session.link.is_connected()) break;
            const int fetched = net_fetch_buf(session.link, unit);
            if (fetched == 1) break;
            if (fetched < 0) {
                // The server went away or spoke garbage: say so rather than sit on a dead link.
                drop_server_link(session, calls);
                return;
            }
            dispatch_unit(session, unit, calls);
        }
    }
    if (!session.link.is_connected()) return;
    const int now = calls.clock_ms();
    if (session.next_ping < now) {
        session.next_ping = now + kPingIntervalMs;
        send_server_line(session, format_client_line("ping"), calls);
    }
}
