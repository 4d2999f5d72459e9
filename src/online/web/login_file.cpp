/*
 * Keeps the remembered login as UTF-16LE lines, sealing the password on the way out and opening it
 * on the way in. Storing runs from store_login_file_mb through store_login_file to
 * write_login_file, loading from load_saved_login to read_login_file. One mutex guards the file:
 * store_login_file and read_login_file take it, and write_login_file relies on them holding it. A
 * store with remember set and a complete load both set the logged-in flag.
 */
#include "online/web/login_file.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "online/web/login_secret.h"
#include "shell/base/replacing_file.h"
#include "online/web/web_login.h"
#include "shell/base/text16.h"

namespace {

// The longest file written has 5 + 255 + 2 + 5 + 741 + 2 = 1010 units ("user ", name, line end,
// "pass ", protected text, line end), so 1023 units take it whole. A longer credential limit needs
// a larger value here.
constexpr std::size_t kFileUnits = 1023;
// The pass line may hold the protected form, longer than a password.
constexpr std::size_t kPassTextUnits = kMaxProtectedLength + 1;

// The download thread reads the file for the updater while the main thread may write it.
std::mutex login_file_mutex;

// Writes the low byte first whatever the machine's byte order: 0x20AC becomes the bytes AC 20.
void append_units(std::string& bytes, const char16_t* text)
{
    for (const char16_t* p = text; *p != 0; ++p) {
        bytes.push_back(static_cast<char>(*p & 0xFF));
        bytes.push_back(static_cast<char>(*p >> 8));
    }
}

// A zero high byte is the right widening for ASCII alone, which the keywords and the protected
// text are.
void append_units(std::string& bytes, const char* ascii)
{
    for (const char* p = ascii; *p != '\0'; ++p) {
        bytes.push_back(*p);
        bytes.push_back('\0');
    }
}

// Writes the file; the caller holds the lock. 0 or 1.
int write_login_file(const char16_t* user, const char16_t* password, int remember)
{
    std::string bytes;
    // With remember 0, bytes stays empty, user and password are not looked at, and the write below
    // replaces the file with an empty one.
    if (remember != 0) {
        std::string sealed;
        // Both checks come before the write, so a name that is too long or a password that cannot
        // be sealed leaves the old file as it was.
        if (wstr_len(user) > kMaxCredentialLength || protect_secret(password, sealed) != 0) return 1;
        append_units(bytes, "user ");
        append_units(bytes, user);
        append_units(bytes, "\r\npass ");
        append_units(bytes, sealed.c_str());
        append_units(bytes, "\r\n");
    }
    if (write_file_atomic(kLoginFile, bytes, 0600) != 0) {
        std::fprintf(stderr, "write_login_file: cannot replace %s: %s\n", kLoginFile, file_failure_text(errno));
        return 1;
    }
    return 0;
}

// At most max units of value, terminated.
void copy_units(char16_t* out, const char16_t* value, std::size_t length, std::size_t max)
{
    // The terminator comes on top of max, so out needs room for max + 1 units.
    const std::size_t n = length < max ? length : max;
    std::memcpy(out, value, n * sizeof(char16_t));
    out[n] = 0;
}

bool starts_with(const char16_t* line, const char* keyword)
{
    // The line's length is not checked here: the caller must know that it has at least as many
    // units as keyword.
    for (std::size_t i = 0; keyword[i] != '\0'; ++i)
        if (line[i] != static_cast<char16_t>(keyword[i])) return false;
    return true;
}

// The pass line's text as 8-bit (it is plain ASCII when protected); false when it is not ASCII.
bool narrow_ascii(const char16_t* text, char* out, std::size_t size)
{
    std::size_t i = 0;
    for (; text[i] != 0; ++i) {
        // The test on i + 1 keeps one byte for the terminator, so 741 characters fit a size of
        // 742.
        if (text[i] > 0x7F || i + 1 >= size) return false;
        out[i] = static_cast<char>(text[i]);
    }
    out[i] = '\0';
    return true;
}

}  // namespace

int store_login_file(const char16_t* user, const char16_t* password, int remember)
{
    std::lock_guard<std::mutex> lock(login_file_mutex);
    if (write_login_file(user, password, remember) != 0) {
        std::fputs("Unable to store login information\n", stderr);
        return 1;
    }
    // Set once the file is in place. Forgetting the login (remember 0) does not touch the flag.
    if (remember != 0) set_logged_in();
    return 0;
}

