// The remembered login: "zk_login.dat" and the key that protects its password.
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "online/web/login_file.h"
#include "online/web/login_secret.h"
#include "online/web/web_login.h"
#include "web_fixture.h"

namespace {

// Checks the saved login end to end: store_login_file_mb writes a name and password to disk,
// load_saved_login reads them back, and is_logged_in shows what each did to the shared flag. Small
// helpers turn the file's UTF-16LE bytes into plain text and back, so the tests can both inspect a
// stored file and write one by hand. A successful store sets the flag, so tests that look at it
// after a load clear it first.
class LoginFile : public WebTest {};

// The file's text from its UTF-16LE bytes (every unit below 0x100 here).
std::string file_text(const std::string& bytes)
{
    std::string text;
    // Keeps the low byte of each pair and drops the high one. The i + 1 bound leaves out a lone
    // last byte instead of reading half a unit.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) text.push_back(static_cast<char>(bytes[i]));
    return text;
}

// The inverse of file_text, with no byte order mark: "hi" becomes the 4 bytes h, 0, i, 0. Zero
// bytes lie between the letters, so a plain search of the raw file would miss text stored this
// way.
std::string utf16le(const std::string& text)
{
    std::string bytes;
    for (char c : text) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

// Gives the permission bits alone, or -1 when stat fails, so a missing file cannot match an
// expected mode.
int mode_of(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

struct Loaded {
    int result;
    std::string name, password;
};

// Fills both fields with "unchanged" before the call, which lets a test see whether a refused load
// wrote to them. The one size goes to both fields and must not exceed the 256 bytes they have
// here.
Loaded load(std::size_t size = 256)
{
    char name[256] = "unchanged";
    char password[256] = "unchanged";
    Loaded loaded;
    loaded.result = load_saved_login(name, size, password, size);
    loaded.name = name;
    loaded.password = password;
    return loaded;
}

TEST_F(LoginFile, RoundTripKeepsThePasswordSealed)
{
    store_login_file_mb("[tag]bob", "s3cret pw", 1);
    EXPECT_EQ(is_logged_in(), 1);
    const std::string bytes = read_file(kLoginFile);
    const std::string text = file_text(bytes);
    // rfind with position 0 can match only at the start, so this is a "begins with" check.
    EXPECT_EQ(text.rfind("user [tag]bob\r\npass ZKP1:", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_EQ(bytes.find("s3cret"), std::string::npos);
    // The password is searched for both as 8-bit text and as UTF-16LE, since either form would
    // reveal it.
    EXPECT_EQ(bytes.find(utf16le("s3cret")), std::string::npos);
    EXPECT_EQ(mode_of(kLoginFile), 0600);
    EXPECT_EQ(mode_of(login_key_path()), 0600);
    EXPECT_EQ(login_key_path(), folder + "/config/zelkadon/login.key");
    EXPECT_FALSE(exists(std::string(kLoginFile) + ".tmp"));

    // The store has set the flag; without this the last check would pass even if the load never
    // set it.
    clear_logged_in();
    const Loaded loaded = load();
    EXPECT_EQ(loaded.result, 0);
    EXPECT_EQ(loaded.name, "[tag]bob");
    EXPECT_EQ(loaded.password, "s3cret pw");
    EXPECT_EQ(is_logged_in(), 1);
}

TEST_F(LoginFile, TheLongestPasswordAndCodePageTextComeBackWhole)
{
    // 254 + 1 = 255 bytes, the most that fits a 256-byte field with its terminator. The last byte
    // lies outside ASCII, so the conversion to the file's text and back is tested at the limit as
    // well.
    const std::string password = std::string(254, '&') + "\xe9";
    store_login_file_mb("caf\xe9", password.c_str(), 1);
    const Loaded loaded = load();
    EXPECT_EQ(loaded.result, 0);
    EXPECT_EQ(loaded.name, "caf\xe9");
    EXPECT_EQ(loaded.password, password);
}

TEST_F(LoginFile, ForgettingLeavesAnEmptyPrivateFile)
{
    store_login_file_mb("bob", "pw", 1);
    clear_logged_in();
    // A last argument of 0 empties the file instead of deleting it, and does not set the flag. The
    // load that follows finds no login and returns 1.
    store_login_file_mb("bob", "pw", 0);
    EXPECT_EQ(read_file(kLoginFile), "");
    EXPECT_EQ(mode_of(kLoginFile), 0600);
    EXPECT_EQ(is_logged_in(), 0);
    EXPECT_EQ(load().result, 1);
    EXPECT_EQ(is_logged_in(), 0);
}

TEST_F(LoginFile, AnOldPlainPasswordIsReadOnceAndRewrittenSealed)
{
    write_file(kLoginFile, utf16le("user bob\r\npass plain pw\r\n"));
    Loaded loaded = load();
    EXPECT_EQ(loaded.result, 0);
    EXPECT_EQ(loaded.password, "plain pw");
    // Read again after the load, because it is the load itself that replaces the plain line with a
    // sealed one. The second load below then goes through the sealed form.
    const std::string bytes = read_file(kLoginFile);
    EXPECT_EQ(file_text(bytes).rfind("user bob\r\npass ZKP1:", 0), 0u);
    EXPECT_EQ(bytes.find(utf16le("plain")), std::string::npos);
    EXPECT_EQ(mode_of(kLoginFile), 0600);
    loaded = load();
    EXPECT_EQ(loaded.result, 0);
    EXPECT_EQ(loaded.password, "plain pw");
}

TEST_F(LoginFile, AChangedFileOrAnotherKeyIsRefused)
{
    store_login_file_mb("bob", "pw", 1);
    clear_logged_in();
    const std::string sealed = read_file(kLoginFile);
    // One sealed character changed.
    std::string tampered = sealed;
    // The file ends in CR LF, 4 bytes in UTF-16LE, so size - 8 is the low byte of the last sealed
    // character but one.
    const std::size_t at = tampered.size() - 8;
    // Choosing between 'A' and 'B' makes sure that the character really changes.
    tampered[at] = tampered[at] == 'A' ? 'B' : 'A';
    write_file(kLoginFile, tampered);
    testing::internal::CaptureStderr();
    EXPECT_EQ(load().result, 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("does not open"), std::string::npos);
    EXPECT_EQ(read_file(kLoginFile), tampered) << "a refused file is not rewritten";

    // The intact file with the key gone (another user, another machine).
    write_file(kLoginFile, sealed);
    std::filesystem::remove(login_key_path());
    testing::internal::CaptureStderr();
    EXPECT_EQ(load().result, 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(is_logged_in(), 0);
}

TEST_F(LoginFile, AKeyFileOthersCanReadIsNoKey)
{
    store_login_file_mb("bob", "pw", 1);
    const std::string before = read_file(kLoginFile);
    chmod(login_key_path().c_str(), 0644);
    testing::internal::CaptureStderr();
    // With the key readable by others the store must give up before it touches the login file, so
    // bob's entry has to survive ann's attempt.
    store_login_file_mb("ann", "other", 1);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("is not a private key file"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Unable to store login information\n"), std::string::npos) << errors;
    EXPECT_EQ(read_file(kLoginFile), before) << "the old file stays";
}

TEST_F(LoginFile, ALinkAtTheTemporaryNameIsNeverFollowed)
{
    write_file("victim.txt", "keep");
    ASSERT_EQ(symlink("victim.txt", "zk_login.dat.tmp"), 0);
    store_login_file_mb("bob", "pw", 1);
    EXPECT_EQ(read_file("victim.txt"), "keep");
    // The store must still succeed with the link in its way, not merely spare the file behind it.
    EXPECT_EQ(load().password, "pw");
}

struct ReadCase {
    const char* name;
    std::string text;
    int result;
    std::string user;
};

TEST_F(LoginFile, ReadingLinesOfOldFiles)
{
    // A load succeeds only when both a user and a pass line are found. A later line replaces an
    // earlier one, so ann then bob gives bob, and a name of 300 letters comes back as its first
    // 255.
    const ReadCase cases[] = {
        {"user_only", "user bob\r\n", 1, ""},
        {"pass_only", "pass pw\r\n", 1, ""},
        {"last_line_wins", "user ann\r\npass pw\r\nuser bob\r\n", 0, "bob"},
        {"runs_of_line_ends", "\r\n\r\nuser bob\n\n\rpass pw", 0, "bob"},
        {"short_lines_ignored", "user\r\nuser b\r\npass pw\r\n", 0, "b"},
        {"other_lines_ignored", "name bob\r\nuser bob\r\npass pw\r\n", 0, "bob"},
        {"long_user_line", "user " + std::string(300, 'u') + "\r\npass pw\r\n", 0, std::string(255, 'u')},
        {"empty", "", 1, ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        write_file(kLoginFile, utf16le(row.text));
        const Loaded loaded = load();
        EXPECT_EQ(loaded.result, row.result);
        // On a refused row the name field is not checked.
        if (row.result == 0) {
            EXPECT_EQ(loaded.name, row.user);
        }
    }
    std::filesystem::remove(kLoginFile);
    testing::internal::CaptureStderr();
    EXPECT_EQ(load().result, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unable to retrieve login information\n");
}

TEST_F(LoginFile, ALoginTooLongForTheCallersFieldsIsRefusedNotCut)
{
    // 40 letters cannot fit the 32-byte fields passed below, though they are short enough to be
    // stored.
    store_login_file_mb("bob", std::string(40, 'p').c_str(), 1);
    clear_logged_in();
    testing::internal::CaptureStderr();
    const Loaded loaded = load(32);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("does not fit"), std::string::npos);
    EXPECT_EQ(loaded.result, 1);
    EXPECT_EQ(loaded.password, "unchanged");
    EXPECT_EQ(is_logged_in(), 0);
}

TEST_F(LoginFile, CredentialsTooLongAreNeverStored)
{
    testing::internal::CaptureStderr();
    // 256 letters is one more than the longest password that is stored, so no file may appear and
    // the flag stays 0.
    store_login_file_mb("bob", std::string(256, 'p').c_str(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unable to store login information\n");
    EXPECT_FALSE(exists(kLoginFile));
    EXPECT_EQ(is_logged_in(), 0);
}

}  // namespace
