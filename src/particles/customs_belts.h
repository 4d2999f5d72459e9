#pragma once
// Belts by the number of games played: the first row from the top whose minimum the games reach.

struct BeltRank {
    int colour;     // colour id
    int min_games;
    const char* name;
};

constexpr int BELT_RANK_COUNT = 21;
extern const BeltRank belt_ranks[BELT_RANK_COUNT];  // from "Elite" (1,000,000 games) down to "White" (0)

// The belt's name; "" below 0 games.
const char* belt_name(int games);
// The name and the RGB of the belt's colour; below 0 games "White" in grey.
const char* belt_name_and_colour(int games, float rgb[3]);
// Games still needed for the next row up; 0 on the top row and below 0 games.
int games_to_next_belt(int games);
// The minimum games of a row; -1 outside 0 .. BELT_RANK_COUNT - 1.
int belt_min_games(int row);

// The belt a HUD name plate shows: "<own belt text> Belt, Rank <rank>" when the player has a belt text of its own
// and at least the games of row 3 ("Custom"), else "<belt of the games> Belt, Rank <rank>" for a rank above 0,
// else "<belt of the games> Belt, Unranked". Cut to fit `size`.
void belt_line(const char* own_belt_text, int games, int rank, char* out, int size);
