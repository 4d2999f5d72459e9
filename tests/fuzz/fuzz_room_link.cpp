// Any bytes as what a chat-room's server sends: through a socket pair into a room link, polled as the program
// polls it. A FORWARD nobody vouches for never moves the link; the spectator list stays terminated.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

#include "match/turn/bout_list.h"
#include "online/lobby/room_link.h"

namespace {
bool vouch_nothing(const char*) { return false; }
long fixed_clock() { return 0; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::FILE* sink = std::fopen("/dev/null", "w");
    set_room_print_stream(sink);
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return 0;
    {
        RoomLink link;
        link.slot = 1;
        link.room_list_has = vouch_nothing;
        link.clock_seconds = fixed_clock;
        link.next_ping = 100;
        link.link.adopt(fds[0]);
        const size_t kept = size < 65536 ? size : 65536;
        if (kept > 0 && ::send(fds[1], data, kept, MSG_NOSIGNAL) < 0) std::abort();
        ::shutdown(fds[1], SHUT_WR);
        for (size_t polls = 0; polls <= kept && link.is_connected(); ++polls) {
            link.poll();
            if (link.is_connected() && link.link.socket_fd != fds[0]) std::abort();   // moved by a FORWARD
        }
    }
    ::close(fds[1]);
    const SpectatorList* specs = get_spectator_list(1);
    for (const auto& name : specs->names)
        if (strnlen(name, sizeof name) == sizeof name) std::abort();
    return 0;
}