int store_login_file_mb(const char* user, const char* password, int remember)
{
    // Both lengths are checked before the conversion because the arrays below have a fixed size.
    // This also holds when remember is 0.
    if (std::strlen(user) > kMaxCredentialLength || std::strlen(password) > kMaxCredentialLength) {
        std::fputs("Unable to store login information\n", stderr);
        return 1;
    }
    char16_t user16[kCredentialSize] = {};
    char16_t password16[kCredentialSize] = {};
    to_utf16(user16, user, std::strlen(user));
    to_utf16(password16, password, std::strlen(password));
    return store_login_file(user16, password16, remember);
}

void read_login_file(char16_t* user, char16_t* password)
{
    std::lock_guard<std::mutex> lock(login_file_mutex);
    std::FILE* file = std::fopen(kLoginFile, "rb");
    if (file == nullptr) {
        std::fputs("Unable to retrieve login information\n", stderr);
        return;
    }
    unsigned char raw[2 * kFileUnits];
    const std::size_t bytes = std::fread(raw, 1, sizeof raw, file);
    std::fclose(file);
    char16_t text[kFileUnits + 1];
    // An odd last byte is dropped, since it is only half a unit.
    const std::size_t units = bytes / 2;
    for (std::size_t i = 0; i < units; ++i) text[i] = static_cast<char16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
    text[units] = 0;

    char16_t pass_text[kPassTextUnits] = {};
    bool pass_found = false;
    std::size_t start = 0;
    while (start < units) {
        // A line ends at either character, so the line feed of a "\r\n" pair starts an empty line,
        // whose length 0 fails the tests below.
        std::size_t end = start;
        while (end < units && text[end] != u'\r' && text[end] != u'\n') ++end;
        const std::size_t length = end - start;
        const char16_t* line = text + start;
        // The value follows the keyword and one unit (the blank, skipped unchecked).
        if (length >= 6 && starts_with(line, "user")) {
            // "user Bob" has 8 units, so 3 are copied from the sixth on. The minimum of 6 means
            // that a line without a value leaves user as it was.
            copy_units(user, line + 5, length - 5, kMaxCredentialLength);
        } else if (length >= 6 && starts_with(line, "pass")) {
            copy_units(pass_text, line + 5, length - 5, kPassTextUnits - 1);
            pass_found = true;
        }
        start = end + 1;
    }
    if (!pass_found) return;

    char ascii[kPassTextUnits];
    if (narrow_ascii(pass_text, ascii, sizeof ascii) && is_protected_secret(ascii)) {
        // A text with the prefix returns from here whether or not it opens, so a sealed text is
        // not mistaken for a plain password.
        if (unprotect_secret(ascii, password, kCredentialSize) != 0)
            std::fputs("read_login_file: the remembered password does not open here; log in again\n", stderr);
        return;
    }
    // A plain password from an old file: used this once, and the file is rewritten protected.
    copy_units(password, pass_text, wstr_len(pass_text), kMaxCredentialLength);
    // Calls write_login_file directly: the mutex is already held and is not recursive, so
    // store_login_file would lock up here. user[0] is read even when no user line was found, so
    // the caller must pass initialised buffers.
    if (user[0] != 0 && write_login_file(user, password, 1) != 0)
        std::fputs("read_login_file: cannot rewrite the login file protected\n", stderr);
}

int load_saved_login(char* name, std::size_t name_size, char* password, std::size_t password_size)
{
    char16_t user16[kCredentialSize] = {};
    char16_t password16[kCredentialSize] = {};
    read_login_file(user16, password16);
    // The arrays start as zeros, so a missing file, a missing line and a password that does not
    // open all end here.
    if (user16[0] == 0 || password16[0] == 0) return 1;
    char user_text[kCredentialSize];
    char password_text[kCredentialSize];
    from_utf16(user_text, user16, kMaxCredentialLength);
    from_utf16(password_text, password16, kMaxCredentialLength);
    // Both sizes are checked before either copy, so a failure leaves the caller's buffers
    // untouched. Equality fails too, as the terminator needs a byte.
    if (std::strlen(user_text) >= name_size || std::strlen(password_text) >= password_size) {
        std::fputs("load_saved_login: the remembered login does not fit the account fields\n", stderr);
        return 1;
    }
    std::strcpy(name, user_text);
    std::strcpy(password, password_text);
    set_logged_in();
    return 0;
}
