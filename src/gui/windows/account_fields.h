#pragma once
// What the Login and Register windows share: their panel and its place, the look of their text fields,
// and the typed name and password on their way to the web services and the account.
#include <cstddef>
#include <string>

#include "online/web/web_login.h"

namespace gcn {
class Container;
class TextField;
}  // namespace gcn
class TrueTypeFont;

// 350 x 450, transparent white base, opaque.
void account_panel(gcn::Container& panel);
// Centred in the window: ((int)(width x 0.5 - 175), (int)(height x 0.5 - 225)).
struct AccountPlace {
    int x, y;
};
AccountPlace account_panel_place();
// Dark background, a frame of 1 in dark red, white text, the given width and font.
void account_field(gcn::TextField& field, int width, TrueTypeFont* font);

// A text field's UTF-8 as the 8-bit code page (characters it lacks become "?"); 1 when it is longer than
// limit characters (out is then empty).
int utf8_to_code_page(const std::string& utf8, std::size_t limit, std::string& out);

// The typed name and password, held as the web login and the login file take them (16-bit) and as the
// account keeps them (8-bit). Wiped when it goes.
struct Credentials {
    Credentials() = default;
    Credentials(const Credentials&) = delete;
    Credentials& operator=(const Credentials&) = delete;
    ~Credentials();

    // 0 when both fit (a name of at most 31 characters, the account's nick; a password of at most 255),
    // else 1 with the refusal text set.
    int take(const std::string& user_utf8, const std::string& password_utf8);
    // The account's name and password become these.
    void make_current() const;

    char16_t user16[kCredentialSize] = {};
    char16_t password16[kCredentialSize] = {};
    char user[kCredentialSize] = "";
    char password[kCredentialSize] = "";
    const char* refusal = "";
};
