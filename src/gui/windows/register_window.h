#pragma once
// The Register window (display 29): a new account's user name, password (drawn as asterisks) and
// optional e-mail address for the forum host's account service. A created account is logged in and
// remembered, and the introductory tutorial starts.
#include <guichan/actionlistener.hpp>
#include <guichan/widgets/button.hpp>
#include <guichan/widgets/container.hpp>
#include <guichan/widgets/label.hpp>
#include <guichan/widgets/textbox.hpp>

#include <string>

#include "gui/widgets/truetype_font.h"
#include "gui/widgets/utf8_text_field.h"
#include "gui/windows/window_frame.h"

// The text broken into lines at the first blank after every width characters.
std::string register_error_text(const std::string& text, std::size_t width);

class Register : public FramedWindow, public gcn::ActionListener {
public:
    explicit Register(gcn::Container* parent);

    void action(const gcn::ActionEvent& event) override;
    void setMessage(const std::string& text);
    // The account service with the typed fields (the password counts as its own repetition); a refusal
    // shows its reason and the window stays.
    void submit();

    TrueTypeFont big_font{2};
    TrueTypeFont small_font{1};
    TrueTypeFont masked_font{1};
    gcn::Container panel;
    gcn::Label heading{"Register"};
    gcn::Label user_label{"Username"};
    gcn::Label password_label{"Password"};
    gcn::Label email_label{"Email (optional)"};
    gcn::UTF8TextField user_field;
    gcn::UTF8TextField password_field;
    gcn::UTF8TextField email_field;
    gcn::TextBox message;
    gcn::Button cancel_button, create_button;

protected:
    Place opening() override;
    void opened() override;
};
