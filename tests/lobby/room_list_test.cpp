// The room list: its comparators and sorting, the lines it is built from (hostile ones too), and fetches from
// the stand-in lobby, one that hangs and one that is not there.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../online/scratch_folder.h"
#include "../online/stand_in_process.h"
#include "online/lobby/buddies.h"
#include "online/lobby/server_list.h"

namespace {

// Sets just the fields the comparators read; the rest keep ServerEntry's own defaults. strcpy does
// not check the length, so the texts must fit the fixed arrays.
ServerEntry entry(int index, const char* name, const char* description, int players, const char* mod)
{
    ServerEntry e;
    e.index = index;
    std::strcpy(e.name, name);
    std::strcpy(e.description, description);
    e.players = players;
    std::strcpy(e.rules.mod, mod);
    return e;
}

int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

struct ComparatorCase {
    int column;
    int descending;
    ServerEntry a;
    ServerEntry b;
    int expected;   // -1 a first, 0 equal, 1 b first
};

// Column 0 is the room's index, 1 the description, 2 the mod, 3 the players and 4 the name. Texts
// compare without regard to case, which the apple/Banana and SAME/same rows pin down.
TEST(RoomListSort, ComparatorsOfEveryColumnAndDirection)
{
    const ComparatorCase cases[] = {
        {0, 0, entry(1, "", "", 0, ""), entry(2, "", "", 0, ""), -1},
        {0, 1, entry(1, "", "", 0, ""), entry(2, "", "", 0, ""), 1},
        {1, 0, entry(0, "", "apple", 0, ""), entry(0, "", "Banana", 0, ""), -1},   // case-insensitive
        {1, 1, entry(0, "", "apple", 0, ""), entry(0, "", "Banana", 0, ""), 1},
        {1, 0, entry(0, "", "SAME", 0, ""), entry(0, "", "same", 0, ""), 0},
        {3, 0, entry(0, "", "", 2, ""), entry(0, "", "", 5, ""), -1},
        {3, 1, entry(0, "", "", 2, ""), entry(0, "", "", 5, ""), 1},
        {3, 1, entry(0, "", "", 4, ""), entry(0, "", "", 4, ""), 0},
        {4, 0, entry(0, "zen", "", 0, ""), entry(0, "Alpha", "", 0, ""), 1},
        {4, 1, entry(0, "zen", "", 0, ""), entry(0, "Alpha", "", 0, ""), -1},
        // The Mod column: named mods by name, then "classic", then no mod, in both directions.
        {2, 0, entry(0, "", "", 0, "aikido.tbm"), entry(0, "", "", 0, "Judo.tbm"), -1},
        {2, 1, entry(0, "", "", 0, "aikido.tbm"), entry(0, "", "", 0, "Judo.tbm"), 1},
        {2, 0, entry(0, "", "", 0, "zzz"), entry(0, "", "", 0, "classic"), -1},
        {2, 1, entry(0, "", "", 0, "zzz"), entry(0, "", "", 0, "CLASSIC"), -1},
        {2, 0, entry(0, "", "", 0, "classic"), entry(0, "", "", 0, "Classic"), 0},
        {2, 0, entry(0, "", "", 0, ""), entry(0, "", "", 0, "classic"), 1},
        {2, 1, entry(0, "", "", 0, ""), entry(0, "", "", 0, "classic"), 1},
        {2, 0, entry(0, "", "", 0, "classic"), entry(0, "", "", 0, ""), -1},
        {2, 1, entry(0, "", "", 0, "x"), entry(0, "", "", 0, ""), -1},
        {2, 0, entry(0, "", "", 0, ""), entry(0, "", "", 0, ""), 0},
    };
    for (const ComparatorCase& c : cases) {
        // The table has a comparator for each direction instead of one that is negated, because
        // turning the mod order round must still leave "classic" and the rooms without a mod at
        // the end.
        const ServerComparator compare = server_sort_comparators[c.column][c.descending];
        EXPECT_EQ(sign(compare(c.a, c.b)), c.expected) << "column " << c.column << " descending " << c.descending
                                                       << " " << c.a.rules.mod << "/" << c.b.rules.mod;
    }
}

// A room in the order the natural lobby sends it: SERVER and DESC before INFO, CLIENTS and NEWGAME.
std::vector<std::string> room_lines(const std::string& name, int players, const std::string& mod,
                                    const std::string& clients = "")
{
    // The integer of INFO is the number of players and the first word of its text the most the
    // room takes, here 8. The ZELKADON line opens the room, so it has to come first.
    std::vector<std::string> lines = {"ZELKADON 0;", "SERVER 0;127.0.0.9:20184 " + name, "DESC 0;room " + name,
                                      "INFO " + std::to_string(players) + ";8 0", "CLIENTS 0;" + clients};
    // The mod is the tenth word of the text. Without this line the room has no mod and sorts last
    // in that column.
    if (!mod.empty()) lines.push_back("NEWGAME 1;120 10 20 0 0 3 100 0 0 " + mod + " 0 0 100");
    return lines;
}

void feed(ServerList& list, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) list.feed_line(line.data(), line.size());
}

