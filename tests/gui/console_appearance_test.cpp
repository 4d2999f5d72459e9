// The console's flame cache, flame loader and player loader, from a line typed in the chat.
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/console/console_appearance.h"
#include "gui/console/console_dispatch.h"
#include "gui_fixture.h"
#include "match/world/players.h"
#include "particles/flame_cache.h"

namespace {

using Lines = std::vector<std::string>;

// A cache of `count` flames: record k has the body part k % 21 and an emission amount of k.
std::string cache_text(int count)
{
    std::string text;
    for (int k = 0; k < count; ++k) {
        text += "FLAME0 0;";
        for (int i = 0; i < FLAME_PARAM_COUNT; ++i)
            text += " " + std::to_string(i == FLAME_BODYPART ? k % 21 : i == FLAME_EMIT_AMOUNT ? k : 1);
        text += "\n";
    }
    return text;
}

class ConsoleAppearance : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ::mkdir("data", 0755);
        get_world()->num_players = 2;
        for (int i = 0; i < 2; ++i) get_player(i)->customs = CustomsRecord{};
    }
    Lines run(const std::string& line)
    {
        chat_lines_before = current_lines().size();
        run_console_command_utf8(line.c_str(), ConsoleOrigin::user);
        const Lines all = current_lines();
        return Lines(all.begin() + static_cast<long>(chat_lines_before), all.end());
    }
    std::size_t chat_lines_before = 0;
};

const std::string kUsage = "Usage: /loadflame 0|1 <flameid> <flameid> <flameid> <flameid> <flameid>";

// The chat's rows as one text: the usage line is wider than the test window and wraps.
std::string joined(const Lines& lines)
{
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
    return text;
}

TEST_F(ConsoleAppearance, CacheflamesSaysCachedOnlyWhenFlamesWereRead)
{
    EXPECT_EQ(run("cacheflames"), Lines{"Unable to load data/flames.dat. Please try again later."});
    write_file("data/flames.dat", "");
    EXPECT_EQ(run("cf"), Lines{"Unable to load data/flames.dat. Please try again later."});
    write_file("data/flames.dat", cache_text(5));
    EXPECT_EQ(run("cacheflames"), Lines{"Flames cached"});
    EXPECT_EQ(flame_cache_count(), 5);
}

TEST_F(ConsoleAppearance, LoadflameFillsThePlayersFiveSlotsFromTheCache)
{
    write_file("data/flames.dat", cache_text(10));
    EXPECT_EQ(run("loadflame 1 3 0 9 -4 1"), Lines{});
    const CustomsRecord& c = get_player(1)->customs;
    EXPECT_EQ(c.flames[0].raw[FLAME_EMIT_AMOUNT], 3);
    EXPECT_EQ(c.flames[0].raw[FLAME_BODYPART], 3);
    EXPECT_FLOAT_EQ(c.flames[0].value[FLAME_EMIT_AMOUNT], 30.0f * 0.03f * 0.03f);
    EXPECT_EQ(c.flames[2].raw[FLAME_EMIT_AMOUNT], 9);
    EXPECT_EQ(c.flames[4].raw[FLAME_EMIT_AMOUNT], 1);
    // Ids of 0 or less empty their slots.
    for (int k : {1, 3}) {
        EXPECT_EQ(c.flames[k].raw[FLAME_AGE_LIMIT], 0) << k;
        EXPECT_EQ(c.flames[k].raw[FLAME_EMIT_AMOUNT], 0) << k;
    }
    EXPECT_EQ(get_player(0)->customs.flames[0].raw[FLAME_EMIT_AMOUNT], 0);
    // Missing ids read 0: "lf 0 2" gives player 0 one flame.
    EXPECT_EQ(run("lf 0 2"), Lines{});
    EXPECT_EQ(get_player(0)->customs.flames[0].raw[FLAME_EMIT_AMOUNT], 2);
    EXPECT_EQ(get_player(0)->customs.flames[1].raw[FLAME_EMIT_AMOUNT], 0);
}

