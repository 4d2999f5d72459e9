#pragma once
// Test helpers: connected socket pairs, loopback listeners, and reading what a peer sent.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// Both ends of a connected stream pair; `ours` goes into a Network, `peer` is the far side.
struct SocketPair {
    SocketPair()
    {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0) {
            ours = fds[0];
            peer = fds[1];
        }
    }
    ~SocketPair()
    {
        close_peer();
        // `ours` normally belongs to the Network that adopted it.
    }
    SocketPair(const SocketPair&) = delete;
    SocketPair& operator=(const SocketPair&) = delete;

    bool write(const std::string& bytes) const
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(peer, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    // Everything the peer side can read within wait_ms of quiet.
    std::string read_all(int wait_ms = 200) const
    {
        std::string text;
        char buffer[4096];
        for (;;) {
            pollfd p{peer, POLLIN, 0};
            if (::poll(&p, 1, wait_ms) <= 0) break;
            const ssize_t n = ::recv(peer, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }
    void close_peer()
    {
        if (peer >= 0) ::close(peer);
        peer = -1;
    }

    int ours = -1;
    int peer = -1;
};

// A listening TCP socket on a loopback address; port 0 picks a free one.
struct Listener {
    explicit Listener(const char* address = "127.0.0.1", int wanted_port = 0)
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(wanted_port));
        inet_pton(AF_INET, address, &a.sin_addr);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 8) != 0) {
            ::close(fd);
            fd = -1;
            return;
        }
        socklen_t size = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
        port = ntohs(a.sin_port);
    }
    ~Listener()
    {
        if (accepted >= 0) ::close(accepted);
        if (fd >= 0) ::close(fd);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // Accepts the waiting connection: true when there was one within wait_ms.
    bool accept_one(int wait_ms = 2000)
    {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, wait_ms) <= 0) return false;
        accepted = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
        return accepted >= 0;
    }
    // What the accepted peer sent until it closed or went quiet for wait_ms.
    std::string read_accepted(int wait_ms = 300) const
    {
        std::string text;
        char buffer[4096];
        for (;;) {
            pollfd p{accepted, POLLIN, 0};
            if (::poll(&p, 1, wait_ms) <= 0) break;
            const ssize_t n = ::recv(accepted, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }

    int fd = -1;
    int port = 0;
    int accepted = -1;
};

// A port on 127.0.0.1 that nothing listens on: a listener is opened and closed again.
inline int closed_loopback_port()
{
    Listener l;
    return l.port;
}

// A 32-bit little-endian word as four bytes.
inline std::string le_word(int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return s;
}

// A packet's bytes: the text part, a zero byte, N and the values, and the trailing byte when one is given.
inline std::string packet_bytes(const std::string& text, const std::vector<int32_t>& values, const std::string& trailing)
{
    std::string s = text;
    s += '\0';
    s += le_word(static_cast<int32_t>(values.size() + 1));
    for (int32_t v : values) s += le_word(v);
    return s + trailing;
}
