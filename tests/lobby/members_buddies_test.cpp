// Room members from BOUT lines (markers, belts, the list's end, hostile indexes, the beginner switch, the queue
// place) and the buddy list with its file.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../online/scratch_folder.h"
#include "match/turn/bout_list.h"
#include "match/world/players.h"
#include "online/lobby/buddies.h"
#include "shell/base/program_options.h"

namespace {

// The marker is not part of the line: it is worked out from the flags after the parse. A body that
// does not parse fails the case.
BoutRaw raw_of(const char* body)
{
    BoutRaw raw{};
    EXPECT_EQ(parse_bout_fields(body, &raw), 0) << body;
    bout_flag_char(raw.flags, raw.marker);
    return raw;
}

TEST(RoomMembers, MarkersAndBeltTexts)
{
    // In a body the first number is the member's id, the second the games, the third the rank and
    // the sixth the flags, followed by the name. A rank of 0 or less reads UNRANKED. Where flags
    // are combined, one wins: 6 is 4 + 2 and gives the "*" of 2 rather than the "#" of 4, and 33
    // gives "%" rather than the "+" of 1.
    const struct {
        const char* body;
        const char* marker;
        const char* belt;
    } cases[] = {
        {"5 0 0 0 0 6 a 0", "*", "White BELT, UNRANKED"},
        {"5 25 3 0 0 33 a 0", "%", "Yellow BELT, RANK 3"},
        {"5 1000 1 0 0 64 a 0", " ", "Black BELT, RANK 1"},
        {"5 99 -4 0 0 16 a 0", "@", "Orange BELT, UNRANKED"},
        {"5 200 0 0 0 9 a 0", "~", "Blue BELT, UNRANKED"},
        {"5 0 0 0 0 4 a 0", "#", "White BELT, UNRANKED"},
        {"5 0 0 0 0 1 a 0", "+", "White BELT, UNRANKED"},
    };
    for (const auto& c : cases) {
        const BoutRaw raw = raw_of(c.body);
        EXPECT_STREQ(raw.marker, c.marker) << c.body;
        char belt[256];
        bout_belt_text(raw, belt, sizeof belt);
        EXPECT_STREQ(belt, c.belt) << c.body;
    }
    BoutRaw raw{};
    // Too few fields answer 1. An overlong name is no error: its 600 characters are cut to 255.
    EXPECT_EQ(parse_bout_fields("1 2 3", &raw), 1);
    const std::string long_name = "1 2 3 4 5 6 " + std::string(600, 'n') + " 8";
    EXPECT_EQ(parse_bout_fields(long_name.c_str(), &raw), 0);
    EXPECT_EQ(std::strlen(raw.name), 255u);
}

struct Members : ::testing::Test {
    void SetUp() override
    {
        // Two players and the id 7 decide the results below: entries 0 and 1 fight, later ones
        // queue, and the entry with id 7 is us.
        get_world()->num_players = 2;
        get_client_state()->my_client_id = 7;
        get_client_state()->num_bouts = 0;
        clear_bout_list();
        option_table[OPT_BEGINNER].value = 1;
    }
    void TearDown() override
    {
        option_table[OPT_BEGINNER].value = 0;
        clear_bout_list();
        get_client_state()->num_bouts = 0;
    }
    // "BOUT <i>;<body>" lines as the handler takes them.
    void bouts(const std::vector<std::pair<int, std::string>>& lines)
    {
        for (const auto& [i, body] : lines) update_bout_list(i, raw_of(body.c_str()));
    }
};

TEST_F(Members, ACompleteListBecomesTheShownListWithTheQueuePlace)
{
    // The line with id -1 ends the list, and its index 3 becomes the count. We stand at index 2,
    // right behind the two fighters, so our queue place is 1.
    bouts({{0, "3 10 1 0 0 0 ann 0"}, {1, "4 10 1 0 0 0 bob 0"}, {2, "7 19 2 0 0 2 me 0"}, {3, "-1 0 0 0 0 0 x 0"}});
    EXPECT_EQ(get_client_state()->num_bouts, 3);
    EXPECT_STREQ(get_bout_entry(2)->name, "me");
    EXPECT_STREQ(get_bout_entry(2)->raw.marker, "*");
    EXPECT_EQ(get_queue_place(), 1);
    EXPECT_EQ(is_bout_member(), 0);
    EXPECT_EQ(get_client_state()->my_player, -1) << "a full fight without us: we watch";
    EXPECT_EQ(option_table[OPT_BEGINNER].value, 0) << "19 games switch the beginner option off";
    // An empty room: only the end line.
    bouts({{0, "-1 0 0 0 0 0 x 0"}});
    EXPECT_EQ(get_client_state()->num_bouts, 0);
}

TEST_F(Members, EighteenGamesKeepTheBeginnerOption)
{
    // At index 0 we are one of the two fighters, so there is no queue place and the answer is -1.
    bouts({{0, "7 18 0 0 0 0 me 0"}, {1, "-1 0 0 0 0 0 x 0"}});
    EXPECT_EQ(option_table[OPT_BEGINNER].value, 1);
    EXPECT_EQ(get_queue_place(), -1);
    EXPECT_EQ(is_bout_member(), 1);
}

TEST_F(Members, IndexesOutsideTheListAreIgnored)
{
    bouts({{0, "3 0 0 0 0 0 ann 0"}, {1, "-1 0 0 0 0 0 x 0"}});
    // The last value is the smallest int, written as a subtraction because 2147483648 does not fit
    // an int.
    for (int hostile : {-1, -3, 32, 33, 1000000, -2147483647 - 1}) update_bout_list(hostile, raw_of("9 0 0 0 0 0 evil 0"));
    EXPECT_EQ(get_client_state()->num_bouts, 1);
    EXPECT_STREQ(get_bout_entry(0)->name, "ann");
    // Index 31 is the last that counts. With the end line refused the new list is never complete,
    // so the shown one keeps its single entry.
    bouts({{0, "3 0 0 0 0 0 ann 0"}, {31, "5 0 0 0 0 0 last 0"}, {32, "-1 0 0 0 0 0 x 0"}});
    EXPECT_EQ(get_client_state()->num_bouts, 1) << "the end line at 32 is ignored too";
    EXPECT_EQ(get_bout_entry(32), nullptr);
    EXPECT_EQ(get_bout_entry(-1), nullptr);
}

// --- buddies ---

struct Buddies : ::testing::Test {
    // The buddy list is global, so it is emptied on both sides of each case.
    void SetUp() override { buddy_deinit(); }
    void TearDown() override { buddy_deinit(); }
    ScratchFolder folder;
};

TEST_F(Buddies, NamesAreStoredNormalisedOnce)
{
    // The tag is dropped and the rest lowered, so "[clan]Uke" is kept as "uke" and the next add
    // answers 2 for a name already there. With true as the second argument the name is taken as it
    // stands.
    EXPECT_EQ(buddy_add("[clan]Uke", false), 0);
    EXPECT_EQ(buddy_add("uke", false), 2);
    EXPECT_TRUE(buddy_exists("UKE", false));
    EXPECT_FALSE(buddy_exists("UKE", true));
    EXPECT_EQ(buddy_add("Raw", true), 0);
    EXPECT_TRUE(buddy_exists("Raw", true));
    EXPECT_EQ(buddy_add("uke", false, true), 0) << "force adds it again";
    EXPECT_EQ(buddy_add("", false), 1);
    EXPECT_EQ(buddy_add("[x]", false), 0) << "a tag with nothing after it is a name";
    EXPECT_EQ(buddy_remove("UKE", false), 0);
    // The list was uke, Raw, uke, [x]; one removal takes only the first match, so the forced
    // duplicate stays.
    EXPECT_EQ(buddy_names(), (std::vector<std::string>{"Raw", "uke", "[x]"}));
    EXPECT_EQ(buddy_remove("nobody", false), 1);
    const std::string long_name(100, 'L');
    EXPECT_EQ(buddy_add(long_name.c_str(), false), 0);
    EXPECT_EQ(buddy_names().back(), std::string(63, 'l'));
}

TEST_F(Buddies, TheFileRoundTripAndItsBadLines)
{
    const std::string path = folder.file("buddies.txt");
    EXPECT_EQ(buddy_init(path.c_str()), 0) << "a missing file is no fault";
    // Only the first word of a line counts, and blank lines are skipped. The second "tori" is
    // dropped as a duplicate, the 200 z are cut to 63, and the last line needs no line end.
    folder.put("buddies.txt", "Tori extra words\r\n\r\n   [dojo]KANO\n tori\n\t\n" + std::string(200, 'z') +
                                  "\nlast-without-end");
    EXPECT_EQ(buddy_init(path.c_str()), 0);
    EXPECT_EQ(buddy_names(), (std::vector<std::string>{"tori", "kano", std::string(63, 'z'), "last-without-end"}));
    EXPECT_EQ(buddy_save(path.c_str()), 0);
    EXPECT_EQ(folder.get("buddies.txt"), "tori\r\nkano\r\n" + std::string(63, 'z') + "\r\nlast-without-end\r\n");
    buddy_deinit();
    EXPECT_EQ(buddy_init(path.c_str()), 0);
    EXPECT_EQ(buddy_names().size(), 4u);
    // The stored names are already normalised, so they are removed as they stand.
    for (const std::string& name : buddy_names()) buddy_remove(name.c_str(), true);
    EXPECT_EQ(buddy_save(path.c_str()), 0);
    EXPECT_EQ(folder.get("buddies.txt"), "") << "no buddy comes back at the next start";
    // A file that cannot be opened for writing answers 1.
    EXPECT_EQ(buddy_save(folder.file("no/such/folder/b.txt").c_str()), 1);
}

}  // namespace
