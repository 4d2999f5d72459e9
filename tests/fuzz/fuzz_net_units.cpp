// Any bytes from a peer: the link reads them unit by unit until it breaks, and every unit it hands out stays
// inside its buffer with the packet's block inside the unit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "online/network.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return 0;
    // Whatever fits in the pair's buffer is what the peer managed to send before it closed.
    fcntl(fds[1], F_SETFL, O_NONBLOCK);
    for (size_t done = 0; done < size;) {
        const ssize_t n = send(fds[1], data + done, size - done, MSG_NOSIGNAL);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    close(fds[1]);
    Network link;
    link.adopt(fds[0]);
    static NetUnit unit;
    for (int units = 0; units < 100000; ++units) {
        const int result = net_fetch_buf(link, unit);
        if (result != 0) break;
        if (unit.length == 0 || unit.length > kNetUnitLimit || unit.data[unit.length] != '\0') std::abort();
        if (unit.is_packet() && (unit.block_length < 4 || unit.block_offset + unit.block_length > unit.length))
            std::abort();
    }
    return 0;
}
