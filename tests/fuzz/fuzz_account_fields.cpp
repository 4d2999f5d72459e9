// Any bytes as what a user types into the Login and Register windows: the name up to the first zero
// byte, the password after it. Taking them as credentials never overruns a field and never cuts one: a
// taken name fits the account's 31 characters, both 16-bit texts are terminated within 255 units, and a
// refusal says why. The code-page conversion keeps to its limit, and the registration message's wrapping
// only turns blanks into line breaks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gui/windows/account_fields.h"
#include "gui/windows/register_window.h"
#include "shell/base/text16.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string all(reinterpret_cast<const char*>(data), size);
    const std::size_t split = all.find('\0');
    const std::string user = all.substr(0, split);
    const std::string password = split == std::string::npos ? std::string() : all.substr(split + 1);

    Credentials account;
    if (account.take(user, password) == 0) {
        if (std::strlen(account.user) > 31) std::abort();
        if (wstr_len(account.user16) > kMaxCredentialLength || wstr_len(account.password16) > kMaxCredentialLength)
            std::abort();
    } else if (account.refusal == nullptr || account.refusal[0] == '\0') {
        std::abort();
    }

    for (std::size_t limit : {std::size_t(0), std::size_t(3), std::size_t(255)}) {
        std::string narrow;
        if (utf8_to_code_page(all, limit, narrow) == 0 && narrow.size() > limit) std::abort();
    }

    const std::string wrapped = register_error_text(user, 30);
    if (wrapped.size() != user.size()) std::abort();
    for (std::size_t i = 0; i < user.size(); ++i)
        if (wrapped[i] != user[i] && !(user[i] == ' ' && wrapped[i] == '\n')) std::abort();
    return 0;
}
