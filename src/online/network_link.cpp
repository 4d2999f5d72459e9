#include "online/network.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void set_error(Network& link, const char* text)
{
    std::snprintf(link.error, sizeof link.error, "%s", text);
}

// connect() that sees an interrupted attempt through to its end: 0, or the errno of the failure.
int connect_socket(int fd, const sockaddr_in& address)
{
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return 0;
    if (errno != EINTR) return errno;
    // The attempt goes on in the background; wait for its outcome.
    pollfd p{fd, POLLOUT, 0};
    int ready;
    do {
        ready = ::poll(&p, 1, -1);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) return errno;
    int failure = 0;
    socklen_t size = sizeof failure;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &size) != 0) return errno;
    return failure;
}

}  // namespace

Network::Network() : socket_fd(-1), connected(0), port(0)
{
    error[0] = '\0';
    host[0] = '\0';
}

Network::~Network() { close(); }

int Network::init(const char* address)
{
    error[0] = '\0';
    if (connected || socket_fd >= 0) close_link(this);

    int new_port = 0;
    if (split_net_address(address, host, sizeof host, &new_port, error, sizeof error) != 0) return -1;
    port = new_port;

    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int failure = getaddrinfo(host, nullptr, &hints, &found); failure != 0 || found == nullptr) {
        set_error(*this, failure == EAI_SYSTEM ? std::strerror(errno) : gai_strerror(failure));
        if (found != nullptr) freeaddrinfo(found);
        return -1;
    }
    sockaddr_in target{};
    std::memcpy(&target, found->ai_addr, sizeof target);
    freeaddrinfo(found);
    target.sin_port = htons(static_cast<uint16_t>(port));

    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        set_error(*this, std::strerror(errno));
        return -1;
    }
    // Every way a connection can fail is a failure: refused, unreachable, timed out, refused by a firewall...
    if (const int failure = connect_socket(fd, target); failure != 0) {
        std::snprintf(error, sizeof error, "socket wsa error %i", failure);
        ::close(fd);
        return -1;
    }
    socket_fd = fd;
    connected = 1;
    return 0;
}

int Network::adopt(int socket)
{
    if (connected || socket_fd >= 0) close_link(this);
    error[0] = '\0';
    if (socket < 0) return -1;
    socket_fd = socket;
    connected = 1;
    return 0;
}

int Network::close()
{
    if (socket_fd >= 0 && connected) {
        send_line("QUIT\n");
        ::close(socket_fd);
        socket_fd = -1;
        connected = 0;
        return 0;
    }
    // A link broken by a failed fetch still holds its socket: release it, but say nothing to the peer.
    if (socket_fd >= 0) ::close(socket_fd);
    socket_fd = -1;
    connected = 0;
    return 1;
}

int Network::send_line(const char* text)
{
    return net_send_buf(*this, text, text != nullptr ? std::strlen(text) : 0);
}

int Network::wait_readable(int socket)
{
    if (socket < 0) return -1;
    pollfd p{socket, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&p, 1, 0);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0 || (p.revents & POLLNVAL) != 0) return -1;
    // A closed or failed peer counts as readable: the read that follows tells which.
    return (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0 ? 1 : 0;
}

int net_send_buf(Network& link, const char* data, std::size_t length)
{
    link.error[0] = '\0';
    if (link.socket_fd < 0) {
        set_error(link, std::strerror(EBADF));
        return -1;
    }
    while (length > 0) {
        pollfd p{link.socket_fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, kNetSendWaitMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || (p.revents & POLLOUT) == 0) {
            set_error(link, std::strerror(ready < 0 ? errno : ((p.revents & (POLLERR | POLLHUP)) != 0 ? EPIPE : ETIMEDOUT)));
            return -1;
        }
        // MSG_NOSIGNAL: a peer that has gone away is a failed send, never a signal that ends the program.
        const ssize_t sent = ::send(link.socket_fd, data, length, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            set_error(link, std::strerror(errno));
            return -1;
        }
        data += sent;
        length -= static_cast<std::size_t>(sent);
    }
    return 0;
}

void close_link(Network* link)
{
    if (link != nullptr) link->close();
}
