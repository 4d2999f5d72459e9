// The web login, account registration and the query encoding, against the stand-in.
#include <cstring>
#include <filesystem>
#include <string>

#include "online/web/account_register.h"
#include "online/web/url_encode.h"
#include "online/web/web_hosts.h"
#include "online/web/web_login.h"
#include "web_fixture.h"

namespace {

// Checks the requests behind signing in and registering, and the query encoder. The server tests
// place a reply or a user list under site/, make the call, then compare its result, the message
// the module keeps from its last call, and the requests in the transcript. web_hosts is shared
// state that some tests clear or redirect to reach the paths without a host or without a server.
// The encoder tests need no server and work on local buffers alone.
class WebLogin : public WebTest {};

struct LoginReplyCase {
    const char* name;
    std::string reply;  // the stand-in's whole reply
    int result;
    std::string text;   // web_login_reply afterwards
};

TEST_F(WebLogin, OnlyTheExactReplyPassIsAccepted)
{
    // The whole reply must equal "PASS": a line feed after it or lower case is a refusal. A reply
    // of 255 bytes is still kept whole as the message, while 300 bytes make the transfer itself
    // fail, which gives the network result and curl's error text instead of the reply.
    const LoginReplyCase cases[] = {
        {"pass", "PASS", kLoginAccepted, "PASS"},
        {"pass_and_line_feed", "PASS\n", kLoginRefused, "PASS\n"},
        {"lower_case", "pass", kLoginRefused, "pass"},
        {"service_text", "Wrong password", kLoginRefused, "Wrong password"},
        {"empty", "", kLoginRefused, ""},
        {"longest_block", std::string(255, 'x'), kLoginRefused, std::string(255, 'x')},
        {"block_too_long", std::string(300, 'x'), kLoginNetworkFailure,
         "error : Failed writing received data to disk/application"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        write_file("site/login_reply", row.reply);
        // Captured only to keep the output quiet; the error text is not compared here.
        testing::internal::CaptureStderr();
        EXPECT_EQ(web_login_mb("bob", "secret", 5), row.result);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(web_login_reply(), row.text);
    }
    EXPECT_EQ(is_logged_in(), 0) << "the web login itself never sets the flag";
}

// One login attempt with the query it must send. The text field is what web_login_reply holds
// afterwards, either the server's answer or the reason why nothing was sent.
struct LoginRequestCase {
    const char* name;
    const char* user;
    const char* password;
    int result;            // against users.txt holding "bob secret"
    const char* query;     // the request's query, or null when no request may go out
    const char* text;
};

TEST_F(WebLogin, TheRequestCarriesTheNameAndTheDigest)
{
    // Each line is a name and a password. The second line is in 8-bit code page bytes, not UTF-8.
    write_file("site/users.txt", "bob secret\ncaf\xe9 caf\xe9\n");
    // The digest is the MD5 of the password alone, so the rows with "secret" share one value
    // whatever the name. A leading "[tag]" is removed from the name, but when nothing would be
    // left the name is sent as it stands, with its brackets escaped.
    const LoginRequestCase cases[] = {
        {"known_user", "bob", "secret", kLoginAccepted, "username=bob&md5password=5eb65d433a752f20d1da4eb86c784c8a", "PASS"},
        {"wrong_password", "bob", "wrong", kLoginRefused, "username=bob&md5password=2b85ce6aa5abe4e50357ace46fee0207", "FAIL"},
        {"clan_tag_dropped", "[tag]bob", "secret", kLoginAccepted, "username=bob&md5password=5eb65d433a752f20d1da4eb86c784c8a", "PASS"},
        {"tag_alone_sent_whole", "[tag]", "secret", kLoginRefused, "username=%5btag%5d&md5password=5eb65d433a752f20d1da4eb86c784c8a", "FAIL"},
        // 0xE9 in the code page: the name goes as UTF-8 escapes, the digest is of the 8-bit bytes.
        {"code_page_text", "caf\xe9", "caf\xe9", kLoginAccepted, "username=caf%c3%a9&md5password=9646606fc325f395e8cbe4e12f1f9c86", "PASS"},
        {"empty_name", "", "secret", kLoginRefused, nullptr, "username is empty"},
        {"name_too_long", "", "secret", kLoginRefused, nullptr, "username is too long"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Starts each row with no transcript, so that lines[0] belongs to this row and an empty
        // list means that no request went out.
        std::filesystem::remove("transcript.jsonl");
        // The 256-letter name is built here, and the row is found by its name. If that row were
        // renamed, it would send its empty user field and get the other message.
        const std::string user = std::strcmp(row.name, "name_too_long") == 0 ? std::string(256, 'n') : row.user;
        EXPECT_EQ(web_login_mb(user.c_str(), row.password, 5), row.result);
        EXPECT_STREQ(web_login_reply(), row.text);
        const auto lines = transcript();
        // Rows without a query end here, which also keeps the null pointer out of the std::string
        // below.
        if (row.query == nullptr) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("\"path\": \"/cp/login.php\""), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("\"query\": \"" + std::string(row.query) + "\""), std::string::npos) << lines[0];
    }
}

TEST_F(WebLogin, NoHostOrNoServerGivesItsText)
{
    // Without a host the call is refused before any request. With a host that does not answer, the
    // result is the network failure instead, so callers can tell the two apart.
    web_hosts.login.clear();
    EXPECT_EQ(web_login_mb("bob", "secret", 5), kLoginRefused);
    EXPECT_STREQ(web_login_reply(), "error : no login host is configured");
    EXPECT_TRUE(transcript().empty());

    web_hosts.login = "127.0.0.1:1";  // nothing listens there
    testing::internal::CaptureStderr();
    EXPECT_EQ(web_login_mb("bob", "secret", 5), kLoginNetworkFailure);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unable to log in. Curl error: 7 Couldn't connect to server\n");
    EXPECT_STREQ(web_login_reply(), "error : Couldn't connect to server");
}

TEST_F(WebLogin, TheLostPasswordPageIsOnTheForumHost)
{
    EXPECT_EQ(lost_password_page(), "http://" + host() + "/login.php?do=lostpw");
    web_hosts.forum = "https://forum.example.test";
    EXPECT_EQ(lost_password_page(), "https://forum.example.test/login.php?do=lostpw");
    web_hosts.forum.clear();
    EXPECT_EQ(lost_password_page(), "");
}

// --- registration ---

class Registration : public WebTest {};

// The input of one refused registration and the message of the first check it fails.
struct FieldCase {
    const char* name;
    std::string user, password, repetition, email;
    const char* message;
};

TEST_F(Registration, FieldChecksInTheirOrder)
{
    // Each row passes the checks before the one it aims at. Names must have 3 to 10 characters,
    // hence the rows with 2 and 11; "caf\xe9" has 4 bytes and so gets as far as the character
    // check. The password of 256 letters is repeated exactly, or the mismatch would be reported
    // first.
    const FieldCase cases[] = {
        {"no_name", "", "", "", "", "Please enter your username!"},
        {"two_letters", "ab", "pw", "pw", "", "Your username is lesser than 3 characters!"},
        {"eleven_letters", "abcdefghijk", "pw", "pw", "", "Your username is more than 10 characters!"},
        {"underscore", "bob_x", "pw", "pw", "", "Username must be alpha numeric"},
        {"code_page_letter", "caf\xe9", "pw", "pw", "", "Username must be alpha numeric"},
        {"no_password", "bob", "", "pw", "", "Please enter your password"},
        {"no_repetition", "bob", "pw", "", "", "Please retype your password"},
        {"mismatch", "bob", "pw", "px", "", "Mismatching passwords"},
        {"password_too_long", "bob", std::string(256, 'p'), std::string(256, 'p'), "",
         "Your password is more than 255 characters!"},
        {"email_too_long", "bob", "pw", "pw", std::string(256, 'e'), "Your email is more than 255 characters!"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(register_account(row.user.c_str(), row.password.c_str(), row.repetition.c_str(), row.email.c_str(), 1), 1);
        EXPECT_STREQ(registration_message(), row.message);
    }
    EXPECT_TRUE(transcript().empty()) << "a refused field sends nothing";
}

struct RegisterReplyCase {
    const char* name;
    const char* reply;
    int result;
    const char* message;  // null: unchanged
};

TEST_F(Registration, RepliesInTheirOrder)
{
    // "OK" is looked for anywhere in the reply and before the error codes, so "ERROR 0 OK" is a
    // success. A reply that matches nothing gives the network message.
    const RegisterReplyCase cases[] = {
        {"ok", "OK", 0, nullptr},
        {"ok_anywhere", "xxOKxx", 0, nullptr},
        {"ok_before_error", "ERROR 0 OK", 0, nullptr},
        {"name_in_use", "ERROR 0", 1, "That username is already in use or does not meet the administrator's standards"},
        {"not_alphanumeric", "ERROR 1", 1, "Username must be alpha numeric"},
        {"anything_else", "busy", 1, "Network Error! Please create your account from www.example.test"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        write_file("site/register_reply", row.reply);
        // Copied before the call, because the message outlives each call and a success must leave
        // the previous one in place.
        const std::string before = registration_message();
        EXPECT_EQ(register_account("bob", "pw", "pw", "", 1), row.result);
        EXPECT_EQ(registration_message(), row.message != nullptr ? row.message : before);
    }
}

TEST_F(Registration, TheBodyHoldsEveryFieldWhole)
{
    // Long fields with many escapes: nothing may be cut, or the account would get another password.
    const std::string password = std::string(120, '&') + "end";
    const std::string email = std::string(200, 'e') + "@mail.test";
    ASSERT_EQ(register_account("bob", password.c_str(), password.c_str(), email.c_str(), 1), 0);
    // An empty email leaves its field out of the body altogether, and a blank is sent as '+'.
    ASSERT_EQ(register_account("ann", "p w", "p w", "", 1), 0);
    const auto lines = transcript();
    ASSERT_EQ(lines.size(), 2u);
    std::string encoded_password;
    for (int i = 0; i < 120; ++i) encoded_password += "%26";
    EXPECT_NE(lines[0].find("\"method\": \"POST\""), std::string::npos);
    EXPECT_NE(lines[0].find("\"path\": \"/gen_account.php\""), std::string::npos);
    EXPECT_NE(lines[0].find("\"body\": \"username=bob&email=" + std::string(200, 'e') + "%40mail.test&password=" +
                            encoded_password + "end\""),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("\"body\": \"username=ann&password=p+w\""), std::string::npos) << lines[1];
}

TEST_F(Registration, NoServiceOrNoServer)
{
    // No host and no answer both return 1, so only the message tells them apart; the second also
    // carries curl's own text.
    web_hosts.forum.clear();
    EXPECT_EQ(register_account("bob", "pw", "pw", "", 1), 1);
    EXPECT_STREQ(registration_message(), "No account service is configured");
    web_hosts.forum = "127.0.0.1:1";
    testing::internal::CaptureStderr();
    EXPECT_EQ(register_account("bob", "pw", "pw", "", 1), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unable to log in. Curl error: 7 Couldn't connect to server\n");
    EXPECT_STREQ(registration_message(),
                 "Network Error! Please create your account from www.example.test. Couldn't connect to server");
}

// --- the query encoding ---

struct EncodeCase {
    std::string source;
    std::size_t capacity;
    const char* encoded;
    int cut;
};

TEST(UrlEncode, PiecesAndCuts)
{
    // "abc" fills a capacity of 4 exactly with its terminator. "a&" would need 1 + 3 + 1 = 5, so
    // only "a" is written and the cut is reported. Code page bytes above ASCII become two UTF-8
    // escapes each.
    const EncodeCase cases[] = {
        {"a b", 64, "a+b", 0},
        {"&", 64, "%26", 0},
        {"\xe9", 64, "%c3%a9", 0},
        {"\xff", 64, "%c3%bf", 0},
        {"-_.!~*'()", 64, "-_.!~*'()", 0},
        {"/?=#%+", 64, "%2f%3f%3d%23%25%2b", 0},
        {"[x]", 64, "%5bx%5d", 0},
        {std::string("a\0b", 3), 64, "a%00b", 0},
        {"abcdef", 4, "abc", 1},
        {"a&", 4, "a", 1},   // only whole pieces: never half an escape
        {"abc", 4, "abc", 0},
        {"", 1, "", 0},
    };
    for (const auto& row : cases) {
        char out[64];
        // With the buffer full of '#', the comparison holds only if url_encode writes the
        // terminator itself, also for an empty source.
        std::memset(out, '#', sizeof out);
        EXPECT_EQ(url_encode(out, row.source.data(), row.source.size(), row.capacity), row.cut) << row.encoded;
        EXPECT_STREQ(out, row.encoded);
    }
    // Three letters at two escapes each take 3 * 6 = 18 characters, so url_encoded_size(3) must
    // give at least 19 for this to pass uncut.
    char worst[url_encoded_size(3)];
    EXPECT_EQ(url_encode_str(worst, "\xe9\xe9\xe9", sizeof worst), 0);
    EXPECT_STREQ(worst, "%c3%a9%c3%a9%c3%a9");
}

}  // namespace
