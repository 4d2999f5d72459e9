#pragma once
// The Login window (display 28): user name and password for the web login, "Remember me" (off until the
// user ticks it), the lost-password page and the way to Register. In a server match the login goes to the
// game server instead. The password is drawn as asterisks unless "Show" is ticked.
#include <guichan/actionlistener.hpp>
#include <guichan/widgets/button.hpp>
#include <guichan/widgets/checkbox.hpp>
#include <guichan/widgets/container.hpp>
#include <guichan/widgets/label.hpp>

#include <string>

#include "gui/widgets/truetype_font.h"
#include "gui/widgets/utf8_text_field.h"
#include "gui/windows/window_frame.h"

class Login : public FramedWindow, public gcn::ActionListener {
public:
    explicit Login(gcn::Container* parent);

    void action(const gcn::ActionEvent& event) override;
    void setStatus(const std::string& text);
    // The name and password as typed: the web login (or the server's), then the account, the textures,
    // the login file when "Remember me" is ticked, the logged-in flag, and on to the main menu (the game
    // in a server match). A failure leaves both fields and shows why.
    void submit();

    TrueTypeFont big_font{2};
    TrueTypeFont small_font{1};
    TrueTypeFont masked_font{1};
    gcn::Container panel;
    gcn::Label user_label{"USERNAME:"};
    gcn::Label password_label{"PASSWORD:"};
    gcn::Label forgot_label{"Forgot your password?"};
    gcn::Label no_account_label{"Don't have an account?"};
    gcn::Label status;
    gcn::UTF8TextField user_field;
    gcn::UTF8TextField password_field;
    gcn::CheckBox remember{"Remember me", false};
    gcn::CheckBox show_password{"Show", false};
    gcn::Button cancel_button, login_button, remind_button, register_button;

protected:
    Place opening() override;
    void opened() override;
};
