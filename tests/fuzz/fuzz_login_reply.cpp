// Any bytes as the replies of the login and account services, split into blocks as libcurl would
// hand them: the kept replies stay terminated within their buffers and only "PASS" logs in.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "online/web/account_register.h"
#include "online/web/web_login.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    // The first byte chooses the block length.
    const size_t block = 1 + data[0] * 7;
    std::vector<char> bytes(data + 1, data + size);
    clear_register_reply();
    for (size_t at = 0; at < bytes.size(); at += block) {
        const size_t n = bytes.size() - at < block ? bytes.size() - at : block;
        const size_t kept = login_write_callback(bytes.data() + at, 1, n, nullptr);
        if (kept > 255 || kept > n || std::strlen(web_login_reply()) > kept) std::abort();
        const size_t kept_register = register_write_callback(bytes.data() + at, 1, n, nullptr);
        if (kept_register > 1023 || kept_register > n) std::abort();
    }
    const int verdict = login_reply_verdict();
    if (verdict == kLoginAccepted && std::strcmp(web_login_reply(), "PASS") != 0) std::abort();
    const int created = register_reply_verdict();
    if (created != 0 && std::strlen(registration_message()) == 0) std::abort();
    return 0;
}
