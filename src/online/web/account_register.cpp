/*
 * Registers an account with one web request and turns the outcome into a return code and a text.
 * register_account checks the fields, builds the form body and posts it through libcurl;
 * register_reply_verdict then searches what the write callback stored. The reply and the message
 * are static buffers, so two registrations must not overlap, and the text behind
 * registration_message changes with the next failure. A success leaves the message as it was.
 */
#include "online/web/account_register.h"

#include <cstdio>
#include <cstring>
#include <curl/curl.h>
#include <string>

#include "online/web/curl_options.h"
#include "online/web/url_encode.h"
#include "online/web/web_hosts.h"
#include "online/web/web_login.h"
#include "shell/base/text_helpers.h"

namespace {

constexpr std::size_t kMessageSize = 256;
constexpr std::size_t kReplySize = 1024;
char message[kMessageSize];
char reply[kReplySize];

void set_message(const std::string& text) { n_strncpyz(message, text.c_str(), sizeof message); }

bool is_ascii_alnum(char c)
{
    // Plain ranges do not depend on the locale as isalnum does, and they refuse the bytes of
    // accented letters.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The first field check that fails, or null when all pass.
const char* field_refusal(const char* user, const char* password, const char* repetition, const char* email)
{
    const std::size_t length = std::strlen(user);
    if (length == 0) return "Please enter your username!";
    // Names of 3 to 10 characters pass: 2 is refused here and 11 on the next line.
    if (length <= 2) return "Your username is lesser than 3 characters!";
    if (length >= 11) return "Your username is more than 10 characters!";
    for (const char* p = user; *p != '\0'; ++p)
        if (!is_ascii_alnum(*p)) return "Username must be alpha numeric";
    if (password[0] == '\0') return "Please enter your password";
    if (repetition[0] == '\0') return "Please retype your password";
    if (std::strcmp(password, repetition) != 0) return "Mismatching passwords";
    // A longer text could not be remembered or sent whole, so the account would never log in.
    if (std::strlen(password) > kMaxCredentialLength) return "Your password is more than 255 characters!";
    if (std::strlen(email) > kMaxCredentialLength) return "Your email is more than 255 characters!";
    return nullptr;
}

std::string encoded(const char* text)
{
    // Sized for the longest text that field_refusal lets through, so the field checks have to come
    // before this call.
    char buffer[url_encoded_size(kMaxCredentialLength)];
    url_encode_str(buffer, text, sizeof buffer);
    return buffer;
}

}  // namespace

std::size_t register_write_callback(char* data, std::size_t size, std::size_t count, void*)
{
    // libcurl takes a result other than the block's full size as a write error, so a block of more
    // than 1,023 bytes makes the request fail.
    return keep_reply_block(reply, sizeof reply, data, size * count);
}

void clear_register_reply() { reply[0] = '\0'; }

int register_reply_verdict()
{
    if (std::strstr(reply, "OK") != nullptr) return 0;
    if (std::strstr(reply, "ERROR 0") != nullptr) {
        set_message("That username is already in use or does not meet the administrator's standards");
    } else if (std::strstr(reply, "ERROR 1") != nullptr) {
        set_message("Username must be alpha numeric");
    } else {
        // A reply with none of the three marks ends here, an empty one included.
        set_message("Network Error! Please create your account from " + web_hosts.web_site);
    }
    return 1;
}

int register_account(const char* user, const char* password, const char* repetition, const char* email,
                     long connect_timeout_seconds)
{
    if (const char* refusal = field_refusal(user, password, repetition, email)) {
        set_message(refusal);
        return 1;
    }
    const std::string page = web_address(web_hosts.forum, "/gen_account.php");
    if (page.empty()) {
        set_message("No account service is configured");
        return 1;
    }
    // Encoding keeps a "&" or "=" inside a value from splitting the form: user "abc", no e-mail
    // and password "p&q" give "username=abc&password=p%26q".
    std::string body = "username=" + encoded(user);
    if (email[0] != '\0') body += "&email=" + encoded(email);
    body += "&password=" + encoded(password);

    const std::string site = web_hosts.web_site;
    if (curl_global_init(CURL_GLOBAL_ALL) != CURLE_OK) {
        std::fputs("failed to initialize curl. Aborting login\n", stderr);
        set_message("Error! Please create your account from " + site);
        return 1;
    }
    CURL* handle = curl_easy_init();
    if (handle == nullptr) {
        curl_global_cleanup();
        set_message("Error! Please create your account from " + site);
        return 1;
    }
    // A response without a body may leave the buffer untouched, and an "OK" from an earlier
    // request would then count as success.
    clear_register_reply();
    curl_easy_setopt(handle, CURLOPT_URL, page.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, register_write_callback);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, connect_timeout_seconds);
    // This option also makes the request a POST, and libcurl keeps its own copy of the body.
    curl_easy_setopt(handle, CURLOPT_COPYPOSTFIELDS, body.c_str());
    curl_web_only(handle);
    const CURLcode code = curl_easy_perform(handle);
    // The handle is released before the global state it relies on. The code is a plain value, so
    // it can still be turned into text afterwards.
    curl_easy_cleanup(handle);
    curl_global_cleanup();
    if (code != CURLE_OK) {
        std::fprintf(stderr, "Unable to log in. Curl error: %d %s\n", static_cast<int>(code), curl_easy_strerror(code));
        set_message("Network Error! Please create your account from " + site + ". " + curl_easy_strerror(code));
        return 1;
    }
    return register_reply_verdict();
}

const char* registration_message() { return message; }
