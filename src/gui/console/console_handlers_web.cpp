// Handlers of the web-service rows: the customisation download and the remembered login. The password
// never reaches the chat; the login file keeps it only in its protected form.
#include <cstring>

#include "gui/chat/chat_print.h"
#include "gui/chat/msg_type.h"
#include "gui/console/console_handlers.h"
#include "online/server_session.h"
#include "online/web/download_queue.h"
#include "online/web/login_file.h"
#include "online/web/web_login.h"
#include "shell/base/text_helpers.h"

void cmd_download(const char16_t* args, const ConsoleCall&)
{
    ConsoleArg name;
    console_arg(args, name);
    echo_format(MSGTYPE::INGAME, "downloading customs for %s", name.utf8);
    // Downloads are off (option autoupdate 0), the name unusable or the queue full: say so rather than wait.
    if (queue_user_download(name.text) != 0) echo_message("the download was not queued", MSGTYPE::INGAME);
}

void cmd_rememberme(const char16_t*, const ConsoleCall&)
{
    ServerSession& s = server_session();
    if (s.login_name[0] != '\0' && s.login_password[0] != '\0') {
        n_strncpyz(s.account_name, s.login_name, sizeof s.account_name);
        n_strncpyz(s.account_password, s.login_password, sizeof s.account_password);
    }
    if (s.account_name[0] == '\0') {
        echo_message("There is no account to remember", MSGTYPE::INGAME);
        return;
    }
    if (store_login_file_mb(s.account_name, s.account_password, 1) != 0) {
        echo_message("Unable to store login information", MSGTYPE::INGAME);
        return;
    }
    echo_message("Your account is remembered!", MSGTYPE::INGAME);
}

void cmd_forgetme(const char16_t*, const ConsoleCall&)
{
    ServerSession& s = server_session();
    clear_logged_in();
    // Remember off empties the login file: nothing of the former login is written.
    store_login_file_mb(s.account_name, s.account_password, 0);
    std::memset(s.account_name, 0, sizeof s.account_name);
    std::memset(s.account_password, 0, sizeof s.account_password);
    echo_message("Your account is forgotten!", MSGTYPE::INGAME);
}
