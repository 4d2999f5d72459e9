/*
 * Checks a user's name and password against the login host and keeps the answer as text. Both
 * entry points refuse over-long input before any request, and the 8-bit one widens its texts and
 * hands them to the 16-bit one. The write callback, the verdict and the error paths share one
 * static reply buffer, so a new attempt replaces the last reply. The logged-in flag is separate: a
 * login attempt does not change it, so callers set or clear it themselves.
 */
#include "online/web/web_login.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <curl/curl.h>
#include <string>

#include "online/web/curl_options.h"
#include "online/web/md5_helpers.h"
#include "online/web/url_encode.h"
#include "online/web/web_hosts.h"
#include "shell/base/text16.h"
#include "shell/base/text_helpers.h"

namespace {

constexpr std::size_t kReplySize = 256;
char login_reply[kReplySize];
std::atomic<int> logged_in{0};

void set_reply(const char* text) { n_strncpyz(login_reply, text, sizeof login_reply); }

// One 16-bit credential in the 8-bit code page; 1 (and the reply set) when it is too long.
int narrow_credential(const char16_t* text, char (&out)[kCredentialSize], const char* too_long)
{
    out[0] = '\0';
    // Counted in 16-bit units: 255 pass, 256 are refused, which leaves room for the terminator.
    if (wstr_len(text) > kMaxCredentialLength) {
        set_reply(too_long);
        return 1;
    }
    from_utf16(out, text, kMaxCredentialLength);
    return 0;
}

}  // namespace

std::size_t login_write_callback(char* data, std::size_t size, std::size_t count, void*)
{
    return keep_reply_block(login_reply, sizeof login_reply, data, size * count);
}

// The whole text must match, so "PASS" followed by a line break is refused.
int login_reply_verdict() { return std::strcmp(login_reply, "PASS") == 0 ? kLoginAccepted : kLoginRefused; }

int web_login(const char16_t* user, const char16_t* password, long connect_timeout_seconds)
{
    char user_text[kCredentialSize];
    char password_text[kCredentialSize];
    if (narrow_credential(user, user_text, "username is too long") != 0) return kLoginRefused;
    if (narrow_credential(password, password_text, "password is too long") != 0) return kLoginRefused;
    char clan[kCredentialSize];
    char name[kCredentialSize];
    split_clan_name(user_text, sizeof name, clan, name);
    // Tested after the split, because a text that is not empty may still leave no name.
    if (name[0] == '\0') {
        set_reply("username is empty");
        return kLoginRefused;
    }
    const std::string page = web_address(web_hosts.login, "/cp/login.php");
    if (page.empty()) {
        set_reply("error : no login host is configured");
        return kLoginRefused;
    }
    char digest[kMd5HexSize];
    md5_hex_string(password_text, digest, sizeof digest);
    // Sized for the worst case, so no name is ever cut into someone else's.
    char encoded_name[url_encoded_size(kMaxCredentialLength)];
    char encoded_digest[url_encoded_size(kMd5HexSize)];
    url_encode_str(encoded_name, name, sizeof encoded_name);
    url_encode_str(encoded_digest, digest, sizeof encoded_digest);
    // Both values are encoded before joining, so a name such as "a&b" is sent as "a%26b" and
    // cannot start another parameter.
    const std::string address = page + "?username=" + encoded_name + "&md5password=" + encoded_digest;

    if (curl_global_init(CURL_GLOBAL_ALL) != CURLE_OK) {
        std::fputs("failed to initialize curl. Aborting login\n", stderr);
        set_reply("error : failed to start initialize curl");
        return kLoginRefused;
    }
    // Refused is the starting value, so it is also the answer when no handle can be made.
    int result = kLoginRefused;
    // Emptied before the transfer: a reply without a body would otherwise be judged by the "PASS"
    // of an earlier login.
    login_reply[0] = '\0';
    if (CURL* handle = curl_easy_init()) {
        curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, login_write_callback);
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, connect_timeout_seconds);
        curl_web_only(handle);
        const CURLcode code = curl_easy_perform(handle);
        curl_easy_cleanup(handle);
        if (code != CURLE_OK) {
            std::fprintf(stderr, "Unable to log in. Curl error: %d %s\n", static_cast<int>(code), curl_easy_strerror(code));
            // Replaces whatever part of a reply had arrived, so the caller shows the error
            // instead.
            set_reply(format_temp("error : %s", curl_easy_strerror(code)));
            result = kLoginNetworkFailure;
        } else {
            result = login_reply_verdict();
        }
    }
    curl_global_cleanup();
    return result;
}

int web_login_mb(const char* user, const char* password, long connect_timeout_seconds)
{
    // Zero-filled, so a text of the full 255 characters still ends in a zero unit.
    char16_t user16[kCredentialSize] = {};
    char16_t password16[kCredentialSize] = {};
    if (std::strlen(user) > kMaxCredentialLength) {
        set_reply("username is too long");
        return kLoginRefused;
    }
    if (std::strlen(password) > kMaxCredentialLength) {
        set_reply("password is too long");
        return kLoginRefused;
    }
    to_utf16(user16, user, std::strlen(user));
    to_utf16(password16, password, std::strlen(password));
    return web_login(user16, password16, connect_timeout_seconds);
}

const char* web_login_reply() { return login_reply; }

int is_logged_in() { return logged_in.load(); }
void set_logged_in() { logged_in.store(1); }
void clear_logged_in() { logged_in.store(0); }