TEST_F(ConsoleAppearance, LoadflameRefusesOtherPlayersAndIdsPastTheLastRecord)
{
    write_file("data/flames.dat", cache_text(10));
    EXPECT_EQ(joined(run("loadflame 2 1 1 1 1 1")), kUsage);
    EXPECT_EQ(joined(run("loadflame -1 1")), kUsage);
    // Records are 0 .. count - 1: id 10 of a ten-flame cache does not exist.
    EXPECT_EQ(joined(run("loadflame 0 1 10 1 1 1")), kUsage + " Flameid ranges from 1 to 9");
    EXPECT_EQ(joined(run("loadflame 0 1 99999999999 1 1 1")), kUsage + " Flameid ranges from 1 to 9");
    EXPECT_EQ(get_player(0)->customs.flames[0].raw[FLAME_EMIT_AMOUNT], 0);
    EXPECT_EQ(run("loadflame 0 9 9 9 9 9"), Lines{});
    EXPECT_EQ(get_player(0)->customs.flames[4].raw[FLAME_EMIT_AMOUNT], 9);
}

TEST_F(ConsoleAppearance, WithoutACacheNothingIsDownloadedUnlessAHostIsSet)
{
    // No content host is configured: nothing can be fetched, and the chat says so rather than waiting.
    EXPECT_EQ(run("loadflame 0 1 1 1 1 1"), (Lines{"Flames cache not found", "Unable to load data/flames.dat. Please try again later."}));
    // A stale cache stays where it is while no download can replace it.
    write_file("data/flames.dat", cache_text(3));
    const std::time_t old = std::time(nullptr) - 2 * 86400;
    utimbuf times{old, old};
    ASSERT_EQ(utime("data/flames.dat", &times), 0);
    EXPECT_EQ(run("loadflame 0 2 1 0 0 0"), Lines{});
    EXPECT_TRUE(file_exists_here("data/flames.dat"));
    EXPECT_EQ(get_player(0)->customs.flames[0].raw[FLAME_EMIT_AMOUNT], 2);
}

TEST_F(ConsoleAppearance, ANewCacheAppliesTheLastLoadedFlamesAgain)
{
    write_file("data/flames.dat", cache_text(4));
    EXPECT_EQ(run("loadflame 1 3 0 0 0 0"), Lines{});
    // The download brings a different cache: its record 3 replaces the old one's.
    std::string changed = cache_text(4);
    changed.replace(changed.rfind("FLAME0 0; 3"), 11, "FLAME0 0; 7");
    write_file("data/flames.dat", changed);
    EXPECT_EQ(reapply_loaded_flames(), 0);
    EXPECT_EQ(get_player(1)->customs.flames[0].raw[FLAME_BODYPART], 7);
    EXPECT_EQ(loaded_flame_count(), 4);
}

TEST_F(ConsoleAppearance, LoadplayerGivesAPlayerOfTheMatchANameAndItsLooks)
{
    ::mkdir("custom", 0755);
    ::mkdir("custom/bob", 0755);
    write_file("custom/bob/item.dat", "BODCOL 0;0 12 4 9\nTRAILCOL 0;2 30\n");
    get_player(1)->team_colour = 0;
    EXPECT_EQ(run("loadplayer 1 Bob[clan]"), Lines{});
    EXPECT_STREQ(get_player(1)->name, "Bob[clan]");
    EXPECT_EQ(get_player(1)->customs.body_colours[0], 12);
    EXPECT_EQ(get_player(1)->customs.body_colours[4], 9);
    EXPECT_EQ(get_player(1)->customs.trail_colours[2], 30);
    EXPECT_EQ(get_player(1)->team_colour, 5);  // player 1's default colour, dark blue
    // A name with no folder of its own gives the default looks and writes nothing.
    EXPECT_EQ(run("lp 0 ../../escape"), Lines{});
    EXPECT_EQ(get_player(0)->customs.body_colours[0], 0);
    EXPECT_FALSE(file_exists_here("../../escape"));
    const std::string bounds = "Player ID out of bounds";
    EXPECT_EQ(run("loadplayer 2 bob"), Lines{bounds});
    EXPECT_EQ(run("loadplayer -1 bob"), Lines{bounds});
    EXPECT_EQ(run("loadplayer 1"), Lines{"Usage: /loadplayer 0|1 <player name>"});
    get_world()->num_players = 1;
    EXPECT_EQ(run("loadplayer 1 bob"), Lines{bounds});
    get_world()->num_players = 2;
}

}  // namespace
