/*
 * Checks the display words for joints, the star strings and the on and off switching of the text
 * input buffer. The word tests look up fixed strings, including the fallbacks for values out of
 * range, and the buffer test follows one buffer through activate and clear.
 */
#include <string>

#include <gtest/gtest.h>

#include "gui/text/joint_words.h"
#include "gui/text/text_input_buffer.h"

namespace {

TEST(JointWords, NamesAndActionWords)
{
    struct Case {
        int state, joint;
        const char* word;
    };
    // States 1 and 2 pick a word by joint, while 3 and 4 give the same word whatever the joint, so
    // joint 99 still reads HOLDING. States 0 and 5 lie outside the range and give the question
    // marks.
    const Case cases[] = {
        {1, 0, "EXTENDING"},     {2, 0, "CONTRACTING"},   {1, 1, "RIGHT ROTATING"}, {2, 1, "LEFT ROTATING"},
        {1, 2, "RIGHT BENDING"}, {2, 2, "LEFT BENDING"},  {1, 3, "CONTRACTING"},    {2, 13, "EXTENDING"},
        {1, 19, "CONTRACTING"},  {1, 5, "LOWERING"},      {2, 8, "RAISING"},        {1, 16, "EXTENDING"},
        {3, 7, "HOLDING"},       {4, 11, "RELAXING"},     {0, 4, "???"},            {5, 4, "???"},
        {3, 99, "HOLDING"},
    };
    for (const Case& c : cases) EXPECT_STREQ(joint_action_word(c.state, c.joint), c.word) << c.state << "," << c.joint;
    EXPECT_STREQ(joint_display_name(0), "NECK");
    EXPECT_STREQ(joint_display_name(8), "LEFT SHOULDER");
    EXPECT_STREQ(joint_display_name(19), "LEFT ANKLE");
    EXPECT_STREQ(joint_display_name(20), "XXX");
    EXPECT_STREQ(joint_display_name(-1), "XXX");
}

TEST(JointWords, StarStrings)
{
    EXPECT_STREQ(star_string(0), "");
    EXPECT_STREQ(star_string(3), "***");
    EXPECT_EQ(std::string(star_string(15)), std::string(15, '*'));
    EXPECT_STREQ(star_string(16), "MANY");
    EXPECT_STREQ(star_string(1000), "MANY");
    EXPECT_STREQ(star_string(-2), "");
}

TEST(TextInputBuffer, ScriptsSwitchItOnAndOff)
{
    TextInputBuffer input(32);
    EXPECT_FALSE(input.isActive());
    EXPECT_EQ(input.count, 32);
    EXPECT_EQ(input.width, 80);
    input.lines[0][0] = u'x';
    input.lines[5][0] = u'y';
    input.current = 3;
    input.activate();
    EXPECT_TRUE(input.isActive());
    EXPECT_EQ(input.current, 0);
    EXPECT_EQ(input.lines[0][0], 0);
    EXPECT_EQ(input.lines[5][0], u'y');
    input.clear();
    EXPECT_FALSE(input.isActive());
    EXPECT_EQ(input.lines[5][0], 0);
    EXPECT_FALSE(get_text_input()->isActive());
}

}  // namespace