std::vector<std::string> shown_names(ServerList& list)
{
    RoomOrder order;
    // Slots are listed in the shown order, and a negative one ends them, whatever the list's
    // count() says.
    list.take_order(order);
    std::vector<std::string> names;
    for (int slot : order) {
        if (slot < 0) break;
        ServerEntry e;
        list.get_entry(slot, e);
        names.push_back(e.name);
    }
    return names;
}

// Four rooms through the line grammar; the last one's INFO, CLIENTS and NEWGAME come after its SERVER line.
struct FilledList : ::testing::Test {
    void SetUp() override
    {
        feed(list, room_lines("dojo", 3, "classic"));
        feed(list, room_lines("arena", 1, "aikido.tbm"));
        feed(list, room_lines("bridge", 5, ""));
        feed(list, room_lines("Cellar", 0, "Judo.tbm", "uke\ttori"));
        // Shows the rooms in the order they came, slots 0 to 3, as the starting point for the
        // sorts.
        list.set_identity_order(list.count());
    }
    ServerList list;
};

TEST_F(FilledList, EveryChangeOfTheLastRoomIsPublished)
{
    ASSERT_EQ(list.count(), 4);
    ServerEntry last;
    ASSERT_TRUE(list.get_entry(3, last));
    // All four rooms sent "ZELKADON 0;", so the index comes from the arrival position and not from
    // the line.
    EXPECT_EQ(last.index, 3);
    EXPECT_STREQ(last.address, "127.0.0.9:20184");
    EXPECT_STREQ(last.name, "Cellar");
    EXPECT_STREQ(last.description, "room Cellar");
    EXPECT_EQ(last.max_players, 8);
    EXPECT_STREQ(last.rules.mod, "Judo.tbm");
    EXPECT_STREQ(last.client_names[0], "uke");
    EXPECT_STREQ(last.client_names[1], "tori");
    EXPECT_EQ(last.client_names[2][0], '\0');
    EXPECT_EQ(last.has_server, 1);
    EXPECT_TRUE(list.has_address("127.0.0.9:20184"));
    EXPECT_FALSE(list.has_address("127.0.0.9:20185"));
}

// The direction is one setting for the whole list and flips at each click that names a real
// column, also when the column changes. So the first click on names sorts them descending, since
// the second click on players had left it ascending.
TEST_F(FilledList, HeaderClicksFlipTheDirectionWhicheverColumn)
{
    list.sort_by_column(3);   // players: the direction flips from ascending to descending
    EXPECT_EQ(shown_names(list), (std::vector<std::string>{"bridge", "dojo", "arena", "Cellar"}));
    list.sort_by_column(3);
    EXPECT_EQ(shown_names(list), (std::vector<std::string>{"Cellar", "arena", "dojo", "bridge"}));
    list.sort_by_column(4);   // another column flips again: descending names
    EXPECT_EQ(shown_names(list), (std::vector<std::string>{"dojo", "Cellar", "bridge", "arena"}));
    list.sort_by_column(2);   // mods ascending: named ones, then classic, then none
    EXPECT_EQ(shown_names(list), (std::vector<std::string>{"arena", "Cellar", "dojo", "bridge"}));
    list.sort_by_column(2);
    // Turning round swaps just the named mods: Judo now precedes aikido, while dojo with classic
    // and bridge with none stay where they were.
    EXPECT_EQ(shown_names(list), (std::vector<std::string>{"Cellar", "arena", "dojo", "bridge"}));
    list.sort_by_column(7);   // no such column: nothing changes
    EXPECT_EQ(list.sort_settings().column, 2);
}

