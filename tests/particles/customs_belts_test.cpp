/*
 * Checks how a number of games played turns into a belt's name, its colour and the games left to
 * the next belt, and how a name plate's line is built from it. Two tables give inputs with their
 * expected results, mostly at the edges where a result changes. A further test walks belt_ranks
 * itself, so that the table's order and its lookups are held to agree.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "particles/customs_belts.h"
#include "particles/palette.h"

namespace {

struct BeltCase {
    int games;
    const char* name;
    const char* name_shown;  // belt_name_and_colour's, which has a belt below 0 games too
    int colour;
    // Games still missing to the next belt, 0 where none follows and also below 0 games.
    int to_next;
};
// Rows come in pairs around a limit: at 19 games one is missing to Yellow, and at 20 the next
// limit is 50, so 30 are. From 2000 to 10000 the dan goes up every 1000 games, so 3500 is the 3rd
// Dan with 500 to go.
const BeltCase kBelts[] = {
    {INT_MIN, "", "White", 8, 0},
    {-1, "", "White", 8, 0},
    {0, "White", "White", 8, 20},
    {19, "White", "White", 8, 1},
    {20, "Yellow", "Yellow", 9, 30},
    {49, "Yellow", "Yellow", 9, 1},
    {50, "Orange", "Orange", 16, 50},
    {100, "Green", "Green", 10, 100},
    {200, "Blue", "Blue", 4, 300},
    {500, "Brown", "Brown", 19, 500},
    {999, "Brown", "Brown", 19, 1},
    {1000, "Black", "Black", 7, 1000},
    {1999, "Black", "Black", 7, 1},
    {2000, "2nd Dan Black", "2nd Dan Black", 7, 1000},
    {3500, "3rd Dan Black", "3rd Dan Black", 7, 500},
    {4000, "4th Dan Black", "4th Dan Black", 7, 1000},
    {9999, "9th Dan Black", "9th Dan Black", 7, 1},
    {10000, "10th Dan Black", "10th Dan Black", 7, 5000},
    {15000, "Master", "Master", 7, 5000},
    {20000, "Custom", "Custom", 7, 30000},
    {49999, "Custom", "Custom", 7, 1},
    {50000, "God", "God", 7, 50000},
    {100000, "One", "One", 7, 900000},
    {999999, "One", "One", 7, 1},
    {1000000, "Elite", "Elite", 7, 0},
    {INT_MAX, "Elite", "Elite", 7, 0},
};

TEST(CustomsBelts, GamesPlayedGiveTheBelt)
{
    for (const BeltCase& c : kBelts) {
        SCOPED_TRACE(c.games);
        EXPECT_STREQ(belt_name(c.games), c.name);
        // No expected colour part is -1, so a call that left rgb unwritten would be noticed.
        float rgb[3] = {-1, -1, -1}, expected[3];
        EXPECT_STREQ(belt_name_and_colour(c.games, rgb), c.name_shown);
        colour_rgb(c.colour, expected);
        EXPECT_EQ(rgb[0], expected[0]);
        EXPECT_EQ(rgb[1], expected[1]);
        EXPECT_EQ(rgb[2], expected[2]);
        EXPECT_EQ(games_to_next_belt(c.games), c.to_next);
    }
}

TEST(CustomsBelts, RowsFallFromEliteToWhiteWithNamesOfTheirOwn)
{
    std::set<std::string> names;
    for (int row = 0; row < BELT_RANK_COUNT; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(belt_min_games(row), belt_ranks[row].min_games);
        if (row > 0) {
            // Rows run from the highest limit down, strictly, so no two belts share one.
            EXPECT_LT(belt_ranks[row].min_games, belt_ranks[row - 1].min_games);
        }
        EXPECT_TRUE(colour_id_valid(belt_ranks[row].colour));
        // insert reports false for a name already in the set, which catches duplicates.
        EXPECT_TRUE(names.insert(belt_ranks[row].name).second);
        // A row's limit is inclusive: exactly that many games already give its belt.
        EXPECT_STREQ(belt_name(belt_ranks[row].min_games), belt_ranks[row].name);
    }
    EXPECT_EQ(belt_min_games(BELT_RANK_COUNT - 1), 0);
    EXPECT_EQ(belt_min_games(3), 20000);  // what the HUD asks for
    // A row outside the table gives -1, which cannot be mistaken for White's limit of 0.
    EXPECT_EQ(belt_min_games(-1), -1);
    EXPECT_EQ(belt_min_games(BELT_RANK_COUNT), -1);
}

struct PlateCase {
    const char* own;
    int games, rank;
    const char* line;
};
// A rank of 0 or less reads "Unranked", except beside a belt text of one's own, where 0 is printed
// as "Rank 0". A null own text counts as an empty one.
const PlateCase kPlates[] = {
    {"", 999, 3, "Brown Belt, Rank 3"},
    {"", 1000, 0, "Black Belt, Unranked"},
    {"", 5, -2, "White Belt, Unranked"},
    // A belt text of one's own shows from the games of the "Custom" row on, and only then.
    {"Shiny", 19999, 7, "Master Belt, Rank 7"},
    {"Shiny", 19999, 0, "Master Belt, Unranked"},
    {"Shiny", 20000, 0, "Shiny Belt, Rank 0"},
    {"Shiny", 2000000, 12, "Shiny Belt, Rank 12"},
    {nullptr, 50, 1, "Orange Belt, Rank 1"},
};

TEST(CustomsBelts, NamePlatesShowOwnBeltTextRankOrUnranked)
{
    for (const PlateCase& c : kPlates) {
        SCOPED_TRACE(c.line);
        char out[64];
        belt_line(c.own, c.games, c.rank, out, sizeof out);
        EXPECT_STREQ(out, c.line);
    }
    // Eight bytes hold seven characters and the closing zero, so "White Belt, Rank 1" is cut to
    // "White B".
    char tiny[8];
    belt_line("", 0, 1, tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "White B");
}

}  // namespace
