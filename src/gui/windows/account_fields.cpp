/*
 * Sets the shared look of the account windows and converts what is typed into them. Typed UTF-8
 * goes through utf8_units(), which checks its length, into 16-bit units and from there into the
 * 8-bit form. Credentials::take() does this for name and password, and must have returned 0 before
 * make_current() copies the 8-bit pair into the session.
 */
#include "gui/windows/account_fields.h"

#include <guichan/widgets/container.hpp>
#include <guichan/widgets/textfield.hpp>

#include <algorithm>
#include <cstring>
#include <vector>

#include "gui/widgets/truetype_font.h"
#include "gui/windows/window_frame.h"
#include "online/server_session.h"
#include "shell/base/text16.h"
#include "shell/base/text_helpers.h"

namespace {

constexpr int kPanelWidth = 350, kPanelHeight = 450;

// UTF-8 into 16-bit units; 1 when more than limit units.
int utf8_units(const std::string& utf8, std::size_t limit, char16_t* out, std::size_t out_units)
{
    // UTF-8 gives at most one 16-bit unit per byte, so the byte count plus a terminator is room
    // enough.
    std::vector<char16_t> units(utf8.size() + 1, 0);
    utf8_to_utf16(units.data(), utf8.data(), utf8.size());
    const std::size_t length = wstr_len(units.data());
    if (length > limit || length >= out_units) return 1;
    std::memcpy(out, units.data(), (length + 1) * sizeof(char16_t));
    std::fill(units.begin(), units.end(), 0);  // the password's copy goes with it
    return 0;
}

}  // namespace

void account_panel(gcn::Container& panel)
{
    panel.setSize(kPanelWidth, kPanelHeight);
    panel.setBaseColor(gcn::Color(255, 255, 255, 0));
    panel.setOpaque(true);
}

AccountPlace account_panel_place()
{
    // The cast drops the fraction: a height of 767 gives 383.5 - 225 = 158.5, so y is 158.
    return {static_cast<int>(window_width() * 0.5 - kPanelWidth * 0.5),
            static_cast<int>(window_height() * 0.5 - kPanelHeight * 0.5)};
}

void account_field(gcn::TextField& field, int width, TrueTypeFont* font)
{
    field.setBackgroundColor(gcn::Color(24, 24, 24, 255));
    field.setFrameSize(1);
    field.setBaseColor(gcn::Color(172, 0, 0, 255));
    field.setForegroundColor(gcn::Color(255, 255, 255, 255));
    field.setFont(font);
    field.setWidth(width);
}

int utf8_to_code_page(const std::string& utf8, std::size_t limit, std::string& out)
{
    out.clear();
    // Room for limit units and the terminator. The limit counts 16-bit units, so a character that
    // needs a surrogate pair uses up two.
    std::vector<char16_t> units(limit + 1, 0);
    if (utf8_units(utf8, limit, units.data(), units.size()) != 0) return 1;
    std::vector<char> narrow(limit + 1, '\0');
    from_utf16(narrow.data(), units.data(), limit);
    out = narrow.data();
    return 0;
}

Credentials::~Credentials()
{
    std::memset(password16, 0, sizeof password16);
    std::memset(password, 0, sizeof password);
}

// The fields are filled in steps, so after a 1 they may hold part of the new input. Success leaves
// an earlier refusal text in place: go by the return value.
int Credentials::take(const std::string& user_utf8, const std::string& password_utf8)
{
    if (utf8_units(user_utf8, kMaxCredentialLength, user16, kCredentialSize) != 0) {
        refusal = "username is too long";
        return 1;
    }
    if (utf8_units(password_utf8, kMaxCredentialLength, password16, kCredentialSize) != 0) {
        refusal = "password is too long";
        return 1;
    }
    from_utf16(user, user16, kMaxCredentialLength);
    from_utf16(password, password16, kMaxCredentialLength);
    // The account's name is also the nick on game servers: a longer one would be cut into another name.
    if (std::strlen(user) >= sizeof ServerSession::account_name) {
        refusal = "username is too long";
        return 1;
    }
    return 0;
}

void Credentials::make_current() const
{
    ServerSession& session = server_session();
    // take() has measured the name against this array, so it is copied whole.
    n_strncpyz(session.account_name, user, sizeof session.account_name);
    n_strncpyz(session.account_password, password, sizeof session.account_password);
}
