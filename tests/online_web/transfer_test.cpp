// zk_curl against the stand-in, the inflater and the MD5 helpers.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "online/web/md5_helpers.h"
#include "online/web/zk_curl.h"
#include "online/web/zpipe.h"
#include "web_fixture.h"

namespace {

// Checks downloads to disk, the inflating of zlib streams and the MD5 helpers. The download tests
// put files on the test site, let zk_curl fetch them, then look at the target, its ".tmp"
// neighbour, the error stream and the recorded requests. One table drives most of the reply cases,
// and every row starts without the out folder of the row before. The inflater and MD5 tests need
// no server and use local files and buffers.
struct TransferCase {
    const char* name;
    const char* url;       // "@" stands for the stand-in's "http://127.0.0.1:<port>"
    const char* target;
    const char* old;       // the target's content before, null for none
    int result;
    const char* content;   // the target's content after, null for none
    bool temporary_left;   // target + ".tmp" remains
    const char* message;   // a text the error stream holds, or ""
};

// The number in the name is the length of the whole path with "out/", so this holds 251 letters.
// Adding ".tmp" would make the path 259 long, and the download refuses it.
const std::string kLong255(255 - std::strlen("out/"), 'a');
// 251 for the whole path plus 4 for ".tmp" is 255, the longest temporary name the table accepts.
const std::string kLong251(251 - std::strlen("out/"), 'b');

// A failed row must leave the old content as it was. Result 22 is curl's code for an HTTP error
// status and 1 its code for an unsupported protocol, but 1 also stands for failures found outside
// curl, such as an empty reply, so the message tells them apart. Only the bad zlib row leaves its
// temporary file behind.
const TransferCase kTransfers[] = {
    {"ok", "@/files/a.txt", "out/a.txt", "old", 0, "hello\n", false, ""},
    {"empty_reply_keeps_old", "@/fail/empty/files/a.txt", "out/a.txt", "old", 1, "old", false, "no data"},
    {"not_found", "@/files/missing.txt", "out/a.txt", "old", 22, "old", false, "curl error 22 '@/files/missing.txt' 'out/a.txt'"},
    {"zlib_inflated", "@/files/a.txt.zlib", "out/a.txt", "old", 0, "hello\n", false, ""},
    {"bad_zlib_keeps_old", "@/fail/badzlib/files/a.txt.zlib", "out/a.txt", "old", 1, "old", true,
     "zpipe: invalid or incomplete deflate data\nzk_curl : rename 'out/a.txt.tmp' to 'out/a.txt' error"},
    {"redirect_followed", "@/fail/redirect/files/a.txt", "out/a.txt", nullptr, 0, "hello\n", false, ""},
    {"redirect_to_file_refused", "@/fail/redirect-file/files/a.txt", "out/a.txt", "old", 1, "old", false, "curl error 1 "},
    {"file_scheme_refused", "file:///etc/hostname", "out/a.txt", nullptr, 1, nullptr, false, "curl error 1 "},
    {"ftp_scheme_refused", "ftp://127.0.0.1:1/x", "out/a.txt", nullptr, 1, nullptr, false, "curl error 1 "},
    {"new_folders", "@/files/a.txt", "out/new/deep/a.txt", nullptr, 0, "hello\n", false, ""},
    {"blanks_in_address", "@/files/a b c.txt", "out/with blank.txt", nullptr, 0, "blanks\n", false, ""},
    {"longest_target", "@/files/a.txt", nullptr, nullptr, 0, "hello\n", false, ""},
    {"target_too_long", "@/files/a.txt", nullptr, nullptr, 1, nullptr, false, "target too long"},
};

// Replaces every '@' in the text by the server's base address, so "@/files/a.txt" becomes the base
// followed by "/files/a.txt". It serves both addresses and expected messages, since the port is
// known only at run time.
std::string with_base(const char* text, const std::string& base)
{
    std::string out;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '@') {
            out += base;
        } else {
            out += *p;
        }
    }
    return out;
}

class Transfers : public WebTest {};

