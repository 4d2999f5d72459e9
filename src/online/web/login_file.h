#pragma once
#include <cstddef>

// The remembered login, "zk_login.dat" in the program folder: 16-bit little-endian characters,
// no byte-order mark, "user " + name + "\r\n" + "pass " + protected password + "\r\n". The file is
// always replaced whole, with mode 0600; the password is never written in the clear.

inline constexpr const char* kLoginFile = "zk_login.dat";

// remember 0 leaves the file empty (forgetting the login); else the name and the protected
// password are stored and the logged-in flag is set. On any failure "Unable to store login
// information" goes to the error stream and the old file stays. 0 stored, else 1.
int store_login_file(const char16_t* user, const char16_t* password, int remember);
int store_login_file_mb(const char* user, const char* password, int remember);

// Fills user and password (256 units each) from the file: the last user and pass lines, at most 255
// units each. A protected password that does not open (a changed file, another key) is refused and
// leaves password empty; a plain one (an old file) is taken once and the file rewritten protected.
// Without a file: "Unable to retrieve login information" and both stay as they were.
void read_login_file(char16_t* user, char16_t* password);

// The remembered name and password in the 8-bit code page: 0 when both were found and fit the
// buffers (then the logged-in flag is set), else 1. Nothing is ever cut.
int load_saved_login(char* name, std::size_t name_size, char* password, std::size_t password_size);
