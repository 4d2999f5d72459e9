/*
 * Collects the details of a new account, sends them to the account service and, when that
 * succeeds, logs the user in. The constructor lays the controls out once; action() passes "create"
 * to submit() and "cancel" to the action table. In submit() each refusal writes a wrapped text
 * into the message box and returns early, leaving the window and its fields as they were. Hiding
 * the window and starting the tutorial come last, after a successful registration only.
 */
#include "gui/windows/register_window.h"

#include <guichan/actionevent.hpp>

#include <algorithm>

#include "gui/actions/action_table.h"
#include "gui/console/console_handlers.h"
#include "gui/windows/account_fields.h"
#include "online/server_session.h"
#include "online/web/account_register.h"
#include "online/web/login_file.h"

namespace {

constexpr int kTutorialIntro = 22;
constexpr long kRegisterTimeoutSeconds = 1;
constexpr std::size_t kMessageWidth = 30;
// Longer texts are refused by the account service's own checks, never cut here.
constexpr std::size_t kFieldLimit = 1023;

}  // namespace

// Swaps blanks for newlines, so the length never changes and no word is split; a line may
// therefore run past width. With width 5, "abc defgh ij" becomes "abc defgh\nij": the first blank
// comes after 3 characters and stays, the second after 9 and is replaced. A newline already in the
// text restarts the count.
std::string register_error_text(const std::string& text, std::size_t width)
{
    std::string out = text;
    std::size_t run = 0;
    for (char& c : out) {
        if (c == '\n') {
            run = 0;
            continue;
        }
        if (run >= width && c == ' ') {
            c = '\n';
            run = 0;
            continue;
        }
        ++run;
    }
    return out;
}

Register::Register(gcn::Container* parent) : FramedWindow(parent, &panel)
{
    for (TrueTypeFont* font : {&big_font, &small_font, &masked_font}) font->setColour(255, 255, 255, 255);
    // Masking is a property of the font, so the password field needs a font of its own; sharing
    // small_font would mask the other fields too.
    masked_font.setPassword(true);
    account_panel(panel);
    heading.setFont(&big_font);
    heading.adjustSize();
    for (gcn::Label* label : {&user_label, &password_label, &email_label}) {
        label->setFont(&small_font);
        label->adjustSize();
    }
    account_field(user_field, 120, &small_font);
    account_field(password_field, 120, &masked_font);
    account_field(email_field, 120, &small_font);
    message.setBackgroundColor(gcn::Color(0, 0, 0, 0));
    message.setFont(&small_font);
    message.setEditable(false);
    message.setEnabled(false);
    message.setOpaque(false);
    message.setSize(10, 50);

    const gcn::Color button_base(0, 0, 0, 50);
    setup_button(cancel_button, "cancel", "cancel", this, &big_font, button_base);
    setup_button(create_button, "create", "create", this, &big_font, button_base);

    // Centres the heading on x 175, which relies on adjustSize() having run: a width of 100 puts
    // it at 125.
    panel.add(&heading, 175 - heading.getWidth() / 2, 150);
    panel.add(&user_label, 40, 190);
    panel.add(&user_field, 210, 190);
    panel.add(&password_label, 40, 220);
    panel.add(&password_field, 210, 220);
    panel.add(&email_label, 40, 250);
    panel.add(&email_field, 210, 250);
    panel.add(&message, 40, 280);
    panel.add(&cancel_button, 80, 370);
    panel.add(&create_button, 220, 370);
}

FramedWindow::Place Register::opening()
{
    const AccountPlace at = account_panel_place();
    return {at.x, at.y};
}

// Focus can be taken only now, since the field has no focus handler until show() has added the
// panel to the GUI.
void Register::opened() { take_focus(user_field); }

void Register::setMessage(const std::string& text) { message.setText(text); }

void Register::submit()
{
    std::string user, password, email;
    // The fields hold UTF-8 and the service takes code page text. One failed conversion stops
    // here, before anything is sent.
    if (utf8_to_code_page(user_field.getText(), kFieldLimit, user) != 0 ||
        utf8_to_code_page(password_field.getText(), kFieldLimit, password) != 0 ||
        utf8_to_code_page(email_field.getText(), kFieldLimit, email) != 0) {
        setMessage(register_error_text("A field is too long to send", kMessageWidth));
        return;
    }
    if (register_account(user.c_str(), password.c_str(), password.c_str(), email.c_str(), kRegisterTimeoutSeconds) !=
        0) {
        setMessage(register_error_text(code_page_to_utf8(registration_message()), kMessageWidth));
        return;
    }
    Credentials account;
    // Takes the fields' UTF-8 text, not the converted copies. If it is refused, no credentials are
    // stored, but the steps below still run.
    if (account.take(user_field.getText(), password_field.getText()) == 0) {
        account.make_current();
        store_login_file(account.user16, account.password16, 1);
    }
    std::fill(password.begin(), password.end(), '\0');
    set_logged_in();
    hide();
    runAction(kTutorialIntro);
}

void Register::action(const gcn::ActionEvent& event)
{
    const std::string id = event.getId();
    if (id == "cancel") {
        action_register_back();
    } else if (id == "create") {
        submit();
    }
}
