// The UTF-8 text field's keys: a table of edits, the toolkit's special key values, and text that is not
// valid UTF-8 reaching the field from setters, the toolkit's own setters and clicks.
#include <gtest/gtest.h>

#include <string>

#include "gui/widgets/utf8_text_field.h"
#include "gui/widgets/zk_sdl_input.h"
#include "widget_stubs.h"

namespace {

using gcn::Key;
using widget_stubs::key_press;

const std::string e_acute = "\xC3\xA9";           // two bytes
const std::string euro = "\xE2\x82\xAC";          // three bytes
const std::string grin = "\xF0\x9F\x98\x80";      // four bytes
const std::string cyrillic_a = "\xD0\x90";        // U+0410, which guichan calls Key::RIGHT
const std::string replacement = "\xEF\xBF\xBD";   // U+FFFD

// One key press on a field. Both carets are byte positions, so the end of \"a\" plus the euro sign
// is 1 + 3 = 4.
struct KeyCase {
    // This becomes part of the GoogleTest test name, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    std::string text;
    unsigned caret;
    int key;
    std::string want_text;
    unsigned want_caret;
    // Whether the field keeps the key for itself. Tab is the one case here that is passed on.
    bool consumed;
};

class FieldKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(FieldKeys, EditsByCodePoint)
{
    const KeyCase& c = GetParam();
    widget_stubs::TenPixelFont font;
    gcn::UTF8TextField field(c.text);
    field.setFont(&font);
    field.setCaretPosition(c.caret);
    // The field's own setter moves a caret back to a character boundary, so a case with a caret
    // inside a character would start elsewhere than its row says; this stops it.
    ASSERT_EQ(field.getCaretPosition(), c.caret) << "the case starts on a boundary";
    gcn::KeyEvent event = key_press(&field, c.key);
    field.keyPressed(event);
    EXPECT_EQ(field.getText(), c.want_text);
    EXPECT_EQ(field.getCaretPosition(), c.want_caret);
    EXPECT_EQ(event.isConsumed(), c.consumed);
}

// The plain numbers 1, 5 and 21 are the control characters for Ctrl+A, Ctrl+E and Ctrl+U. A bare
// 0x410 would mean Key::RIGHT, so the typed Cyrillic letter is sent as kTypedCharacterBase +
// 0x410; it adds two bytes and moves the caret from 1 to 3. The strings used here are defined
// above in the same file, so they are initialised before the table.
const KeyCase kKeyCases[] = {
    {"HomeKey", "abc", 2, Key::HOME, "abc", 0, true},
    {"ControlA", "abc", 2, 1, "abc", 0, true},
    {"EndKey", "a" + euro, 0, Key::END, "a" + euro, 4, true},
    {"ControlE", "abc", 0, 5, "abc", 3, true},
    {"EscapeClears", "abc", 2, Key::ESCAPE, "", 0, true},
    {"ControlUClears", "abc", 2, 21, "", 0, true},
    {"LeftOverTwoBytes", "a" + e_acute, 3, Key::LEFT, "a" + e_acute, 1, true},
    {"LeftOverFourBytes", grin, 4, Key::LEFT, grin, 0, true},
    {"LeftAtStart", "ab", 0, Key::LEFT, "ab", 0, true},
    {"RightOverThreeBytes", euro + "x", 0, Key::RIGHT, euro + "x", 3, true},
    {"RightAtEnd", "ab", 2, Key::RIGHT, "ab", 2, true},
    {"BackspaceTwoBytes", "a" + e_acute, 3, Key::BACKSPACE, "a", 1, true},
    {"BackspaceFourBytes", "x" + grin + "y", 5, Key::BACKSPACE, "xy", 1, true},
    {"BackspaceAtStart", "ab", 0, Key::BACKSPACE, "ab", 0, true},
    {"DeleteTwoBytes", e_acute + "a", 0, Key::DELETE, "a", 0, true},
    {"DeleteThreeBytesInside", "x" + euro + "y", 1, Key::DELETE, "xy", 1, true},
    {"DeleteAtEnd", "ab", 2, Key::DELETE, "ab", 2, true},
    {"TypesAscii", "ab", 1, 'x', "axb", 2, true},
    {"TypesLatin1", "ab", 2, 0xE9, "ab" + e_acute, 4, true},
    {"TypesEuro", "ab", 0, 0x20AC, euro + "ab", 3, true},
    {"TypesIntoEmpty", "", 0, 'q', "q", 1, true},
    {"TypesCyrillicMovedOutOfTheSpecialKeys", "ab", 1, kTypedCharacterBase + 0x410, "a" + cyrillic_a + "b", 3, true},
    {"TabNeitherTypedNorConsumed", "ab", 1, Key::TAB, "ab", 1, false},
    {"ShiftDoesNothing", "ab", 1, Key::LEFT_SHIFT, "ab", 1, true},
    {"ControlDoesNothing", "ab", 1, Key::RIGHT_CONTROL, "ab", 1, true},
    {"PageUpIsNoCharacter", "ab", 1, Key::PAGE_UP, "ab", 1, true},
    {"F1IsNoCharacter", "ab", 1, Key::F1, "ab", 1, true},
    {"AltGrIsNoCharacter", "ab", 1, Key::ALT_GR, "ab", 1, true},
    {"UpIsNoCharacter", "ab", 1, Key::UP, "ab", 1, true},
    {"DelByteIsNoCharacter", "ab", 1, 127, "ab", 1, true},
    {"ControlByteIsNoCharacter", "ab", 1, 3, "ab", 1, true},
    {"SurrogateIsNoCharacter", "ab", 1, 0xD800, "ab", 1, true},
    {"BeyondUnicodeIsNoCharacter", "ab", 1, 0x110000, "ab", 1, true},
};

INSTANTIATE_TEST_SUITE_P(Table, FieldKeys, testing::ValuesIn(kKeyCases),
                         [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(Utf8TextField, NoSpecialKeyValueIsEverTyped)
{
    for (int value = kFirstSpecialKey; value <= kLastSpecialKey; ++value) {
        gcn::UTF8TextField field("ab");
        field.setCaretPosition(1);
        gcn::KeyEvent event = key_press(&field, value);
        field.keyPressed(event);
        // Some of these keys delete a character, so the text may shrink, but growing past two
        // bytes would mean that the key had typed something.
        EXPECT_LE(field.getText().size(), 2u) << "key value " << value;
        // A result of -1 means the key value stands for no character.
        EXPECT_EQ(field_typed_code_point(value), -1) << "key value " << value;
        // The same code points typed (moved out of the way by ZKSDLInput) are characters.
        EXPECT_EQ(field_typed_code_point(kTypedCharacterBase + value), value);
    }
}

TEST(Utf8TextField, EnterSendsTheFieldsAction)
{
    gcn::UTF8TextField field("hello");
    field.setActionEventId("send");
    widget_stubs::ActionRecorder recorder;
    field.addActionListener(&recorder);
    gcn::KeyEvent event = key_press(&field, Key::ENTER);
    field.keyPressed(event);
    ASSERT_EQ(recorder.ids.size(), 1u);
    EXPECT_EQ(recorder.ids[0], "send");
    // Enter sends the action and is consumed but leaves the text alone, so a listener can still
    // read what was entered.
    EXPECT_EQ(field.getText(), "hello");
    EXPECT_TRUE(event.isConsumed());
}

struct RepairCase {
    const char* name;
    std::string text;
    std::string want;
};

class FieldRepair : public testing::TestWithParam<RepairCase> {};

// Invalid text becomes valid where it enters; each later key then works on whole code points.
TEST_P(FieldRepair, InvalidTextIsReplacedWhereItEnters)
{
    const RepairCase& c = GetParam();
    // The repair function, the constructor and the setter must agree on the same result, since
    // text can enter by either of the last two.
    EXPECT_EQ(utf8_repaired(c.text), c.want);
    gcn::UTF8TextField built(c.text);
    EXPECT_EQ(built.getText(), c.want);
    gcn::UTF8TextField field;
    field.setText(c.text);
    EXPECT_EQ(field.getText(), c.want);
    // The keys run one after another on the same field, so each works on what the last one left.
    // With \"ab\" and a replacement character (5 bytes), End and Left put the caret at 5 and then
    // 2, Backspace removes the b, Home and Delete remove the a, Right steps to 3, and z is added
    // at the end.
    for (int key : {int(Key::END), int(Key::LEFT), int(Key::BACKSPACE), int(Key::HOME), int(Key::DELETE), int(Key::RIGHT), int('z')}) {
        gcn::KeyEvent event = key_press(&field, key);
        EXPECT_NO_THROW(field.keyPressed(event)) << "key " << key;
        // Repairing valid text changes nothing, so equality here means that the key left valid
        // UTF-8; the next check does the same for the caret and the character boundaries.
        EXPECT_EQ(utf8_repaired(field.getText()), field.getText()) << "after key " << key;
        EXPECT_EQ(utf8_boundary_before(field.getText(), field.getCaretPosition()), field.getCaretPosition());
    }
}

// A character cut short gives one replacement, not one per byte: E2 82 becomes a single U+FFFD,
// and so does the overlong pair C0 AF. Some literals are split in two because a following a or b
// is a hex digit and would be read as part of the escape.
const RepairCase kRepairCases[] = {
    {"ValidStays", "a" + euro, "a" + euro},
    {"CutTwoByteAtEnd", "ab\xC3", "ab" + replacement},
    {"CutThreeByteAtEnd", "ab\xE2\x82", "ab" + replacement},
    {"CutFourByteInside", "a\xF0\x9F" "b", "a" + replacement + "b"},
    {"LoneContinuation", "\x80" "a", replacement + "a"},
    {"InvalidLead", "\xFF", replacement},
    {"Windows1252Text", "caf\xE9", "caf" + replacement},
    {"OverlongSlash", "\xC0\xAF", replacement},
};

INSTANTIATE_TEST_SUITE_P(Table, FieldRepair, testing::ValuesIn(kRepairCases),
                         [](const testing::TestParamInfo<RepairCase>& info) { return std::string(info.param.name); });

// Through a TextField pointer the toolkit's own setters are reached: they can store a cut character and
// a caret inside one. The next key repairs both and steps by whole code points.
TEST(Utf8TextField, ToolkitSettersCannotBreakTheNextKey)
{
    gcn::UTF8TextField field;
    gcn::TextField* base = &field;
    base->setText("x" + e_acute + "\xE2\x82");
    base->setCaretPosition(2);  // inside the e acute
    // The caret at 2 is first moved back to 1, the start of the e acute, and Right then steps over
    // its two bytes to 3. Without the move back it would step from the middle of a character.
    gcn::KeyEvent right = key_press(&field, Key::RIGHT);
    EXPECT_NO_THROW(field.keyPressed(right));
    EXPECT_EQ(field.getText(), "x" + e_acute + replacement);
    EXPECT_EQ(field.getCaretPosition(), 3u);
    gcn::KeyEvent backspace = key_press(&field, Key::BACKSPACE);
    field.keyPressed(backspace);
    // Backspace from 3 removes both bytes of the e acute and leaves the caret at 1, in front of
    // the replacement character.
    EXPECT_EQ(field.getText(), "x" + replacement);
    EXPECT_EQ(field.getCaretPosition(), 1u);
}

TEST(Utf8TextField, OwnCaretSetterStaysOnABoundary)
{
    gcn::UTF8TextField field("a" + euro + "b");
    for (unsigned i = 0; i <= 6; ++i) {
        field.setCaretPosition(i);
        // The text is 1 + 3 + 1 bytes, so the boundaries are 0, 1, 4 and 5. Positions 2 and 3 fall
        // inside the euro sign and go back to 1, and 6 is past the end and becomes 5.
        const unsigned want = i == 0 ? 0 : i < 4 ? 1 : i == 4 ? 4 : 5;
        EXPECT_EQ(field.getCaretPosition(), want) << "asked for " << i;
    }
}

// The toolkit turns a click into a byte index by widths, which can fall inside a character.
TEST(Utf8TextField, ClickInsideACharacterPutsTheCaretBeforeIt)
{
    widget_stubs::TenPixelFont font;  // ten pixels a byte: x 15 is byte index 2, inside the e acute
    gcn::UTF8TextField field("a" + e_acute + "b");
    field.setFont(&font);
    field.setSize(200, 20);
    gcn::MouseEvent click = widget_stubs::mouse_event(&field, gcn::MouseEvent::PRESSED, 15, 5);
    field.mousePressed(click);
    EXPECT_EQ(field.getCaretPosition(), 1u);
    // Typing shows that the corrected caret is the one used for the insertion: at byte 2 the x
    // would split the e acute into two invalid halves.
    gcn::KeyEvent typed = key_press(&field, 'x');
    field.keyPressed(typed);
    EXPECT_EQ(field.getText(), "ax" + e_acute + "b");
}

}  // namespace
