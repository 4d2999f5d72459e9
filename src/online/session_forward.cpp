// Where the main link may be moved to, and the lines of a chat tab.
#include <cstdio>

#include "online/server_session.h"
#include "shell/base/text_helpers.h"

int follow_forward(ServerSession& session, const char* address, const SessionCalls& calls,
                   bool (*room_list_has)(const char* address))
{
    char target[256];
    n_strncpyz(target, address != nullptr ? address : "", sizeof target);
    char message[400];
    // The check and the connect use the same bounded copy, so the address that passed is the one
    // connected to.
    if (!is_forward_vouched(session, target, room_list_has)) {
        std::fprintf(stderr, "follow_forward: refused a forward to %s\n", target);
        std::snprintf(message, sizeof message,
                      "Ignored a move to %s: only the lobby moves the link, and only to its own servers", target);
        calls.print(message, kChatInGame);
        return 1;
    }
    std::snprintf(message, sizeof message, "forwarding to %s", target);
    calls.print(message, kChatInGame);
    char previous[300];
    // Read before connect_to_server, which closes the link this address comes from.
    net_server_address(session, previous, sizeof previous);
    if (connect_to_server(session, target, calls) == 0) return 0;
    // Going back is a full connect as well, with another new match. The result stays 1 even when
    // it works, because the forward was not followed.
    if (previous[0] != '\0') connect_to_server(session, previous, calls);
    return 1;
}

void store_money(ServerSession& session, int money, int second)
{
    session.money.money = money;
    session.money.second = second;
    // Set for amounts of 0 too, so a reader can tell no money from a record not yet filled.
    session.money.valid = 1;
}
