// The endpoint settings file: what the reader takes and refuses, and the writer's round trip and replacement.
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "online/endpoint_settings.h"
#include "online/host_settings.h"
#include "online/web/web_hosts.h"
#include "scratch_folder.h"

namespace {

// The text is a std::string so that a case can hold a zero byte. A null lobby stands for a value
// too long to write out, which is then checked by its length of 255.
struct ReaderCase {
    const char* name;
    std::string text;
    int result;
    const char* lobby;    // expected afterwards (the settings start with lobby "old")
    const char* server;
};

// The table is built inside a function on its first use, so it is ready when the suite is
// registered, whatever the order in which globals are set up.
const std::vector<ReaderCase>& reader_cases()
{
    static const std::vector<ReaderCase> cases = {
        {"empty_text", "", 0, "old", ""},
        {"quoted_values", "lobby_host \"127.0.0.2\"\ngame_server \"127.0.0.2:20184\"\n", 0, "127.0.0.2", "127.0.0.2:20184"},
        {"bare_values_and_cr_lf", "lobby_host lobby.example\r\ngame_server 10.0.0.1:9\r\n", 0, "lobby.example", "10.0.0.1:9"},
        {"comments_blank_lines_and_indent", "# hosts\n\n   lobby_host\t\"a\"  \n", 0, "a", ""},
        {"empty_value_turns_it_off", "lobby_host \"\"\n", 0, "", ""},
        {"key_alone_turns_it_off", "lobby_host\n", 0, "", ""},
        {"last_line_without_line_feed", "game_server g", 0, "old", "g"},
        {"later_line_wins", "lobby_host a\nlobby_host b\n", 0, "b", ""},
        {"value_of_255_characters", "lobby_host " + std::string(255, 'h') + "\n", 0, nullptr, ""},
        // Refused whole: nothing of the text is taken, not even its good lines.
        {"unknown_key", "game_server g\nlobby_hots x\n", 1, "old", ""},
        {"key_differing_in_case", "LOBBY_HOST x\n", 1, "old", ""},
        {"value_of_256_characters", "lobby_host " + std::string(256, 'h') + "\n", 1, "old", ""},
        {"blank_inside_a_value", "lobby_host \"a b\"\n", 1, "old", ""},
        {"words_after_a_value", "lobby_host a b\n", 1, "old", ""},
        {"unclosed_quote", "lobby_host \"abc\n", 1, "old", ""},
        {"lone_quote", "lobby_host \"\n", 1, "old", ""},
        {"quote_inside", "lobby_host \"a\"b\"\n", 1, "old", ""},
        {"control_character", "lobby_host a\x01z\n", 1, "old", ""},
        {"eight_bit_character", "lobby_host caf\xe9\n", 1, "old", ""},
        {"zero_byte", "game_server g\nlobby_host a" + std::string(1, '\0') + "b\n", 1, "old", ""},
        {"line_of_1024_characters", "# " + std::string(1022, 'x') + "\n", 1, "old", ""},
        {"line_of_1023_characters", "# " + std::string(1021, 'x') + "\n", 0, "old", ""},
        {"text_over_16_KiB", "game_server g\n" + std::string(16384, '\n'), 1, "old", ""},
    };
    return cases;
}

class EndpointReader : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(EndpointReader, TakesAllOrNothing)
{
    const ReaderCase& c = GetParam();
    // The record starts zeroed except for "old", which makes a field left alone look different
    // from one that the text set to empty.
    EndpointSettings settings{};
    std::strcpy(settings.lobby_host, "old");
    // The size is passed along with the pointer, so a zero byte in the text is seen and refused
    // and does not end the reading early.
    EXPECT_EQ(parse_endpoint_settings(c.text.data(), c.text.size(), settings), c.result);
    if (c.lobby != nullptr) EXPECT_STREQ(settings.lobby_host, c.lobby);
    else EXPECT_EQ(std::strlen(settings.lobby_host), 255u);
    EXPECT_STREQ(settings.game_server, c.server);
}

// The case name becomes part of the test's name, so it may have only letters, digits and
// underscores and must not occur twice.
INSTANTIATE_TEST_SUITE_P(Texts, EndpointReader, ::testing::ValuesIn(reader_cases()),
                         [](const ::testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

TEST(EndpointFile, MissingFileLeavesEverythingOff)
{
    ScratchFolder folder;
    // A missing file is not an error: the result is 0 and each endpoint is empty. The message for
    // an unset endpoint names the file, so the user can tell where to set it.
    EXPECT_EQ(load_endpoint_settings(folder.file("online.cfg").c_str()), 0);
    for (EndpointKind kind :
         {ENDPOINT_LOBBY, ENDPOINT_GAME_SERVER, ENDPOINT_LOGIN, ENDPOINT_FORUM, ENDPOINT_CONTENT, ENDPOINT_WEB_SITE}) {
        EXPECT_STREQ(endpoint_value(endpoint_settings(), kind), "");
        EXPECT_NE(std::strstr(missing_endpoint_message(kind), "online.cfg"), nullptr);
    }
}

// One file names every host: the web services take theirs from it when it is loaded, and a faulty file
// leaves them all off.
TEST(EndpointFile, TheWebServicesTakeTheirHostsFromTheSameFile)
{
    ScratchFolder folder;
    folder.put("online.cfg", "login_host \"127.0.0.4:8080\"\nforum_host http://127.0.0.5/forum\n"
                             "content_host 127.0.0.6\nweb_site www.example.test\n");
    // Each host starts as "old", so an empty or new value afterwards can only come from the
    // loading.
    web_hosts = WebHosts{"old", "old", "old", "old"};
    EXPECT_EQ(load_host_settings(folder.file("online.cfg").c_str()), 0);
    // Values are handed on as written, with a port, a scheme and path, or a bare host.
    EXPECT_EQ(web_hosts.login, "127.0.0.4:8080");
    EXPECT_EQ(web_hosts.forum, "http://127.0.0.5/forum");
    EXPECT_EQ(web_hosts.content, "127.0.0.6");
    EXPECT_EQ(web_hosts.web_site, "www.example.test");
    EXPECT_STREQ(endpoint_settings().content_host, "127.0.0.6");
    // The first line is good and only the second is faulty, yet the login host must not become
    // "a". Unlike the parser, which leaves the caller's record alone, this loading also clears the
    // hosts that were set before.
    folder.put("online.cfg", "login_host a\nweb_site \"two words\"\n");
    EXPECT_EQ(load_host_settings(folder.file("online.cfg").c_str()), 1);
    EXPECT_EQ(web_hosts.login, "");
    EXPECT_EQ(web_hosts.web_site, "");
    // Loading a missing file returns the shared endpoint settings to empty, so later tests do not
    // see the hosts loaded here.
    EXPECT_EQ(load_host_settings(folder.file("missing.cfg").c_str()), 0);
    web_hosts = WebHosts{};
}

TEST(EndpointFile, WriterAndReaderRoundTrip)
{
    ScratchFolder folder;
    EndpointSettings written{};
    std::strcpy(written.lobby_host, "127.0.0.2");
    std::strcpy(written.game_server, "127.0.0.3:20184");
    // The longest value the reader accepts is written too, and it needs 256 bytes in the field
    // with its terminator.
    std::strcpy(written.content_host, std::string(255, 'c').c_str());
    const std::string path = folder.file("online.cfg");
    ASSERT_EQ(write_endpoint_settings(path.c_str(), written), 0);
    EXPECT_NE(folder.get("online.cfg").find("login_host \"\"\n"), std::string::npos);   // empty ones are named too

    EndpointSettings read{};
    ASSERT_EQ(read_endpoint_settings(path.c_str(), read), 0);
    // The comparison covers whole records, including the bytes after each terminator. It can
    // succeed only because both records were zeroed before they were filled.
    EXPECT_EQ(std::memcmp(&read, &written, sizeof read), 0);
    EXPECT_EQ(folder.count_entries(), 1);   // no temporary file left behind
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask removes the file type from st_mode and leaves the permission bits: the owner may
    // write, everyone may read.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(EndpointFile, WriterReplacesTheFileWholeOrNotAtAll)
{
    ScratchFolder folder;
    const std::string path = folder.file("online.cfg");
    folder.put("online.cfg", "lobby_host old\n");

    EndpointSettings bad{};
    // The reader refuses a value with a blank inside, so the writer has to refuse it as well, or
    // it would replace a good file with one that cannot be loaded.
    std::strcpy(bad.lobby_host, "two words");
    EXPECT_EQ(write_endpoint_settings(path.c_str(), bad), 1);
    // With every byte of the field filled, the search for its end has to stop at the field's size.
    // The lobby host is emptied on the next line so that this field is the only reason left for
    // the refusal.
    std::memset(bad.forum_host, 'f', sizeof bad.forum_host);   // no terminator in the field
    bad.lobby_host[0] = '\0';
    EXPECT_EQ(write_endpoint_settings(path.c_str(), bad), 1);
    EXPECT_EQ(folder.get("online.cfg"), "lobby_host old\n");
    // The failed writes leave the old file as it was and no second file beside it.
    EXPECT_EQ(folder.count_entries(), 1);

    // A folder that does not exist: nothing can be created, nothing is.
    EndpointSettings good{};
    EXPECT_EQ(write_endpoint_settings(folder.file("missing/online.cfg").c_str(), good), 1);

    std::strcpy(good.game_server, "g:1");
    // The old file is replaced and not merged: its lobby host is gone when the file is read back.
    EXPECT_EQ(write_endpoint_settings(path.c_str(), good), 0);
    EndpointSettings read{};
    ASSERT_EQ(read_endpoint_settings(path.c_str(), read), 0);
    EXPECT_STREQ(read.game_server, "g:1");
    EXPECT_STREQ(read.lobby_host, "");
}

// The file has 14 + 20000 = 20014 characters, more than the 16384 allowed. Its first line is good
// but is not taken, so a file that is too long is never read in part.
TEST(EndpointFile, AFileThatIsTooLongIsRefused)
{
    ScratchFolder folder;
    folder.put("online.cfg", "game_server g\n" + std::string(20000, '#'));
    EndpointSettings read{};
    EXPECT_EQ(read_endpoint_settings(folder.file("online.cfg").c_str(), read), 1);
    EXPECT_STREQ(read.game_server, "");
}

}  // namespace
