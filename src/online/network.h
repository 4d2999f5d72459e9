#pragma once
// The program's one TCP connection class: the game-server link, the chat-room links and the room-list fetch
// are each one Network. A link sends bytes and fetches exactly one unit at a time: a text line ended by a line
// feed, or a "P_" packet (a text part, a zero byte, a block of 32-bit little-endian words whose first word N
// counts the block's words, then one trailing byte unless the block ends with a line feed). Nothing is
// buffered between fetches.
#include <cstddef>

constexpr int kDefaultGamePort = 20184;
constexpr std::size_t kNetUnitLimit = 4096;   // a unit on the wire, line feed or trailing byte included
constexpr int kNetSendWaitMs = 1000;          // per chunk: how long a send waits for the socket to take bytes
// Once a unit has begun, how long a fetch waits for each further byte: a peer that stops in the middle of a
// unit breaks the link instead of freezing the program.
constexpr int kNetByteWaitMs = 5000;

// One fetched unit. `data` always holds a zero byte after the unit, so a line can be read as a text.
struct NetUnit {
    char data[kNetUnitLimit + 1];
    std::size_t length = 0;         // bytes of the unit
    int block_offset = -1;          // packets: the index just after the zero byte, where the block begins; -1 a line
    std::size_t block_length = 0;   // packets: 4 x N bytes (the trailing byte is not part of the block)
    bool is_packet() const { return block_offset >= 0; }
};

class Network {
public:
    Network();
    ~Network();   // closes the link
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    // Connects to "host", "host:port" (a name or a dotted IPv4 address; port 20184 when none is given).
    // 0 on success; -1 with the last error set: "invalid port in %s", "invalid host in %s", the resolver's text,
    // the system's text when no socket can be made, or "socket wsa error %i" when the connection fails.
    // A connected link is closed first ("QUIT" is sent).
    int init(const char* address);
    // Takes over a socket that is already connected (a socket pair, an accepted peer); 0, or -1 for no socket.
    int adopt(int socket);
    int send_line(const char* text);   // net_send_buf of a zero-ended text
    // Connected: sends "QUIT\n", closes the socket, result 0. Otherwise closes whatever socket is left, result 1.
    int close();
    int is_connected() const { return connected; }
    const char* last_error() const { return error; }
    // "%s:%i" of the host and port; before any address was set, the default game server of the endpoint
    // settings (port 20184 when it names none). 0, or 1 with an empty text when no address is known.
    int address_text(char* buffer, std::size_t size) const;
    // A zero-timeout readability test: -1 error (or no socket), 1 readable (or closed by the peer), 0 not.
    static int wait_readable(int socket);

    int socket_fd;     // -1 when none (descriptor 0 is a valid socket)
    char error[512];   // the last failure, "" after a successful call
    int connected;     // 1 while connected
    char host[256];    // host part of the last address
    int port;          // port of the last address
};

// Sends every byte, waiting up to a second for the socket each time: 0, or -1 with the system's error text.
// The peer having closed is a failure like any other (no signal is raised).
int net_send_buf(Network& link, const char* data, std::size_t length);
// Reads one unit: 1 when nothing is waiting, 0 when a unit was read into `unit`, -1 on failure (the link is then
// marked not connected): a read error or a closed peer, a zero byte in a line, a byte wait running out, and
// "malformed packet" for a unit over 4,096 bytes or a block count below 1 or too large for the unit.
int net_fetch_buf(Network& link, NetUnit& unit);
// Network::close for a link that may be null, without a result.
void close_link(Network* link);

// Splits "host" or "host:port" into its parts (host buffer of host_size bytes): 0, or 1 with `error` set to
// "invalid port in %s" (nothing, or anything but a decimal number of 1 to 65535, after the colon) or
// "invalid host in %s" (an empty host, or one longer than the buffer).
int split_net_address(const char* address, char* host, std::size_t host_size, int* port, char* error,
                      std::size_t error_size);
