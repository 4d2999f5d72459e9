/*
 * Edits a UTF-8 string by whole code points while the toolkit's base class stores the text and a
 * byte-index caret. A key press first restores valid text and a valid caret, then goes through the
 * key table, and only a value without a table row is tried as a typed character. The setters and
 * mouse presses run the base class's version and then keepValid, so the same two rules hold again
 * afterwards. The editing steps rely on them, because the UTF-8 iterator functions throw on broken
 * sequences.
 */
#include "gui/widgets/utf8_text_field.h"

#include <guichan/key.hpp>
#include <guichan/keyevent.hpp>
#include <guichan/mouseevent.hpp>
#include <utf8cpp/utf8.h>

#include <iterator>

#include "gui/widgets/zk_sdl_input.h"

namespace {

enum class FieldEdit { CaretHome, CaretEnd, Action, Clear, DeleteAhead, DeleteBehind, StepLeft, StepRight, Nothing };

struct FieldKey {
    int value;
    FieldEdit edit;
};

// Values 1, 5 and 21 are Control-A, Control-E and Control-U as typed characters.
constexpr FieldKey kFieldKeys[] = {
    {gcn::Key::HOME, FieldEdit::CaretHome},         {1, FieldEdit::CaretHome},
    {gcn::Key::END, FieldEdit::CaretEnd},           {5, FieldEdit::CaretEnd},
    {gcn::Key::ENTER, FieldEdit::Action},           {gcn::Key::ESCAPE, FieldEdit::Clear},
    {21, FieldEdit::Clear},                         {gcn::Key::DELETE, FieldEdit::DeleteAhead},
    {gcn::Key::BACKSPACE, FieldEdit::DeleteBehind}, {gcn::Key::LEFT, FieldEdit::StepLeft},
    {gcn::Key::RIGHT, FieldEdit::StepRight},        {gcn::Key::LEFT_SHIFT, FieldEdit::Nothing},
    {gcn::Key::RIGHT_SHIFT, FieldEdit::Nothing},    {gcn::Key::LEFT_CONTROL, FieldEdit::Nothing},
    {gcn::Key::RIGHT_CONTROL, FieldEdit::Nothing},
};

// Null means the value has no editing role and may be a typed character.
const FieldKey* find_field_key(int value)
{
    for (const FieldKey& k : kFieldKeys)
        if (k.value == value) return &k;
    return nullptr;
}

bool is_continuation_byte(char c)
{
    // Continuation bytes have the form 10xxxxxx: 0xA9 passes, while the lead byte 0xC3 and plain
    // ASCII do not.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

// The checks run from special cases to general ones: Tab, moved characters, special keys, control
// values, then the Unicode limits. Surrogates are refused because the UTF-8 encoder would throw on
// them.
int field_typed_code_point(int key_value)
{
    if (key_value == gcn::Key::TAB) return -1;  // Tab moves the focus
    if (key_value >= kTypedCharacterBase + kFirstSpecialKey && key_value <= kTypedCharacterBase + kLastSpecialKey)
        return key_value - kTypedCharacterBase;  // a character ZKSDLInput moved out of the special keys
    if (key_value >= kFirstSpecialKey && key_value <= kLastSpecialKey) return -1;
    if (!gcn::Key(key_value).isCharacter() && key_value < 256) return -1;
    if (key_value > 0x10FFFF || (key_value >= 0xD800 && key_value <= 0xDFFF)) return -1;
    return key_value;
}

std::string utf8_repaired(const std::string& text)
{
    if (utf8::is_valid(text.begin(), text.end())) return text;
    std::string repaired;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(repaired));
    return repaired;
}

unsigned utf8_boundary_before(const std::string& text, unsigned i)
{
    if (i > text.size()) i = static_cast<unsigned>(text.size());
    while (i > 0 && i < text.size() && is_continuation_byte(text[i])) --i;
    return i;
}

namespace gcn {

UTF8TextField::UTF8TextField(const std::string& text) : TextField(utf8_repaired(text)) {}

void UTF8TextField::setText(const std::string& text)
{
    TextField::setText(utf8_repaired(text));
    keepValid();
}

void UTF8TextField::setCaretPosition(unsigned int position)
{
    TextField::setCaretPosition(position);
    keepValid();
}

void UTF8TextField::keepValid()
{
    // The toolkit's own setters, a click (its string index is a byte index) or a caller through a
    // TextField pointer can leave invalid text or a caret inside a character.
    if (!utf8::is_valid(mText.begin(), mText.end())) mText = utf8_repaired(mText);
    mCaretPosition = utf8_boundary_before(mText, mCaretPosition);
}

void UTF8TextField::keyPressed(KeyEvent& event)
{
    const int value = event.getKey().getValue();
    // Needed before the edit, because text or caret may have been changed through the base class
    // since the last key.
    keepValid();
    try {
        editByKey(value);
    } catch (const utf8::exception&) {
        keepValid();  // cannot happen on repaired text; the key is dropped rather than the program
    }
    if (value != Key::TAB) event.consume();  // Tab stays with the toolkit for focus moves
    // Runs after the edit so that the scroll position follows the new caret.
    fixScroll();
}

void UTF8TextField::editByKey(int value)
{
    // The table is searched first, so 1, 5 and 21 act as commands and never reach the typing
    // branch.
    const FieldKey* key = find_field_key(value);
    const auto at = [this](unsigned i) { return mText.begin() + static_cast<std::ptrdiff_t>(i); };
    // Taken before any edit; it is the old length and must not be used after text is inserted or
    // erased.
    const unsigned end = static_cast<unsigned>(mText.size());
    if (key == nullptr) {
        const int code_point = field_typed_code_point(value);
        if (code_point < 0) return;
        std::string encoded;
        utf8::append(static_cast<utf8::uint32_t>(code_point), std::back_inserter(encoded));
        mText.insert(mCaretPosition, encoded);
        // The caret advances by bytes, not characters: a two-byte character typed at caret 1
        // leaves it at 3.
        mCaretPosition += static_cast<unsigned>(encoded.size());
        return;
    }
    switch (key->edit) {
    case FieldEdit::CaretHome:
        mCaretPosition = 0;
        break;
    case FieldEdit::CaretEnd:
        mCaretPosition = end;
        break;
    case FieldEdit::Action:
        // Listeners run inside this call; the field itself leaves its text and caret alone.
        distributeActionEvent();
        break;
    case FieldEdit::Clear:
        mText.clear();
        mCaretPosition = 0;
        break;
    case FieldEdit::DeleteAhead:
        if (mCaretPosition < end) {
            auto next = at(mCaretPosition);
            // Moves over the whole code point, so all its bytes are erased together while the
            // caret stays put.
            utf8::next(next, mText.end());
            mText.erase(at(mCaretPosition), next);
        }
        break;
    case FieldEdit::DeleteBehind:
        if (mCaretPosition > 0) {
            auto previous = at(mCaretPosition);
            utf8::prior(previous, mText.begin());
            // Worked out before the erase, which invalidates the iterators into the text.
            const unsigned start = static_cast<unsigned>(previous - mText.begin());
            mText.erase(previous, at(mCaretPosition));
            mCaretPosition = start;
        }
        break;
    case FieldEdit::StepLeft:
        if (mCaretPosition > 0) {
            auto previous = at(mCaretPosition);
            utf8::prior(previous, mText.begin());
            mCaretPosition = static_cast<unsigned>(previous - mText.begin());
        }
        break;
    case FieldEdit::StepRight:
        if (mCaretPosition < end) {
            auto next = at(mCaretPosition);
            utf8::next(next, mText.end());
            mCaretPosition = static_cast<unsigned>(next - mText.begin());
        }
        break;
    case FieldEdit::Nothing:
        break;
    }
}

void UTF8TextField::mousePressed(MouseEvent& event)
{
    // The base class places the caret from the click, so the boundary check has to follow it.
    TextField::mousePressed(event);
    keepValid();
}

}  // namespace gcn
