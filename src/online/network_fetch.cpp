#include "online/network.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>

namespace {

// One byte of a unit already begun: 1 read, 0 the peer closed, -1 a read error or the byte wait ran out.
int read_byte(int fd, char* out)
{
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, kNetByteWaitMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return -1;
        const ssize_t got = ::recv(fd, out, 1, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        return got < 0 ? -1 : static_cast<int>(got);
    }
}

int broken(Network& link, const char* text)
{
    std::strcpy(link.error, text);
    link.connected = 0;
    return -1;
}

}  // namespace

int net_fetch_buf(Network& link, NetUnit& unit)
{
    link.error[0] = '\0';
    const int readable = Network::wait_readable(link.socket_fd);
    if (readable < 0) return broken(link, "");
    if (readable == 0) return 1;

    std::memset(unit.data, 0, sizeof unit.data);
    unit.length = 0;
    unit.block_offset = -1;
    unit.block_length = 0;
    bool packet = false;
    std::size_t block_start = 0;     // 0: the text part has not ended yet
    std::size_t packet_end = kNetUnitLimit;
    bool end_known = false;
    std::size_t count = 0;
    for (;;) {
        if (count == kNetUnitLimit) return broken(link, "malformed packet");
        char byte;
        const int got = read_byte(link.socket_fd, &byte);
        // A peer that closes in the middle of a unit is a closed link, never a byte read again.
        if (got != 1) return broken(link, "");
        unit.data[count++] = byte;

        if (count == 2 && unit.data[0] == 'P' && unit.data[1] == '_') packet = true;
        if (byte == '\0' && block_start == 0) {
            if (!packet) return broken(link, "");
            block_start = count;
            continue;
        }
        if (!packet) {
            if (byte == '\n') break;
            continue;
        }
        if (block_start != 0 && !end_known && count == block_start + 4) {
            const auto* b = reinterpret_cast<const unsigned char*>(unit.data + block_start);
            const int32_t words = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                                       static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
            // The count comes from the peer: below one word, or more than the unit can hold, is no packet.
            if (words < 1 || static_cast<uint64_t>(block_start) + 4 * static_cast<uint64_t>(words) > kNetUnitLimit)
                return broken(link, "malformed packet");
            packet_end = block_start + 4 * static_cast<std::size_t>(words);
            end_known = true;
        }
        if (end_known && ((count == packet_end && byte == '\n') || count == packet_end + 1)) break;
    }
    unit.length = count;
    if (packet) {
        unit.block_offset = static_cast<int>(block_start);
        unit.block_length = packet_end - block_start;
    }
    return 0;
}
