/*
 * Checks how an echoed text is split into rows at the chat's width. Widths come from stub
 * functions with a fixed number of pixels per unit, so the expected rows can be counted by hand,
 * and tab_lines(0) reads the result back. A table pins single splitting rules to exact rows, while
 * other tests check properties of a longer sentence and of a grid of word lengths.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "gui/chat/msg_type.h"
#include "gui_fixture.h"

namespace {

class ChatWrapTest : public GuiTest {};

// With 8 pixels a unit, a word must have 68 units to fill a row; here 15 units measure 600 pixels,
// so even a short word is too wide.
float wide_text_width(const char16_t* text)
{
    return 5 * stub_text_width(text);  // 40 pixels a unit: 14 units reach the 544-pixel width
}

std::string repeat(char c, int n)
{
    return std::string(n, c);
}

// Each word uses the next letter, starting over after z, so a moved word can be recognised.
// words(7, 9) runs from nine a's to nine g's and has 7 * 9 + 6 = 69 units, one more than fits.
std::string words(int count, int length)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i) text += ' ';
        text += repeat(static_cast<char>('a' + i % 26), length);
    }
    return text;
}

struct WrapCase {
    const char* name;
    bool wide;  // 40 pixels a unit instead of 8
    // At 20 there is no room for columns and the text stays in one row.
    float scale;
    std::string text;
    std::vector<std::string> lines;
};

// A last word of 20 units moves down whole, while one of 40 is cut where the row is full: 40 a's,
// the blank and 27 b's make 68 units, and 13 b's are left for the next row.
TEST_F(ChatWrapTest, TextsWrapAtTheChatWidth)
{
    // With 8 pixels a unit the width of 544 pixels holds 67 units; 68 reach it.
    const WrapCase cases[] = {
        {"short", false, 1.0f, "hello there", {"hello there"}},
        {"exactly the width is not wider", false, 1.0f, repeat('x', 68), {repeat('x', 68)}},
        {"the last word crossing the width moves down", false, 1.0f, words(7, 9), {words(6, 9), repeat('g', 9)}},
        {"a long last word is cut where it crosses", false, 1.0f, repeat('a', 40) + " " + repeat('b', 40),
         {repeat('a', 40) + " " + repeat('b', 27), repeat('b', 13)}},
        {"a long word crossing at its first unit leaves the blank behind", false, 1.0f,
         repeat('a', 67) + " " + repeat('b', 30), {repeat('a', 67), repeat('b', 30)}},
        {"a short last word moves down whole", false, 1.0f, repeat('a', 60) + " " + repeat('b', 20),
         {repeat('a', 60), repeat('b', 20)}},
        {"one long word is cut inside", false, 1.0f, repeat('w', 100), {repeat('w', 68), repeat('w', 32)}},
        {"a long word after a short one is cut inside", false, 1.0f, "ab " + repeat('c', 80),
         {"ab " + repeat('c', 65), repeat('c', 15)}},
        {"a short first word that alone reaches the width ends at its blank", true, 1.0f,
         repeat('a', 15) + " bb", {repeat('a', 15), "bb"}},
        {"no wrapping without columns", false, 20.0f, repeat('z', 80), {repeat('z', 80)}},
    };
    for (const WrapCase& c : cases) {
        chat_clear_all();
        // Must come before the echo, because the log stores pieces that are already split.
        chat_set_screen({c.wide ? wide_text_width : stub_text_width, c.scale, STUB_WINDOW_HEIGHT});
        echo_message(c.text.c_str(), MSGTYPE::INGAME);
        EXPECT_EQ(tab_lines(0), c.lines) << c.name;
    }
}

TEST_F(ChatWrapTest, EveryPieceFitsAndTheWordsSurvive)
{
    const std::string text = "the quick brown fox jumps over the lazy dog and keeps running through the long grass "
                             "until the evening comes and the chat line has wrapped several times over";
    echo_message(text.c_str(), MSGTYPE::INGAME);
    const std::vector<std::string> lines = tab_lines(0);
    // With a single row the checks below would pass without any wrapping.
    ASSERT_GE(lines.size(), 2u);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size() * STUB_UNIT_WIDTH, 544u) << line;
        // A wrap drops just the blank it breaks at, so one blank between rows restores the text. A
        // word cut inside would gain a blank and fail the comparison.
        if (!joined.empty()) joined += ' ';
        joined += line;
    }
    EXPECT_EQ(joined, text);
}

TEST_F(ChatWrapTest, PiecesOfAWebAddressLineAreMarkedOneByOne)
{
    // 40 + 1 + 23 = 64 units fit in one row. In the next text "see" ends at unit 64, so the
    // 15-unit address moves to a row of its own.
    echo_message((repeat('a', 40) + " http://example.org/page").c_str(), MSGTYPE::USER);
    echo_message((repeat('a', 60) + " see www.example.org").c_str(), MSGTYPE::USER);
    ASSERT_EQ(tab_lines(0), (std::vector<std::string>{repeat('a', 40) + " http://example.org/page",
                                                      repeat('a', 60) + " see", "www.example.org"}));
    EXPECT_EQ(chat_log().lines[0][0].type, MSGTYPE::USER | MSGTYPE::URL);
    // The middle piece comes from a text with an address but holds none itself, so it carries no
    // URL mark.
    EXPECT_EQ(chat_log().lines[0][1].type, MSGTYPE::USER);
    EXPECT_EQ(chat_log().lines[0][2].type, MSGTYPE::USER | MSGTYPE::URL);
}

TEST_F(ChatWrapTest, NoPieceRunsPastTheWidth)
{
    // Words of every length after text of every length.
    for (int before = 0; before < 70; before += 7) {
        for (int word = 1; word < 90; word += 6) {
            chat_clear_all();
            // With before at 0 no blank is put in front, so the text starts with the tested word.
            // The added " end" keeps that word from being the last one, a case the table covers
            // separately.
            const std::string text = (before ? repeat('p', before) + " " : "") + repeat('w', word) + " end";
            echo_message(text.c_str(), MSGTYPE::INGAME);
            for (const std::string& line : tab_lines(0))
                EXPECT_LE(line.size(), 68u) << before << "+" << word << ": " << line;
        }
    }
}

}  // namespace
