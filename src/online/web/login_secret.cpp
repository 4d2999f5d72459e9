/*
 * Turns a password into printable sealed text and back with a key from the user's own file.
 * protect_secret and unprotect_secret both get the key through load_key, which checks an existing
 * file with read_key or makes one with create_key. Sealing may create the key, while opening may
 * not, because a new key could not open an old text. The key lives in a LoginKey on the stack, so
 * it is wiped on each way out of the two functions.
 */
#include "online/web/login_secret.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include "online/web/web_login.h"
#include "shell/base/text16.h"

namespace {

constexpr std::size_t kPlainBytes = 2 * kMaxCredentialLength;
// The sealed bytes are laid out as nonce (24), authentication tag (16) and encrypted text (up to
// 510), 550 in all.
constexpr std::size_t kSealedMax = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + kPlainBytes;
// 550 bytes make 184 base64 groups of 4 characters, 736, and the 5 of the prefix give 741. The
// encoded length counts a terminator, hence the - 1. A change to the prefix or the credential
// length stops the build here until the constant follows.
static_assert(std::char_traits<char>::length(kProtectedPrefix) +
                  sodium_base64_ENCODED_LEN(kSealedMax, sodium_base64_VARIANT_ORIGINAL) - 1 ==
              kMaxProtectedLength);

// Owns the key bytes and wipes them when it goes.
struct LoginKey {
    // Holds no valid key until load_key has returned 0.
    unsigned char bytes[crypto_secretbox_KEYBYTES];
    ~LoginKey() { sodium_memzero(bytes, sizeof bytes); }
};

int read_key(int fd, const std::string& path, LoginKey& key)
{
    // The checks use the open descriptor and not the path, so they describe the very file that is
    // read next, even if the name is given to another one meanwhile. The mask 077 lets mode 0600
    // through and refuses 0640.
    struct stat st;
    // Someone else's file, a group- or world-readable one, or a wrong size is no key of ours.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0 ||
        st.st_size != static_cast<off_t>(sizeof key.bytes)) {
        std::fprintf(stderr, "read_key: %s is not a private key file of this user\n", path.c_str());
        return 1;
    }
    if (read(fd, key.bytes, sizeof key.bytes) != static_cast<ssize_t>(sizeof key.bytes)) {
        std::fprintf(stderr, "read_key: cannot read %s\n", path.c_str());
        return 1;
    }
    return 0;
}

int create_key(const std::string& path, LoginKey& key)
{
    // For "/home/u/.config/zelkadon/login.key", folder is "/home/u/.config/zelkadon" and parent is
    // "/home/u/.config". No level above parent is made.
    const std::string folder = path.substr(0, path.rfind('/'));
    const std::string parent = folder.substr(0, folder.rfind('/'));
    // The result is not needed: parent mostly exists already, and if it is really missing, the
    // next mkdir fails and reports it.
    mkdir(parent.c_str(), 0700);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "create_key: cannot make %s: %s\n", folder.c_str(), std::strerror(errno));
        return 1;
    }
    // O_EXCL makes this fail when the file has appeared since load_key looked, so a key that
    // another process has just made is not overwritten.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::fprintf(stderr, "create_key: cannot create %s: %s\n", path.c_str(), std::strerror(errno));
        return 1;
    }
    crypto_secretbox_keygen(key.bytes);
    const bool written = write(fd, key.bytes, sizeof key.bytes) == static_cast<ssize_t>(sizeof key.bytes);
    const bool synced = fsync(fd) == 0;
    close(fd);
    if (!written || !synced) {
        std::fprintf(stderr, "create_key: cannot write %s\n", path.c_str());
        // A short file left here would be refused by read_key for its size on later calls. Once it
        // is removed, the next seal can create a new key.
        unlink(path.c_str());
        return 1;
    }
    return 0;
}

// The user's key; made first when create is set and there is none.
int load_key(LoginKey& key, bool create)
{
    // sodium_init returns 1 when the library is already running, so repeated calls are fine and
    // only a negative result is a failure.
    if (sodium_init() < 0) {
        std::fputs("load_key: libsodium cannot start\n", stderr);
        return 1;
    }
    const std::string path = login_key_path();
    if (path.empty()) {
        std::fputs("load_key: no home folder for the login key\n", stderr);
        return 1;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        const int result = read_key(fd, path, key);
        close(fd);
        return result;
    }
    // Only a missing file may lead to a new key. Any other failure, such as a link at that name
    // (refused by O_NOFOLLOW) or a lack of permission, is reported, and the existing key stays.
    if (errno != ENOENT || !create) {
        std::fprintf(stderr, "load_key: cannot open %s: %s\n", path.c_str(), std::strerror(errno));
        return 1;
    }
    return create_key(path, key);
}

}  // namespace