TEST(RoomListSort, EqualFirstAndLastKeepArrivalOrder)
{
    ServerList list;
    feed(list, room_lines("b", 2, ""));
    feed(list, room_lines("c", 2, ""));
    feed(list, room_lines("a", 2, ""));
    list.set_sort(3, 0);
    EXPECT_EQ(shown_names(list), (std::vector<std::string>{"b", "c", "a"}));
}

// Lines a lobby (or anyone on its port) might send that must not hurt the list.
TEST(RoomListLines, HostileLinesAreCutOrIgnored)
{
    ServerList list;
    const std::string long_word(400, 'w');
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += (i ? "\t" : "") + std::string("name") + std::to_string(i) + std::string(40, 'x');
    feed(list, {"SERVER 0;127.0.0.1:1 early", "INFO 9;9 9", "CLIENTS 0;early", "DESC 0;early"});
    EXPECT_EQ(list.count(), 0) << "lines before the first room are ignored";
    // The explicit length 10 keeps the bytes behind the zero in the string. Several lines set the
    // same field: the last DESC with its 400 letters decides the description, and the final SERVER
    // line without words empties the address.
    feed(list, {"ZELKADON 0;", std::string("DESC 0;a\0b", 10), "SERVER 0;" + long_word + " " + long_word, "DESC 0;   ",
                "DESC 0;" + long_word,
                "INFO x;y z", "CLIENTS 0;" + forty, "NEWGAME 1;1 2", "INFO", "CLIENTS", "SERVER 0;", "garbage",
                "ZELKADON", "\xff\xfe 0;", "#comment"});
    ASSERT_EQ(list.count(), 1);
    ServerEntry e;
    list.get_entry(0, e);
    EXPECT_EQ(std::strlen(e.address), 0u) << "the last SERVER line had no words";
    EXPECT_EQ(std::strlen(e.description), 127u);
    EXPECT_EQ(e.players, 0);
    // The NEWGAME line stopped after two words, far short of the mod's place, so the mod stays
    // empty.
    EXPECT_EQ(e.rules.mod[0], '\0');
    int names = 0;
    while (names < kRoomClientNames && e.client_names[names][0] != '\0') ++names;
    EXPECT_EQ(names, 32) << "a CLIENTS line of 40 names keeps 32";
    // The first name is "name0" and 40 letters, 45 in all, cut to 31.
    EXPECT_EQ(std::strlen(e.client_names[0]), 31u);
}

TEST(RoomListLines, TheListStopsAt255Rooms)
{
    ServerList list;
    // Rooms 255 to 299 are refused, and their SERVER lines follow all the same. They must not be
    // taken for the last accepted room, r254.
    for (int i = 0; i < 300; ++i) feed(list, {"ZELKADON 0;", "SERVER 0;127.0.0.1:1 r" + std::to_string(i)});
    EXPECT_EQ(list.count(), kRoomLimit);
    ServerEntry e;
    list.get_entry(254, e);
    EXPECT_STREQ(e.name, "r254") << "the lines after the refused room do not reach the last one";
    list.set_identity_order(list.count());
    RoomOrder order;
    list.take_order(order);
    EXPECT_EQ(order[254], 254);
    EXPECT_EQ(order[255], -1);
}

TEST(RoomListLines, BuddiesInARoomAreCounted)
{
    // The buddy list is shared by the program, so it is emptied before and after the test.
    buddy_deinit();
    buddy_add("Tori", false);
    ServerList list;
    // "[ab]TORI" counts as Tori: the bracketed tag is left out and case does not matter. The names
    // uke and x match nobody, hence 1.
    feed(list, room_lines("dojo", 2, "", "uke\t[ab]TORI\tx"));
    ServerEntry e;
    list.get_entry(0, e);
    EXPECT_EQ(e.buddy_count, 1);
    buddy_deinit();
}

// --- fetches ---

std::string write_rooms(const ScratchFolder& folder, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    folder.put("rooms.txt", text);
    return folder.file("rooms.txt");
}