TEST_F(Transfers, EachReplyLeavesTheTargetAsItShould)
{
    site_file("files/a.txt", "hello\n");
    site_file("files/a b c.txt", "blanks\n");
    for (const auto& row : kTransfers) {
        SCOPED_TRACE(row.name);
        std::string target = row.target != nullptr ? row.target : "";
        // The two rows with a null target get their path here, matched by row name; a renamed row
        // would run with an empty target.
        if (std::strcmp(row.name, "longest_target") == 0) target = "out/" + kLong251;
        if (std::strcmp(row.name, "target_too_long") == 0) target = "out/" + kLong255;
        // Rows without old content therefore begin with no out folder at all, and the download has
        // to create it.
        std::filesystem::remove_all("out");
        if (row.old != nullptr) write_file(target, row.old);
        testing::internal::CaptureStderr();
        zk_curl curl;
        const int result = curl.download(with_base(row.url, base()).c_str(), target.c_str());
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, row.result);
        // read_file gives "(missing)" for a file that is not there, so a null content checks that
        // no target was made.
        EXPECT_EQ(read_file(target), row.content != nullptr ? row.content : "(missing)");
        EXPECT_EQ(exists(target + ".tmp"), row.temporary_left);
        EXPECT_FALSE(exists(target + ".inf"));
        // An empty message is found in any text, so rows with "" accept whatever was printed.
        EXPECT_NE(errors.find(with_base(row.message, base())), std::string::npos) << errors;
    }
}

TEST_F(Transfers, BlanksBecomePercentTwentyInTheRequestOnly)
{
    site_file("files/a b c.txt", "blanks\n");
    zk_curl curl;
    ASSERT_EQ(curl.download((base() + "/files/a b c.txt").c_str(), "with blank.txt"), 0);
    // The server sees the escaped path, while the local file name keeps its blanks.
    EXPECT_EQ(requests_for("/files/a%20b%20c.txt"), 1);
    EXPECT_EQ(read_file("with blank.txt"), "blanks\n");
}

TEST_F(Transfers, AskForUncachedContent)
{
    site_file("files/a.txt", "hello\n");
    zk_curl curl;
    ASSERT_EQ(curl.download((base() + "/files/a.txt").c_str(), "a.txt"), 0);
    const auto lines = transcript();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"Pragma\": \"no-cache\""), std::string::npos);
    EXPECT_NE(lines[0].find("\"Cache-Control\": \"no-cache\""), std::string::npos);
}

TEST_F(Transfers, ALinkPlantedAtTheTemporaryNameIsNeverFollowed)
{
    site_file("files/a.txt", "hello\n");
    write_file("victim.txt", "secret");
    std::filesystem::create_directories("out");
    // A relative link is resolved from the folder that holds it, so "../victim.txt" inside out
    // names the file written above.
    ASSERT_EQ(symlink("../victim.txt", "out/a.txt.tmp"), 0);
    zk_curl curl;
    EXPECT_EQ(curl.download((base() + "/files/a.txt").c_str(), "out/a.txt"), 0);
    EXPECT_EQ(read_file("victim.txt"), "secret");
    EXPECT_EQ(read_file("out/a.txt"), "hello\n");
    EXPECT_FALSE(exists("out/a.txt.tmp"));
}

TEST_F(Transfers, ReplacingKeepsTheOldFileUntilTheRename)
{
    // A hard link to the old file keeps its content: the target was replaced, never written into.
    site_file("files/a.txt", "hello\n");
    write_file("a.txt", "old");
    ASSERT_EQ(link("a.txt", "old_link.txt"), 0);
    zk_curl curl;
    ASSERT_EQ(curl.download((base() + "/files/a.txt").c_str(), "a.txt"), 0);
    EXPECT_EQ(read_file("a.txt"), "hello\n");
    EXPECT_EQ(read_file("old_link.txt"), "old");
}

TEST_F(Transfers, AnAbortEndsAHangingTransfer)
{
    std::atomic<int> abort{0};
    zk_curl curl(&abort);
    // The download blocks this thread, so another one has to set the flag. Both use the local
    // variable by address, which is why it is declared first and must outlive them.
    std::thread stopper([&abort] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        abort.store(1);
    });
    const int result = curl.download((base() + "/fail/hang/files/x").c_str(), "x.dat");
    // Joined before the checks: destroying a thread that is still joinable would end the whole
    // program.
    stopper.join();
    EXPECT_EQ(result, 42);  // CURLE_ABORTED_BY_CALLBACK
    EXPECT_FALSE(exists("x.dat"));
    EXPECT_FALSE(exists("x.dat.tmp"));
}

// --- the inflater ---

const unsigned char kHelloStream[] = {120, 156, 203, 72, 205, 201, 201, 231, 2, 0, 8, 75, 2, 31};
// A stream made with a preset dictionary.
const unsigned char kDictionaryStream[] = {120, 187, 6, 44, 2, 21, 203, 0, 17, 10, 96, 146, 11, 0, 29, 228, 4, 83};

// One stream with its expected code and error text. A null output means that the output file is
// not looked at.
struct InflateCase {
    const char* name;
    std::string stream;
    int result;
    const char* output;
    const char* message;
};