std::string login_key_path()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative value is passed over, so the key's place does not depend on the working
    // directory.
    if (config != nullptr && config[0] == '/') return std::string(config) + "/zelkadon/login.key";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/zelkadon/login.key";
    return {};
}

int is_protected_secret(const char* text)
{
    return std::strncmp(text, kProtectedPrefix, std::strlen(kProtectedPrefix)) == 0 ? 1 : 0;
}

int protect_secret(const char16_t* secret, std::string& out)
{
    const std::size_t units = wstr_len(secret);
    if (units > kMaxCredentialLength) {
        std::fputs("protect_secret: the password is too long\n", stderr);
        return 1;
    }
    LoginKey key;
    if (load_key(key, true) != 0) return 1;
    unsigned char plain[kPlainBytes];
    for (std::size_t i = 0; i < units; ++i) {
        plain[2 * i] = static_cast<unsigned char>(secret[i] & 0xFF);
        plain[2 * i + 1] = static_cast<unsigned char>(secret[i] >> 8);
    }
    const std::size_t plain_bytes = 2 * units;
    unsigned char sealed[kSealedMax];
    // The nonce is drawn anew for each seal, so the same password gives a different text each
    // time. It is stored in front because opening needs it.
    randombytes_buf(sealed, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(sealed + crypto_secretbox_NONCEBYTES, plain, plain_bytes, sealed, key.bytes);
    sodium_memzero(plain, sizeof plain);
    // A password of 8 units gives 24 + 16 + 16 = 56 bytes, so 76 base64 characters and a text of
    // 81.
    const std::size_t sealed_bytes = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain_bytes;
    char text[kMaxProtectedLength + 1];
    std::strcpy(text, kProtectedPrefix);
    const std::size_t prefix = std::strlen(kProtectedPrefix);
    sodium_bin2base64(text + prefix, sizeof text - prefix, sealed, sealed_bytes, sodium_base64_VARIANT_ORIGINAL);
    out = text;
    return 0;
}

int unprotect_secret(const char* text, char16_t* out, std::size_t out_units)
{
    // Comes before the checks, so out is empty on each failure below. out must have room for at
    // least one unit even when out_units is refused.
    out[0] = 0;
    if (!is_protected_secret(text) || out_units < kCredentialSize) return 1;
    const char* encoded = text + std::strlen(kProtectedPrefix);
    unsigned char sealed[kSealedMax];
    std::size_t sealed_bytes = 0;
    // With no end pointer given, the decoder fails on trailing characters that are not base64, and
    // it also fails on more than kSealedMax bytes. The minimum length keeps the subtraction below
    // from wrapping around.
    if (sodium_init() < 0 ||
        sodium_base642bin(sealed, sizeof sealed, encoded, std::strlen(encoded), nullptr, &sealed_bytes, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        sealed_bytes < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        return 1;
    }
    const std::size_t plain_bytes = sealed_bytes - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES;
    // UTF-16 needs an even number of bytes.
    if (plain_bytes % 2 != 0) return 1;
    LoginKey key;
    if (load_key(key, false) != 0) return 1;
    unsigned char plain[kPlainBytes];
    // The tag is checked as part of opening, so a changed text or another key fails here while out
    // is still empty.
    if (crypto_secretbox_open_easy(plain, sealed + crypto_secretbox_NONCEBYTES,
                                   sealed_bytes - crypto_secretbox_NONCEBYTES, sealed, key.bytes) != 0) {
        return 1;
    }
    const std::size_t units = plain_bytes / 2;
    for (std::size_t i = 0; i < units; ++i)
        out[i] = static_cast<char16_t>(plain[2 * i] | (plain[2 * i + 1] << 8));
    // plain_bytes is at most 510, so units is at most 255 and the terminator still falls within
    // the 256 units required above.
    out[units] = 0;
    sodium_memzero(plain, sizeof plain);
    return 0;
}
