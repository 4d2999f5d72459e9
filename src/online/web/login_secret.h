#pragma once
#include <cstddef>
#include <string>

// The remembered password, protected for the current user: sealed with libsodium's secretbox
// (XSalsa20-Poly1305) under a random key kept in the user's own key file of mode 0600,
// "$XDG_CONFIG_HOME/zelkadon/login.key" (else "$HOME/.config/zelkadon/login.key"). The text form is
// "ZKP1:" + base64(nonce + sealed box) of the password's UTF-16LE bytes.

inline constexpr const char* kProtectedPrefix = "ZKP1:";
// The text form of the longest password (255 units).
inline constexpr std::size_t kMaxProtectedLength = 741;

// The key file's path; empty when neither variable names a home.
std::string login_key_path();

// 1 when the text has the protected form's prefix (whether or not it opens).
int is_protected_secret(const char* text);

// Seals the secret (at most 255 units) into out, making the key file when there is none: 0, or 1
// with a diagnostic.
int protect_secret(const char16_t* secret, std::string& out);

// Opens a protected text into out (room for 256 units): 0, or 1 when it does not open (a changed
// file, another user's key, no key). out is emptied on failure.
int unprotect_secret(const char* text, char16_t* out, std::size_t out_units);
