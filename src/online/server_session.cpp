/*
 * Opens, closes and queries the main link, which leads either to a game server or to the lobby's
 * join port. Both connect functions settle the address first, then close the old link, reset the
 * target and the block flag and prepare a new match before they open the new link, so a missing
 * address leaves the current link alone. The target is set only once the link is open, and
 * is_forward_vouched reads it to decide whether a received address may be followed. Messages for
 * the user go through the SessionCalls record.
 */
#include "online/server_session.h"

#include <cstdio>
#include <cstring>

#include "online/endpoint_settings.h"
#include "shell/base/text_helpers.h"

namespace {

ServerSession main_session;

void print_message(const SessionCalls& calls, const char* text) { calls.print(text, kChatInGame); }

}  // namespace

ServerSession& server_session() { return main_session; }

int connect_to_server(ServerSession& session, const char* address, const SessionCalls& calls)
{
    // Copied first: the address may be the session's own last address (reconnect).
    char target[256];
    n_strncpyz(target, address != nullptr ? address : "", sizeof target);
    if (target[0] == '\0') n_strncpyz(target, endpoint_settings().game_server, sizeof target);
    if (target[0] == '\0') {
        print_message(calls, missing_endpoint_message(ENDPOINT_GAME_SERVER));
        return 1;
    }
    // Stored before the attempt, so a failed connect still leaves this address as the last one. A
    // default taken from the endpoint settings is stored in the same way.
    n_strncpyz(session.last_server_address, target, sizeof session.last_server_address);
    close_link(&session.link);
    session.target = LINK_NONE;
    session.block_pending = 0;
    calls.prepare_server_match();
    session.whisper_target[0] = '\0';

    if (session.link.init(target) != 0) {
        char message[1024];
        std::snprintf(message, sizeof message, "Failed to connect to %s %s", target, session.link.last_error());
        print_message(calls, message);
        return 1;
    }
    session.target = LINK_GAME_SERVER;
    // The order counts: send_nick rewrites account_name to the sanitised nick, and the two senders
    // after it use that name. The chain stops at the first failure, so start_mp_game is reached
    // only when all three returned 0.
    if (send_nick(session, calls) != 0 ||
        send_mlogin(session, session.account_name, session.account_password, calls) != 0 ||
        send_stats_and_tutorial(session, calls) != 0) {
        return 1;   // the failed sender dropped the link
    }
    calls.start_mp_game();
    char message[320];
    std::snprintf(message, sizeof message, "Connected to %s", target);
    print_message(calls, message);
    return 0;
}

int connect_to_lobby(ServerSession& session, const char* lobby_host, const char* room, const SessionCalls& calls)
{
    char host[256];
    char error[512];
    int ignored_port = 0;
    if (lobby_host == nullptr || lobby_host[0] == '\0') {
        print_message(calls, missing_endpoint_message(ENDPOINT_LOBBY));
        return 1;
    }
    // The lobby's ports are fixed; a port written with the host is not the join port.
    if (split_net_address(lobby_host, host, sizeof host, &ignored_port, error, sizeof error) != 0) {
        print_message(calls, error);
        return 1;
    }
    close_link(&session.link);
    session.target = LINK_NONE;
    session.block_pending = 0;
    calls.prepare_server_match();

    char address[300];
    // A lobby_host of "host:5000" gives "host:22001" here.
    std::snprintf(address, sizeof address, "%s:%i", host, kLobbyJoinPort);
    if (session.link.init(address) != 0) {
        char message[1024];
        std::snprintf(message, sizeof message, "Failed to connect to lobby %s %s", address, session.link.last_error());
        print_message(calls, message);
        return 1;
    }
    session.target = LINK_LOBBY;
    // The result tells only whether the join line went out. The room's server arrives later in a
    // FORWARD line, which is accepted only while target is still LINK_LOBBY.
    return send_server_line(session, format_client_line("join", room != nullptr ? room : ""), calls);
}

void drop_server_link(ServerSession& session, const SessionCalls& calls)
{
    print_message(calls, "Disconnected. Lost contact with server");
    close_server_link(session, calls);
}

void close_server_link(ServerSession& session, const SessionCalls& calls)
{
    close_link(&session.link);
    session.target = LINK_NONE;
    // A block still expected from the old link must not be taken from the first unit of the next
    // one.
    session.block_pending = 0;
    calls.clear_bout_list();
}

int net_is_connected(const ServerSession& session) { return session.link.is_connected(); }

int is_online_match(const ServerSession& session, int game_type)
{
    return game_type == 1 && session.link.is_connected() ? 1 : 0;
}

int net_server_address(const ServerSession& session, char* buffer, std::size_t size)
{
    return session.link.address_text(buffer, size);
}

bool is_forward_vouched(const ServerSession& session, const char* address, bool (*room_list_has)(const char* address))
{
    if (session.target != LINK_LOBBY || !session.link.is_connected() || address == nullptr) return false;
    char host[256];
    char error[512];
    int port = 0;
    if (split_net_address(address, host, sizeof host, &port, error, sizeof error) != 0) return false;
    // The port is left out of the comparison, so each port on the lobby's own host passes. The
    // host text must match exactly, letter case included; otherwise the room list is asked about
    // the whole address.
    if (std::strcmp(host, session.link.host) == 0) return true;
    return room_list_has != nullptr && room_list_has(address);
}