TEST(RoomListFetch, RoomsArriveInOrderAfterTheFetchWhateverSortedDuringIt)
{
    ScratchFolder folder;
    std::vector<std::string> lines = {"INFO 7;7 7", "SAY 0;before the first room"};
    for (const char* name : {"m", "z", "a"}) {
        const auto room = room_lines(name, name[0] == 'z' ? 9 : 1, "");
        lines.insert(lines.end(), room.begin(), room.end());
    }
    StandIn lobby(folder.path, {"--rooms", write_rooms(folder, lines), "--time-limit", "20"}, "lobby.py");
    const std::string address = lobby.address();
    ASSERT_FALSE(address.empty());
    ServerList list(address.c_str());
    // Players descending would show z, with 9, first. The fetch shows m, z, a instead, so a sort
    // chosen earlier does not carry into the fetched order.
    list.set_sort(3, 1);
    EXPECT_EQ(list.refresh(), 0);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(shown_names(list), (std::vector<std::string>{"m", "z", "a"}));
    EXPECT_EQ(list.is_refreshing(), 0);
}

TEST(RoomListFetch, AnUnreachableLobbyGivesAnEmptyListAndKeepsTheCount)
{
    ServerList list;
    feed(list, room_lines("old", 1, ""));
    list.set_list_address("127.0.0.1:1");
    EXPECT_EQ(list.refresh(), 1);
    // A failed fetch empties the shown order but leaves the count of rooms as it was, so the two
    // need not agree.
    EXPECT_EQ(list.count(), 1);
    EXPECT_TRUE(shown_names(list).empty());
    ServerList off;   // no lobby host: nothing is called
    EXPECT_EQ(off.refresh(), 1);
}

TEST(RoomListFetch, AStopEndsAFetchFromALobbyThatNeverCloses)
{
    ScratchFolder folder;
    StandIn lobby(folder.path, {"--hold-list", "--time-limit", "20"}, "lobby.py");
    const std::string address = lobby.address();
    ASSERT_FALSE(address.empty());
    ServerList list(address.c_str());
    // refresh() blocks while the lobby keeps the connection open, so it needs a thread of its own
    // for the test to stop it from outside.
    std::thread fetch([&list] { list.refresh(); });
    // Waits up to two seconds for the four rooms, so that the stop comes in the middle of the
    // fetch and not before it.
    for (int i = 0; i < 200 && list.count() < 4; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.is_refreshing(), 1);
    const auto asked = std::chrono::steady_clock::now();
    // Has to come before join(), which would otherwise wait for as long as the lobby holds the
    // connection.
    list.request_stop();
    fetch.join();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(2));
    // Rooms that arrived before the stop are kept and shown.
    EXPECT_EQ(shown_names(list).size(), 4u);
}

TEST(RoomListFetch, TheWorkerRunsOneFetchPerStart)
{
    ScratchFolder folder;
    StandIn lobby(folder.path, {"--time-limit", "20"}, "lobby.py");
    const std::string address = lobby.address();
    ASSERT_FALSE(address.empty());
    EXPECT_EQ(start_server_list_refresh(), 1) << "no worker yet";
    server_list().set_list_address(address.c_str());
    create_serverlist_worker();
    // The second round shows that the worker can be started again after a finished fetch, and that
    // a fetch replaces the rooms: the count is 4 again, not 8.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(start_server_list_refresh(), 0);
        for (int i = 0; i < 500 && server_list_worker_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(server_list_worker_running(), 0);
        EXPECT_EQ(server_list().count(), 4);
    }
    stop_serverlist_worker();
    EXPECT_EQ(start_server_list_refresh(), 1);
    server_list().set_list_address("");
}

TEST(RoomListFetch, StoppingTheWorkerEndsAHangingFetchWithinItsWait)
{
    ScratchFolder folder;
    StandIn lobby(folder.path, {"--hold-list", "--time-limit", "20"}, "lobby.py");
    const std::string address = lobby.address();
    ASSERT_FALSE(address.empty());
    server_list().set_list_address(address.c_str());
    create_serverlist_worker();
    ASSERT_EQ(start_server_list_refresh(), 0);
    for (int i = 0; i < 300 && server_list().count() < 4; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(server_list().is_refreshing(), 1);
    const auto asked = std::chrono::steady_clock::now();
    // Both flags below are read right after this returns, so it has to wait for the fetch to end
    // and not merely ask for it.
    stop_serverlist_worker();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(1000)) << "the stop flag is seen";
    EXPECT_EQ(server_list_worker_running(), 0);
    EXPECT_EQ(server_list().is_refreshing(), 0);
    server_list().clear();
    server_list().set_list_address("");
}

}  // namespace