TEST(Inflate, StreamsAndTheirCodes)
{
    // The length is given because both streams contain zero bytes, which would end a plain C
    // string early.
    const std::string hello(reinterpret_cast<const char*>(kHelloStream), sizeof kHelloStream);
    const std::string dictionary(reinterpret_cast<const char*>(kDictionaryStream), sizeof kDictionaryStream);
    // The code -3 is zlib's data error, used here also for a stream that stops early, such as the
    // first 8 of the 14 bytes, and for one that asks for a dictionary. Bytes after a complete
    // stream do no harm.
    const InflateCase cases[] = {
        {"whole", hello, 0, "hello\n", ""},
        {"trailing_bytes_ignored", hello + "garbage", 0, "hello\n", ""},
        {"cut_short", hello.substr(0, 8), -3, nullptr, "zpipe: invalid or incomplete deflate data\n"},
        {"empty", "", -3, nullptr, "zpipe: invalid or incomplete deflate data\n"},
        {"not_zlib", "plain text", -3, nullptr, "zpipe: invalid or incomplete deflate data\n"},
        {"needs_dictionary", dictionary, -3, nullptr, "zpipe: invalid or incomplete deflate data\n"},
    };
    // A writable array, since mkdtemp puts the real name over the X letters.
    char folder[] = "/tmp/zk_inflate_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string in = std::string(folder) + "/in";
    const std::string out = std::string(folder) + "/out";
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        write_file(in, row.stream);
        testing::internal::CaptureStderr();
        EXPECT_EQ(inflate_file(in.c_str(), out.c_str()), row.result);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), row.message);
        // The same output path serves all rows, so after a failure it may still hold what an
        // earlier row wrote.
        if (row.output != nullptr) {
            EXPECT_EQ(read_file(out), row.output);
        }
    }
    testing::internal::CaptureStderr();
    // An input that cannot be opened gives 1, apart from the -3 of bad data.
    EXPECT_EQ(inflate_file((std::string(folder) + "/none").c_str(), out.c_str()), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "unable to open " + std::string(folder) + "/none\n");
    std::filesystem::remove_all(folder);
}

// --- MD5 ---

TEST(Md5, KnownDigestsInLowerCase)
{
    const std::pair<const char*, const char*> vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"secret", "5eb65d433a752f20d1da4eb86c784c8a"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
    };
    for (const auto& [text, digest] : vectors) {
        char out[kMd5HexSize];
        md5_hex_string(text, out, sizeof out);
        EXPECT_STREQ(out, digest) << text;
    }
}

TEST(Md5, ABufferWithoutRoomForTheTerminatorIsLeftAlone)
{
    // The digest needs 32 digits and a terminator, 33 bytes. With 31 or 32 nothing at all may be
    // written, not even a shortened digest, so all 40 bytes are compared.
    for (std::size_t size : {31u, 32u}) {
        char out[40];
        std::memset(out, '#', sizeof out);
        md5_hex_string("secret", out, size);
        EXPECT_EQ(std::string(out, sizeof out), std::string(40, '#')) << size;
    }
    char out[40];
    std::memset(out, '#', sizeof out);
    // Exactly enough room: the terminator lands in out[32] and the byte after it must stay '#'.
    md5_hex_string("secret", out, 33);
    EXPECT_STREQ(out, "5eb65d433a752f20d1da4eb86c784c8a");
    EXPECT_EQ(out[33], '#');
}

TEST(Md5, FileDigestOfWhatIsLeftAndReadErrors)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const std::string text = "xxThe quick brown fox jumps over the lazy dog";
    std::fwrite(text.data(), 1, text.size(), file);
    // Skips the "xx", so the digest matches the known sentence only if md5_file reads from the
    // current position. Moving the position is also needed between writing and reading on one
    // stream.
    std::fseek(file, 2, SEEK_SET);
    unsigned char digest[kMd5DigestBytes];
    ASSERT_EQ(md5_file(file, digest), 0);
    char hex[kMd5HexSize];
    md5_digest_hex(digest, hex);
    EXPECT_STREQ(hex, "9e107d9d372bb6826bd81d3542a419d6");
    std::fclose(file);
    // A stream open for writing only fails to read.
    std::FILE* write_only = std::fopen("/dev/null", "w");
    ASSERT_NE(write_only, nullptr);
    // A read error must give -1 and not pass for the end of an empty file, which would yield a
    // valid digest.
    EXPECT_EQ(md5_file(write_only, digest), -1);
    std::fclose(write_only);
}

}  // namespace
