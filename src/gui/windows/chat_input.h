#pragma once
// The chat input bar at the bottom of the screen: a UTF-8 text field above a row of up to eight tab
// buttons, one per open chat tab at the tab's own index, each after the first with a close button.
// Enter sends the line (a '/' line runs in the console); Up and Down walk the command history.
#include <guichan/actionlistener.hpp>
#include <guichan/keylistener.hpp>
#include <guichan/widgets/button.hpp>
#include <guichan/widgets/container.hpp>

#include <string>

#include "gui/widgets/truetype_font.h"
#include "gui/widgets/utf8_text_field.h"
#include "gui/widgets/zk_button.h"
#include "gui/windows/display.h"

constexpr int kChatTabButtons = 8;
constexpr int kHistoryIndexLimit = 127;
constexpr int kTabCaptionLimit = 32;  // characters of a tab's title

// A tab title as its button shows it: at most 32 characters (code points), then four blanks for the
// close button.
std::string chat_tab_caption(const char* title);

class ChatInput : public ChatBar, public gcn::ActionListener, public gcn::KeyListener {
public:
    explicit ChatInput(gcn::Container* parent);

    bool isShown() const override { return shown; }
    void show() override;
    void hide() override;
    void showField() override;
    void hideField();
    void setInputText(const std::string& text);
    // The typed line goes to the chat's sender and the history; the field empties and hides.
    void send();

    // The first tab button not in use; its index, -1 when all eight are.
    int addTab(const std::string& caption);
    // The button of chat tab n (1..7) with that caption (the chat numbers its own tabs).
    void openTab(int n, const std::string& caption);
    void removeTab(int n);
    void setTabTitle(int n, const char* title);
    void markTabUnread(int n, bool unread);

    void action(const gcn::ActionEvent& event) override;
    void keyPressed(gcn::KeyEvent& event) override;

    gcn::Container* parent;
    bool shown = false;
    TrueTypeFont unread_font{1};
    TrueTypeFont normal_font{1};
    gcn::Button tabs[kChatTabButtons];
    ZKButton closers[kChatTabButtons];
    gcn::UTF8TextField field;
    gcn::Container bar;
    int history_index = 0;

private:
    void layoutTabs();
    void historyToField();
};
