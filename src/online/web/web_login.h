#pragma once
#include <cstddef>

// The web login of the user's account and the logged-in state. Requests run on the calling
// (main) thread; the reply text is used there only.

// User names and passwords are at most this many characters (16-bit units) everywhere: in the
// requests, the login file and the account fields. Longer ones are refused, never cut.
inline constexpr std::size_t kMaxCredentialLength = 255;
inline constexpr std::size_t kCredentialSize = kMaxCredentialLength + 1;

inline constexpr int kLoginAccepted = 0;
inline constexpr int kLoginRefused = 1;  // refused by the service, or not possible
inline constexpr int kLoginNetworkFailure = 2;

// Asks the login host's "/cp/login.php" with the name (clan tag removed) and the MD5 of the password;
// accepted only on the exact reply "PASS". The reply, or the error text, stays in web_login_reply.
int web_login(const char16_t* user, const char16_t* password, long connect_timeout_seconds);
// web_login with both texts in the 8-bit code page (the Login window, time-out 5).
int web_login_mb(const char* user, const char* password, long connect_timeout_seconds);
const char* web_login_reply();

// The reply handling on its own (the fuzz target feeds it): the write callback keeps the first 255
// bytes of each block as the whole reply, terminated, and answers the bytes kept, so a longer block
// ends the transfer with a write error; the verdict is kLoginAccepted only for exactly "PASS".
std::size_t login_write_callback(char* data, std::size_t size, std::size_t count, void* unused);
int login_reply_verdict();

// The logged-in flag (atomic: the updater reads the remembered login on the download thread).
int is_logged_in();
void set_logged_in();
void clear_logged_in();
