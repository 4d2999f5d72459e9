// The link a chat tab speaks on: a room tab's own chat-room link, the main link for every other tab.
#include "online/lobby/room_link.h"
#include "online/server_session.h"

int send_to_link(ServerSession& session, int tab, const std::string& line)
{
    if (line.size() > kNetUnitLimit) return 1;
    if (RoomLink* room = room_link_of_tab(tab); room != nullptr && room->is_connected()) {
        // A room link that breaks is closed by itself: the main link is another connection and stays.
        if (room->send_line(line) != 0) {
            room->link.close();
            return 1;
        }
        return 0;
    }
    if (!session.link.is_connected()) return 1;
    return net_send_buf(session.link, line.data(), line.size()) == 0 ? 0 : -1;
}
