// The lobby's answers: the chat-room links polled from the frame callback and their lines shown in their tabs,
// the room's members as the replay writer and the HUD ask for them.
#include "gui/chat/chat_server_lines.h"
#include "match/host.h"
#include "match/turn/bout_list.h"
#include "match/world/players.h"
#include "online/lobby/room_link.h"
#include "render/host.h"
#include "shell/entry/slots.h"

namespace {

void poll_links() { poll_room_links(); }

// The name of shown room member i; null outside the shown list.
const char* member_name(int i)
{
    if (i < 0 || i >= get_client_state()->num_bouts) return nullptr;
    const BoutEntry* entry = get_bout_entry(i);
    return entry != nullptr ? entry->name : nullptr;
}

// 1 fighting, 0 waiting or watching, -1 while the room has announced no members.
int own_fighting() { return get_client_state()->num_bouts > 0 ? is_bout_member() : -1; }

int queue_position() { return get_queue_place(); }

void room_tab_line(int slot, const char* text, int type) { echo_wire_to_tab(slot, text, type); }

}  // namespace

void fill_lobby_slots(const Hosts& hosts)
{
    hosts.match->poll_room_links = poll_links;
    hosts.match->bout_name = member_name;
    hosts.render->own_fighting = own_fighting;
    hosts.render->queue_position = queue_position;
    program_room_link_calls().tab_line = room_tab_line;
}
