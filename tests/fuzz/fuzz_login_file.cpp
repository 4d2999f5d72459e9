// Any bytes as "zk_login.dat": reading never crashes, what it gives back fits its buffers, and a
// file it rewrites never holds the password in the clear.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_web_support.h"
#include "online/web/login_file.h"
#include "shell/base/text16.h"

namespace {

std::string file_bytes(const char* path)
{
    std::string bytes;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return bytes;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
    std::fclose(file);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_enter_web_folder("login_file");
    fuzz_write_bytes(kLoginFile, data, size);
    char16_t user[256] = {};
    char16_t password[256] = {};
    read_login_file(user, password);
    if (wstr_len(user) > 255 || wstr_len(password) > 255) std::abort();
    // A password found in a plain old file has been rewritten sealed: the new pass line is protected.
    const std::string original(reinterpret_cast<const char*>(data), size);
    if (user[0] != 0 && password[0] != 0 && original.find(std::string("Z\0K\0P\0001\0:\0", 10)) == std::string::npos) {
        const std::string bytes = file_bytes(kLoginFile);
        const std::string sealed_line("\r\0\n\0p\0a\0s\0s\0 \0Z\0K\0P\0001\0:\0", 22);
        if (bytes.find(sealed_line) == std::string::npos) std::abort();
    }
    fuzz_write_bytes(kLoginFile, data, size);
    char name[32];
    char secret[32];
    if (load_saved_login(name, sizeof name, secret, sizeof secret) == 0 &&
        (std::strlen(name) >= sizeof name || std::strlen(secret) >= sizeof secret))
        std::abort();
    return 0;
}
