// The web services' answers to the match: the account the user is logged in with, and the remembered
// login read at start. Also the download thread's completion texts on their way into the chat.
#include <cstring>

#include "gui/chat/chat_print.h"
#include "match/host.h"
#include "online/server_session.h"
#include "online/web/download_queue.h"
#include "online/web/login_file.h"
#include "render/customs_textures.h"
#include "shell/base/text16.h"
#include "shell/entry/slots.h"

namespace {

const char* account_name() { return server_session().account_name; }

// The remembered login becomes the account (a name or password too long for the account's fields is
// refused whole, never cut); the user's interface textures load and their customisation files are
// asked for. 1 when a login was found.
int prepare_login()
{
    ServerSession& session = server_session();
    if (load_saved_login(session.account_name, sizeof session.account_name, session.account_password,
                         sizeof session.account_password) != 0)
        return 0;
    load_user_textures(session.account_name);
    queue_user_download(session.account_name);
    return 1;
}

}  // namespace

void show_download_messages()
{
    char text[STRING_RING_TEXT];
    while (take_download_message(text, sizeof text) == 0) {
        char16_t line[STRING_RING_TEXT] = {};
        to_utf16(line, text, std::strlen(text));
        echo_plain_line(0, line, 0);
    }
}

void fill_web_slots(const Hosts& hosts)
{
    MatchHost& m = *hosts.match;
    m.account_name = account_name;
    m.prepare_login = prepare_login;
}
