/*
 * Turns a number of games into a belt name, its colour, the games left to the next belt and the
 * text of a name plate. One constant table feeds all of it, and a private search picks the row for
 * the name, colour and next-belt functions. belt_line takes the fallback name from belt_name and
 * its threshold from belt_min_games.
 */
#include "particles/customs_belts.h"

#include <cstddef>
#include <cstdio>

#include "particles/palette.h"

// Rows must stay in falling order of minimum games, since the search stops at the first row
// reached; a new row above "Custom" also shifts the index belt_line relies on.
constexpr BeltRank belt_ranks[BELT_RANK_COUNT] = {
    {COLOUR_BLACK, 1000000, "Elite"},
    {COLOUR_BLACK, 100000, "One"},
    {COLOUR_BLACK, 50000, "God"},
    {COLOUR_BLACK, 20000, "Custom"},
    {COLOUR_BLACK, 15000, "Master"},
    {COLOUR_BLACK, 10000, "10th Dan Black"},
    {COLOUR_BLACK, 9000, "9th Dan Black"},
    {COLOUR_BLACK, 8000, "8th Dan Black"},
    {COLOUR_BLACK, 7000, "7th Dan Black"},
    {COLOUR_BLACK, 6000, "6th Dan Black"},
    {COLOUR_BLACK, 5000, "5th Dan Black"},
    {COLOUR_BLACK, 4000, "4th Dan Black"},
    {COLOUR_BLACK, 3000, "3rd Dan Black"},
    {COLOUR_BLACK, 2000, "2nd Dan Black"},
    {COLOUR_BLACK, 1000, "Black"},
    {19, 500, "Brown"},
    {COLOUR_BLUE, 200, "Blue"},
    {COLOUR_GREEN, 100, "Green"},
    {16, 50, "Orange"},
    {COLOUR_YELLOW, 20, "Yellow"},
    {COLOUR_GREY, 0, "White"},
};

namespace {
// The row of a number of games, -1 below 0 (the last row's minimum is 0, so every other number finds one).
int belt_row(int games)
{
    for (int row = 0; row < BELT_RANK_COUNT; ++row)
        if (belt_ranks[row].min_games <= games) return row;
    return -1;
}
}  // namespace

const char* belt_name(int games)
{
    const int row = belt_row(games);
    return row < 0 ? "" : belt_ranks[row].name;
}

const char* belt_name_and_colour(int games, float rgb[3])
{
    const int row = belt_row(games);
    const BeltRank& belt = belt_ranks[row < 0 ? BELT_RANK_COUNT - 1 : row];
    colour_rgb(belt.colour, rgb);
    return belt.name;
}

int games_to_next_belt(int games)
{
    const int row = belt_row(games);
    // Row 0 has nothing above it, and -1 means no row. For example 120 games finds row 17 (Green,
    // 100), row 16 asks 200, so 80 remain.
    return row > 0 ? belt_ranks[row - 1].min_games - games : 0;
}

int belt_min_games(int row) { return row >= 0 && row < BELT_RANK_COUNT ? belt_ranks[row].min_games : -1; }

void belt_line(const char* own_belt_text, int games, int rank, char* out, int size)
{
    if (out == nullptr || size <= 0) return;
    const std::size_t capacity = static_cast<std::size_t>(size);
    // Index of the "Custom" row, so a player's own text needs 20,000 games.
    constexpr int kCustomRow = 3;
    if (own_belt_text != nullptr && own_belt_text[0] != '\0' && games >= belt_min_games(kCustomRow))
        std::snprintf(out, capacity, "%s Belt, Rank %i", own_belt_text, rank);
    else if (rank > 0)
        std::snprintf(out, capacity, "%s Belt, Rank %i", belt_name(games), rank);
    else
        std::snprintf(out, capacity, "%s Belt, Unranked", belt_name(games));
}
