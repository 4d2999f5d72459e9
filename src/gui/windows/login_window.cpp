/*
 * Collects a name and password and sends them either to the web login or, in a server match, to
 * the game server. The Login button and Enter in either field raise the same action, which leads
 * to submit(). There the input is checked first, then sent, and only afterwards is the account
 * made current and the window left. Refusals found on the way go to the status label and return
 * early, so the window stays open for another try.
 */
#include "gui/windows/login_window.h"

#include <guichan/actionevent.hpp>

#include <cstring>

#include "gui/actions/action_table.h"
#include "gui/console/console_handlers.h"
#include "gui/windows/account_fields.h"
#include "gui/windows/window_loaders.h"
#include "match/world/players.h"
#include "online/server_session.h"
#include "online/web/login_file.h"
#include "online/web/web_hosts.h"
#include "online/web/web_login.h"
#include "render/customs_textures.h"
#include "shell/base/text16.h"
#include "shell/platform/shell_open.h"

namespace {

// Display numbers: the register and main menu ones are run as actions, while kLogin tells
// back_to_game which display is being left.
constexpr int kLogin = 28, kRegister = 29, kMainMenu = 15;
constexpr long kLoginTimeoutSeconds = 5;

}  // namespace

Login::Login(gcn::Container* parent) : FramedWindow(parent, &panel)
{
    const gcn::Color white(255, 255, 255, 255);
    for (TrueTypeFont* font : {&big_font, &small_font, &masked_font}) font->setColour(255, 255, 255, 255);
    // Only the drawing is masked. The field holds the real text, so submit() reads the password
    // the same way whichever font is set.
    masked_font.setPassword(true);
    account_panel(panel);

    for (gcn::Label* label : {&user_label, &password_label}) label->setFont(&big_font);
    for (gcn::Label* label : {&forgot_label, &no_account_label, &status}) label->setFont(&small_font);
    // The status label is left out because it has no caption yet; setStatus() sizes it whenever
    // its text changes.
    for (gcn::Label* label : {&user_label, &password_label, &forgot_label, &no_account_label}) label->adjustSize();

    account_field(user_field, 280, &small_font);
    account_field(password_field, 210, &masked_font);
    // Enter in either field logs in.
    for (gcn::TextField* field : {static_cast<gcn::TextField*>(&user_field), static_cast<gcn::TextField*>(&password_field)}) {
        // The same id as the Login button, so action() needs no separate case for the fields.
        field->setActionEventId("login");
        field->addActionListener(this);
    }
    for (gcn::CheckBox* box : {&remember, &show_password}) {
        box->setBackgroundColor(gcn::Color(24, 24, 24, 255));
        box->setForegroundColor(white);
        box->setFont(&small_font);
        box->adjustSize();
    }
    show_password.setActionEventId("show");
    show_password.addActionListener(this);

    const gcn::Color button_base(0, 0, 0, 50);
    setup_button(cancel_button, "cancel", "cancel", this, &big_font, button_base);
    setup_button(login_button, "login", "login", this, &big_font, button_base);
    // Done after both captions and fonts are set, since those decide the widths being matched.
    same_width(login_button, cancel_button);
    setup_button(remind_button, "remind me", "remindme", this, &small_font, button_base);
    setup_button(register_button, "register", "register", this, &small_font, button_base);

    // Centres the caption on x = 175: a label 100 wide starts at 125. The password label below
    // uses the same centre.
    panel.add(&user_label, 175 - user_label.getWidth() / 2, 160);
    panel.add(&user_field, 40, 190);
    panel.add(&no_account_label, 40, 222);
    panel.add(&register_button, 255, 218);
    panel.add(&password_label, 175 - password_label.getWidth() / 2, 250);
    panel.add(&password_field, 40, 280);
    panel.add(&show_password, 255, 280);
    panel.add(&forgot_label, 40, 312);
    panel.add(&remind_button, 238, 308);
    panel.add(&remember, 40, 333);
    panel.add(&status, 40, 355);
    panel.add(&cancel_button, 80, 370);
    panel.add(&login_button, 220, 370);
}

FramedWindow::Place Login::opening()
{
    const AccountPlace at = account_panel_place();
    return {at.x, at.y};
}

void Login::opened()
{
    take_focus(user_field);
    // A remembered login fills both fields (and already counts as logged in).
    char name[kCredentialSize] = "";
    char password[kCredentialSize] = "";
    // Any other result leaves the fields as they were, including text from an earlier opening. The
    // saved texts are in the code page and are converted to UTF-8 for the fields.
    if (load_saved_login(name, sizeof name, password, sizeof password) == 0) {
        user_field.setText(code_page_to_utf8(name));
        password_field.setText(code_page_to_utf8(password));
    }
    std::memset(password, 0, sizeof password);
}

void Login::setStatus(const std::string& text)
{
    status.setCaption(text);
    // A label does not grow with its caption by itself; without this a longer message would be cut
    // off at the old width.
    status.adjustSize();
}

void Login::submit()
{
    const std::string user = user_field.getText();
    const std::string password = password_field.getText();
    if (user.empty()) {
        setStatus("username is empty");
        return;
    }
    // Read once, before the login, so the way the login is sent and the display shown afterwards
    // follow the same answer.
    const bool server_match = get_client_state()->game_type == 1;
    Credentials account;
    // Take must succeed before anything is sent; it supplies the user16 and password16 texts used
    // below, or the refusal shown to the user.
    if (account.take(user, password) != 0) {
        setStatus(account.refusal);
        return;
    }
    if (server_match) {
        login_to_game_server((user + " " + password).c_str());
    } else {
        // Every result but kLoginAccepted counts as a failure. It returns before the account, the
        // login file and the logged-in flag are touched.
        if (web_login(account.user16, account.password16, kLoginTimeoutSeconds) != kLoginAccepted) {
            // The reply is the host's own bytes, text of the wire code page.
            setStatus(code_page_to_utf8(web_login_reply()));
            return;
        }
        // Clears the message of an earlier failed try, which would otherwise still be there when
        // the window is next opened.
        setStatus("");
    }
    // The account comes first, because the textures are loaded by the session's account name.
    account.make_current();
    load_user_textures(server_session().account_name);
    // Reached only past the checks above, so a web login that was refused is never stored. With
    // the box unticked nothing is written, and an existing file is left as it is.
    if (remember.isSelected()) store_login_file(account.user16, account.password16, 1);
    set_logged_in();
    hide();
    if (server_match) {
        back_to_game(kLogin);
    } else {
        runAction(kMainMenu);
    }
}

void Login::action(const gcn::ActionEvent& event)
{
    const std::string id = event.getId();
    if (id == "cancel") {
        back_to_game(kLogin);
    } else if (id == "login") {
        submit();
    } else if (id == "remindme") {
        const std::string page = lost_password_page();
        // An empty address means there is no page to open, so the user gets a message and the
        // shell is not called.
        if (page.empty()) {
            setStatus("no forum host is configured");
        } else {
            open_with_shell(page.c_str());
        }
    } else if (id == "register") {
        runAction(kRegister);
    } else if (id == "show") {
        // Swaps the font only; the typed text stays, and the change can be undone by clicking
        // again.
        password_field.setFont(show_password.isSelected() ? &small_font : &masked_font);
    }
}
