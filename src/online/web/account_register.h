#pragma once

// Creating an account on the forum host's "/gen_account.php" (the Register window, on the main thread).

// 0 created; 1 refused or failed, with the reason in registration_message. The checks of the
// fields come first, in a fixed order, each with its own text. The e-mail may be empty.
int register_account(const char* user, const char* password, const char* repetition, const char* email,
                     long connect_timeout_seconds);
const char* registration_message();
