// The link's framing over a socket pair: lines, packets, their limits, and peers that break off.
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "loopback.h"
#include "online/network.h"

namespace {

struct FramingCase {
    const char* name;
    std::string bytes;
    bool peer_closes;          // the peer closes right after writing
    int result;                // of the first fetch
    std::size_t length;        // of the unit read
    int block_offset;          // -1 for a line
    std::size_t block_length;
    const char* error;
    int connected_after;
    std::string next_line;     // when not empty: the unit the second fetch reads
};

std::string line_of(std::size_t total)   // total bytes, the line feed included
{
    return std::string(total - 1, 'a') + "\n";
}

// The largest packet: a 7-character text, its zero byte and 1,022 words end at byte 4,096.
std::string full_packet(char last_byte)
{
    std::vector<int32_t> values(1021, 5);
    std::string bytes = packet_bytes("P_ENV 0", values, "");
    bytes.back() = last_byte;   // the high byte of the last value
    return bytes;
}

const std::vector<FramingCase>& framing_cases()
{
    static const std::vector<FramingCase> cases = {
        {"line", "SAY 0;hello\n", false, 0, 12, -1, 0, "", 1, ""},
        {"line_of_4096_bytes", line_of(4096), false, 0, 4096, -1, 0, "", 1, ""},
        {"line_of_4097_bytes", line_of(4097), false, -1, 0, -1, 0, "malformed packet", 0, ""},
        {"zero_byte_in_a_line", std::string("SAY 0;a\0b\n", 10), false, -1, 0, -1, 0, "", 0, ""},
        {"packet_with_trailing_byte", packet_bytes("P_POS 1;", {1000000, -2000000, 3}, "\n") + "SAY 0;x\n", false, 0,
         9 + 16 + 1, 9, 16, "", 1, "SAY 0;x\n"},
        // 170,000,000 is 0x0A21FE80: the block's last byte is a line feed, so no trailing byte follows.
        {"packet_without_trailing_byte", packet_bytes("P_POS 1;", {7, 170000000}, "") + "SAY 0;x\n", false, 0, 9 + 12, 9,
         12, "", 1, "SAY 0;x\n"},
        {"line_feed_inside_a_block", packet_bytes("P_POS 1;", {10, 10, 4}, "?") + "SAY 0;x\n", false, 0, 9 + 16 + 1, 9,
         16, "", 1, "SAY 0;x\n"},
        {"line_feeds_in_the_text_part", std::string("P_A\nB\n\0", 7) + le_word(1) + "!" + "SAY 0;x\n", false, 0, 7 + 4 + 1,
         7, 4, "", 1, "SAY 0;x\n"},
        {"count_of_one_word", packet_bytes("P_POS 1;", {}, "\n"), false, 0, 9 + 4 + 1, 9, 4, "", 1, ""},
        {"packet_of_4096_bytes", full_packet('\n'), false, 0, 4096, 8, 4088, "", 1, ""},
        {"packet_needing_byte_4097", full_packet('x') + "\n", false, -1, 0, -1, 0, "malformed packet", 0, ""},
        {"count_zero", std::string("P_POS 1;\0", 9) + le_word(0) + "\n", false, -1, 0, -1, 0, "malformed packet", 0, ""},
        {"count_negative", std::string("P_POS 1;\0", 9) + le_word(-5) + "\n", false, -1, 0, -1, 0, "malformed packet", 0, ""},
        {"count_beyond_the_unit", std::string("P_POS 1;\0", 9) + le_word(1022) + "\n", false, -1, 0, -1, 0,
         "malformed packet", 0, ""},
        {"count_far_beyond", std::string("P_POS 1;\0", 9) + le_word(0x7FFFFFFF), false, -1, 0, -1, 0, "malformed packet",
         0, ""},
        {"text_part_never_ended", "P_" + std::string(4200, 'z'), false, -1, 0, -1, 0, "malformed packet", 0, ""},
        {"peer_closes_mid_line", "SAY 0;hal", true, -1, 0, -1, 0, "", 0, ""},
        {"peer_closes_mid_packet", std::string("P_POS 1;\0", 9) + le_word(4) + le_word(1), true, -1, 0, -1, 0, "", 0, ""},
        {"peer_closes_before_the_count", std::string("P_POS 1;\0\x03", 10), true, -1, 0, -1, 0, "", 0, ""},
        {"peer_closed_between_units", "", true, -1, 0, -1, 0, "", 0, ""},
        // The byte wait runs out: the link breaks instead of the program waiting for ever.
        {"peer_stalls_mid_line", "SAY 0;ha", false, -1, 0, -1, 0, "", 0, ""},
    };
    return cases;
}

class Framing : public ::testing::TestWithParam<FramingCase> {};

TEST_P(Framing, FetchesOneUnit)
{
    const FramingCase& c = GetParam();
    SocketPair pair;
    Network link;
    ASSERT_EQ(link.adopt(pair.ours), 0);
    ASSERT_TRUE(pair.write(c.bytes));
    if (c.peer_closes) pair.close_peer();

    NetUnit unit;
    EXPECT_EQ(net_fetch_buf(link, unit), c.result);
    EXPECT_STREQ(link.last_error(), c.error);
    EXPECT_EQ(link.is_connected(), c.connected_after);
    if (c.result != 0) return;
    EXPECT_EQ(unit.length, c.length);
    EXPECT_EQ(unit.block_offset, c.block_offset);
    EXPECT_EQ(unit.block_length, c.block_length);
    EXPECT_EQ(std::string(unit.data, unit.length), c.bytes.substr(0, c.length));
    EXPECT_EQ(unit.data[unit.length], '\0');   // always terminated, even after 4,096 bytes
    if (!c.next_line.empty()) {
        ASSERT_EQ(net_fetch_buf(link, unit), 0);
        EXPECT_EQ(std::string(unit.data, unit.length), c.next_line);
        EXPECT_FALSE(unit.is_packet());
    }
}

INSTANTIATE_TEST_SUITE_P(Units, Framing, ::testing::ValuesIn(framing_cases()),
                         [](const ::testing::TestParamInfo<FramingCase>& info) { return std::string(info.param.name); });

TEST(FramingIdle, NothingWaitingIsNoFailure)
{
    SocketPair pair;
    Network link;
    ASSERT_EQ(link.adopt(pair.ours), 0);
    NetUnit unit;
    EXPECT_EQ(net_fetch_buf(link, unit), 1);
    EXPECT_EQ(link.is_connected(), 1);
    EXPECT_EQ(Network::wait_readable(pair.ours), 0);
    pair.write("x");
    EXPECT_EQ(Network::wait_readable(pair.ours), 1);
    EXPECT_EQ(Network::wait_readable(-1), -1);
}

TEST(FramingSend, ClosedPeerFailsTheSendWithoutASignal)
{
    // With the default action a SIGPIPE would end this test process.
    std::signal(SIGPIPE, SIG_DFL);
    SocketPair pair;
    Network link;
    ASSERT_EQ(link.adopt(pair.ours), 0);
    pair.close_peer();
    EXPECT_EQ(link.send_line("PING\n"), -1);
    EXPECT_STRNE(link.last_error(), "");
}

TEST(FramingClose, ConnectedLinkSaysQuitOthersSayNothing)
{
    SocketPair pair;
    Network link;
    ASSERT_EQ(link.adopt(pair.ours), 0);
    EXPECT_EQ(link.close(), 0);
    EXPECT_EQ(pair.read_all(), "QUIT\n");
    EXPECT_EQ(link.socket_fd, -1);
    EXPECT_EQ(link.close(), 1);

    // A link a failed fetch broke still holds its socket: close releases it without a word to the peer.
    SocketPair second;
    Network broken;
    ASSERT_EQ(broken.adopt(second.ours), 0);
    second.write(std::string("\0", 1));
    NetUnit unit;
    ASSERT_EQ(net_fetch_buf(broken, unit), -1);
    EXPECT_EQ(broken.close(), 1);
    EXPECT_EQ(broken.socket_fd, -1);
    EXPECT_EQ(second.read_all(), "");
    close_link(nullptr);
}

TEST(FramingDescriptor, DescriptorZeroIsASocketLikeAnyOther)
{
    SocketPair pair;
    const int saved_stdin = dup(0);   // -1 when the test runs without a standard input
    ASSERT_EQ(dup2(pair.ours, 0), 0);
    ::close(pair.ours);
    {
        Network link;
        ASSERT_EQ(link.adopt(0), 0);
        EXPECT_EQ(link.is_connected(), 1);
        EXPECT_EQ(link.send_line("SPEC\n"), 0);
        EXPECT_EQ(pair.read_all(), "SPEC\n");
        pair.write("ID 3;\n");
        NetUnit unit;
        EXPECT_EQ(net_fetch_buf(link, unit), 0);
        EXPECT_STREQ(unit.data, "ID 3;\n");
        link.close();   // closes descriptor 0
    }
    if (saved_stdin >= 0) {
        dup2(saved_stdin, 0);
        ::close(saved_stdin);
    }
}

}  // namespace
