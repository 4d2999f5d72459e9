// Any bytes as the lobby's room list: split into lines and fed to a list, then every column sorted both ways and
// every entry read back. Every text of an entry stays terminated and the display order names only real rooms.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "online/lobby/server_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ServerList* list = nullptr;
    delete list;
    list = new ServerList();
    const char* p = reinterpret_cast<const char*>(data);
    const char* end = p + size;
    while (p < end) {
        const char* line_end = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const size_t length = static_cast<size_t>((line_end != nullptr ? line_end : end) - p);
        list->feed_line(p, length);
        p += length + 1;
    }
    const int count = list->count();
    if (count < 0 || count > kRoomLimit) std::abort();
    for (int column = 0; column < kRoomSortColumns; ++column) {
        for (int flip = 0; flip < 2; ++flip) {
            list->sort_by_column(column);
            RoomOrder order;
            list->take_order(order);
            for (int i = 0; i < kRoomSlots; ++i) {
                if (order[i] < -1 || order[i] >= count) std::abort();
                if (i >= count && order[i] != -1) std::abort();
            }
        }
    }
    for (int i = 0; i < count; ++i) {
        ServerEntry e;
        list->get_entry(i, e);
        if (e.index != i) std::abort();
        for (const char* text : {e.address, e.name, e.name_copy, e.description})
            if (strnlen(text, kRoomTextSize) == kRoomTextSize) std::abort();
        for (const auto& name : e.client_names)
            if (strnlen(name, sizeof name) == sizeof name) std::abort();
        if (strnlen(e.rules.mod, sizeof e.rules.mod) == sizeof e.rules.mod) std::abort();
    }
    return 0;
}
