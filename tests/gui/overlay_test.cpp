/*
 * Checks two kinds of on-screen text: a timed centre message and a small ring of shouts, together
 * with the line format that carries a shout. Times are passed in as plain milliseconds, so no case
 * waits on a clock. Both kinds are shared state that GuiTest clears before a case, which is why
 * the first shout added lands in entry 0.
 */
#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "gui/overlay/centre_message.h"
#include "gui/overlay/shouts.h"
#include "gui_fixture.h"
#include "match/world/players.h"

namespace {

class OverlayTest : public GuiTest {};

TEST_F(OverlayTest, ACentreMessageLastsItsSecondsAndThenEmpties)
{
    // Three seconds from time 1000 give a duration of 3000 and an end at 4000. The null third line
    // is stored as an empty text.
    set_centerprint(2, 77, 3, "DRAW!", "second", nullptr, 0, 7, 1000);
    const CentreMessage* m = get_centre_message();
    EXPECT_STREQ(m->lines[0], "DRAW!");
    EXPECT_STREQ(m->lines[1], "second");
    EXPECT_STREQ(m->lines[2], "");
    EXPECT_EQ(m->duration, 3000);
    EXPECT_EQ(m->end_time, 4000);
    EXPECT_EQ(m->shadow, 7);
    EXPECT_EQ(centre_message_showing(3999), 1);
    // The end time itself still counts as showing.
    EXPECT_EQ(centre_message_showing(4000), 1);
    // Asking after the end also empties the message, so its lines have to be checked before this
    // call.
    EXPECT_EQ(centre_message_showing(4001), 0);
    EXPECT_STREQ(m->lines[0], "") << "a message whose time has passed is emptied";
}

TEST_F(OverlayTest, LongLinesAreCutAndAPausedMatchStaysPaused)
{
    const std::string long_line(400, 'L');
    get_world()->game_paused = 1;
    set_centerprint(2, 77, 1, long_line.c_str(), "", "", 1, 0, 0);
    EXPECT_EQ(std::strlen(get_centre_message()->lines[0]), 255u);
    EXPECT_EQ(get_world()->game_paused, 1);
    get_world()->game_paused = 0;
    clear_centerprint();
    EXPECT_EQ(centre_message_showing(0), 0);
}

TEST_F(OverlayTest, ShoutLinesFormatAndParse)
{
    // Values picked for their rounding: 1.25 is written as 1.2 and 0.25 as 0.2. The last direction
    // value is written without decimals, so 0.6 becomes 1 and reads back as 1.0.
    const float pos[3] = {1.25f, -2.0f, 3.5f};
    const float dir[3] = {0.5f, 0.25f, 0.6f};
    add_shout("hello there", pos, dir, 900);
    char line[SHOUT_LINE_SIZE];
    format_shout(line, sizeof line, *get_shout(0));
    EXPECT_STREQ(line, "SHOUT 0;1.2 -2.0 3.5 0.5 0.2 1 0 0 0 hello there\n");

    ShoutRecord back = {};
    ASSERT_EQ(parse_shout(line, &back, 1234), 0);
    EXPECT_FLOAT_EQ(back.pos[0], 1.2f);
    EXPECT_FLOAT_EQ(back.dir[2], 1.0f);
    EXPECT_STREQ(back.text, "hello there");
    EXPECT_EQ(back.time, 1234);
}

TEST_F(OverlayTest, ReceivedShoutsAreBounded)
{
    struct Case {
        std::string data;
        int result;
        const char* text;
    };
    const std::string forty(40, 's');
    // A line needs six finite numbers and three more words before its text, while the part up to
    // the semicolon may be absent. The text loses leading blanks, ends at the newline but keeps a
    // carriage return, and is cut to 31 characters. "nan" and 1e999, which overflows, are refused.
    const Case cases[] = {
        {"0;1 2 3 4 5 6 a b c short", 0, "short"},
        {"1 2 3 4 5 6 a b c without the semicolon", 0, "without the semicolon"},
        {"0;1 2 3 4 5 6 a b c " + forty, 0, "sssssssssssssssssssssssssssssss"},
        {"0;1 2 3 4 5 6 a b c   leading blanks\r\nnext line", 0, "leading blanks\r"},
        {"0;1 2 3 4 5 6 a b", 1, nullptr},
        {"0;1 2 3 x 5 6 a b c text", 1, nullptr},
        {"0;nan 2 3 4 5 6 a b c text", 1, nullptr},
        {"0;1 2 3 4 5 1e999 a b c text", 1, nullptr},
        {"", 1, nullptr},
    };
    for (const Case& c : cases) {
        ShoutRecord record = {};
        // A known text beforehand shows whether a refused line wrote anything into the record.
        std::strcpy(record.text, "untouched");
        EXPECT_EQ(parse_shout(c.data.c_str(), &record, 5), c.result) << c.data;
        if (c.text != nullptr) {
            EXPECT_STREQ(record.text, c.text) << c.data;
            EXPECT_EQ(std::strlen(record.text), std::strlen(c.text));
        } else {
            EXPECT_STREQ(record.text, "untouched") << "a bad line leaves the record as it was";
        }
    }
    EXPECT_EQ(parse_shout(nullptr, nullptr, 0), 1);
}

TEST_F(OverlayTest, FourShoutsRoundRobinAndFadeAfterFiveSeconds)
{
    const float zero[3] = {0, 0, 0};
    // The fifth shout wraps round to entry 0 with time 500, which leaves "shout 2" in entry 1;
    // entry 0 therefore shows until 5499 and is gone at 5500.
    for (int i = 1; i <= 5; ++i) add_shout(("shout " + std::to_string(i)).c_str(), zero, zero, i * 100);
    EXPECT_STREQ(get_shout(0)->text, "shout 5");
    EXPECT_STREQ(get_shout(1)->text, "shout 2");
    EXPECT_EQ(get_shout(4), nullptr);
    EXPECT_EQ(shout_visible(0, 500 + 4999), 1);
    EXPECT_EQ(shout_visible(0, 500 + 5000), 0);
    clear_shouts();
    // Time 1 is within five seconds of zero, so age alone would not hide an entry that was never
    // filled.
    EXPECT_EQ(shout_visible(0, 1), 0) << "an entry never used does not show";
    add_shout(std::string(40, 'x').c_str(), zero, zero, 1);
    // Adding a shout cuts its text to 31 characters, the same limit as parsing one.
    EXPECT_EQ(std::strlen(get_shout(0)->text), 31u);
}

}  // namespace
