// Connecting: the address forms, every connect error a failure, and what init and address_text leave behind.
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "loopback.h"
#include "online/endpoint_settings.h"
#include "online/network.h"

namespace {

// Checks address splitting and Network::init, looking at results, error texts and the state left
// in the link. The first test feeds a table to split_net_address and opens no socket; later ones
// connect a Network to loopback listeners or to addresses that must fail. Everything runs on one
// thread: init can succeed before accept_one is called, because the kernel completes the handshake
// for a listening socket and queues the connection. The last test edits the shared endpoint
// settings and puts them back.
struct AddressCase {
    const char* address;
    int result;
    const char* host;   // when the split succeeds
    int port;
    const char* error;  // when it fails
};

TEST(NetworkAddress, SplitsHostAndPort)
{
    // One character too many for the 256-byte host buffer below, which has room for 255 and the
    // terminating zero.
    const std::string long_host(256, 'h');
    // The rows sit on the edges of the port range: 65535 passes, 0 and 65536 fail. A second colon,
    // as in h:1:2, makes the port invalid instead of becoming part of the host.
    const AddressCase cases[] = {
        {"example.org", 0, "example.org", 20184, ""},
        {"example.org:20184", 0, "example.org", 20184, ""},
        {"127.0.0.1:7", 0, "127.0.0.1", 7, ""},
        {"h:65535", 0, "h", 65535, ""},
        {"h:", 1, "", 0, "invalid port in h:"},
        {"h:0", 1, "", 0, "invalid port in h:0"},
        {"h:65536", 1, "", 0, "invalid port in h:65536"},
        {"h:-1", 1, "", 0, "invalid port in h:-1"},
        {"h:20x", 1, "", 0, "invalid port in h:20x"},
        {"h:1:2", 1, "", 0, "invalid port in h:1:2"},
        {":20184", 1, "", 0, "invalid host in :20184"},
        {"", 1, "", 0, "invalid host in "},
    };
    for (const AddressCase& c : cases) {
        char host[256] = "";
        char error[512] = "";
        int port = 0;
        EXPECT_EQ(split_net_address(c.address, host, sizeof host, &port, error, sizeof error), c.result) << c.address;
        if (c.result == 0) {
            EXPECT_STREQ(host, c.host) << c.address;
            EXPECT_EQ(port, c.port) << c.address;
        } else {
            // On failure the row's host and port are only fillers, so the message alone is
            // compared.
            EXPECT_STREQ(error, c.error) << c.address;
        }
    }
    char host[256];
    char error[512];
    int port = 0;
    EXPECT_EQ(split_net_address(long_host.c_str(), host, sizeof host, &port, error, sizeof error), 1);
    // 16 is the length of the prefix; how the overlong address is shown after it is left open.
    EXPECT_EQ(std::strncmp(error, "invalid host in ", 16), 0);
}

TEST(NetworkConnect, DottedAndNamedAddressesConnect)
{
    for (const char* host : {"127.0.0.1", "localhost"}) {
        Listener listener;
        ASSERT_GE(listener.fd, 0);
        Network link;
        const std::string address = std::string(host) + ":" + std::to_string(listener.port);
        ASSERT_EQ(link.init(address.c_str()), 0) << link.last_error();
        EXPECT_EQ(link.is_connected(), 1);
        EXPECT_STREQ(link.last_error(), "");
        char text[300];
        EXPECT_EQ(link.address_text(text, sizeof text), 0);
        // The host comes back as it was given: localhost stays localhost and is not replaced by
        // 127.0.0.1.
        EXPECT_EQ(text, address);
        ASSERT_TRUE(listener.accept_one());
    }
}

TEST(NetworkConnect, AHostAloneUsesPort20184)
{
    // A loopback address of its own, so the fixed port does not meet another test's listener.
    std::mt19937 pick(std::random_device{}());
    for (int attempt = 0; attempt < 20; ++attempt) {
        // The third number falls in 20 to 219 and the last in 2 to 251, which keeps clear of
        // 127.0.0.1.
        const std::string host = "127.0." + std::to_string(pick() % 200 + 20) + "." + std::to_string(pick() % 250 + 2);
        Listener listener(host.c_str(), kDefaultGamePort);
        // A failed bind or listen leaves fd at -1; another address is then tried, up to 20 in all.
        if (listener.fd < 0) continue;
        Network link;
        ASSERT_EQ(link.init(host.c_str()), 0) << link.last_error();
        EXPECT_EQ(link.port, kDefaultGamePort);
        EXPECT_TRUE(listener.accept_one());
        return;
    }
    GTEST_SKIP() << "no loopback address with a free port 20184";
}

TEST(NetworkConnect, EveryConnectErrorIsAFailure)
{
    // The helper's listener is closed again by the time the port is returned, so a connect to it
    // is refused, which is error 111 on Linux.
    const int refused_port = closed_loopback_port();
    const std::string refused = "127.0.0.1:" + std::to_string(refused_port);
    struct {
        std::string address;
        const char* error_start;
    } cases[] = {
        {refused, "socket wsa error 111"},
        {"224.0.0.1:20184", "socket wsa error "},   // no route for a TCP connection: unreachable, not connected
        {"127.0.0.1:", "invalid port in 127.0.0.1:"},
        {":20184", "invalid host in :20184"},
    };
    for (const auto& c : cases) {
        Network link;
        EXPECT_EQ(link.init(c.address.c_str()), -1) << c.address;
        EXPECT_EQ(link.is_connected(), 0) << c.address;
        EXPECT_EQ(link.socket_fd, -1) << c.address;
        // Only the start is compared, since the multicast row does not fix which error number
        // follows.
        EXPECT_EQ(std::strncmp(link.last_error(), c.error_start, std::strlen(c.error_start)), 0)
            << c.address << ": " << link.last_error();
    }
}

TEST(NetworkConnect, AConnectedLinkSaysQuitBeforeItConnectsAgain)
{
    Listener first;
    Listener second;
    Network link;
    ASSERT_EQ(link.init(("127.0.0.1:" + std::to_string(first.port)).c_str()), 0);
    // read_accepted works on the accepted socket, so the first connection has to be taken before
    // its farewell can be read.
    ASSERT_TRUE(first.accept_one());
    ASSERT_EQ(link.init(("127.0.0.1:" + std::to_string(second.port)).c_str()), 0);
    EXPECT_EQ(first.read_accepted(), "QUIT\n");
    // A failed attempt leaves the link closed.
    EXPECT_EQ(link.init(("127.0.0.1:" + std::to_string(closed_loopback_port())).c_str()), -1);
    EXPECT_EQ(link.is_connected(), 0);
    EXPECT_EQ(link.socket_fd, -1);
}

TEST(NetworkConnect, AddressTextFallsBackToTheDefaultServer)
{
    // A copy, not a reference: the settings are shared by the whole process. The checks here are
    // EXPECTs, so a failing one still reaches the restore at the end.
    const EndpointSettings saved = endpoint_settings();
    endpoint_settings() = EndpointSettings{};
    Network link;
    // The starting x shows that the failing call really empties the buffer.
    char text[300] = "x";
    EXPECT_EQ(link.address_text(text, sizeof text), 1);
    EXPECT_STREQ(text, "");
    std::strcpy(endpoint_settings().game_server, "10.1.2.3");
    EXPECT_EQ(link.address_text(text, sizeof text), 0);
    EXPECT_STREQ(text, "10.1.2.3:20184");
    // A port written in the setting wins; 20184 is added only when there is none.
    std::strcpy(endpoint_settings().game_server, "10.1.2.3:99");
    EXPECT_EQ(link.address_text(text, sizeof text), 0);
    EXPECT_STREQ(text, "10.1.2.3:99");
    endpoint_settings() = saved;
}

}  // namespace
