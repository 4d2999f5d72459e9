#pragma once
#include <cstddef>

// Creating an account on the forum host's "/gen_account.php" (the Register window, on the main thread).

// 0 created; 1 refused or failed, with the reason in registration_message. The checks of the
// fields come first, in a fixed order, each with its own text. The e-mail may be empty.
int register_account(const char* user, const char* password, const char* repetition, const char* email,
                     long connect_timeout_seconds);
const char* registration_message();

// The reply handling on its own (the fuzz target feeds it): the write callback keeps the first
// 1,023 bytes of each block as the whole reply and answers the bytes kept; the verdict searches
// the reply for "OK", "ERROR 0" and "ERROR 1" in that order: 0 created, else 1 with the message set.
std::size_t register_write_callback(char* data, std::size_t size, std::size_t count, void* unused);
void clear_register_reply();
int register_reply_verdict();
