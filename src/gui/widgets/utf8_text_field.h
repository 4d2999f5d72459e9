#pragma once
// A text field that edits UTF-8 text by code points: the caret is a byte index that always lies on a
// code-point boundary. Text that is not valid UTF-8 (a history line cut inside a character, a file in
// another encoding) is repaired with U+FFFD where it enters, so no key ever fails on it.
#include <guichan/widgets/textfield.hpp>

#include <string>

// The code point a key value types into the field, or -1 for a key that types nothing: the toolkit's
// special keys 1000..1042, Tab, control values and anything that is no Unicode scalar value.
int field_typed_code_point(int key_value);

// text with every invalid or cut UTF-8 sequence replaced by U+FFFD.
std::string utf8_repaired(const std::string& text);
// The nearest code-point boundary at or before byte index i (at most the text's length).
unsigned utf8_boundary_before(const std::string& text, unsigned i);

namespace gcn {

class UTF8TextField : public TextField {
public:
    explicit UTF8TextField(const std::string& text = "");

    // Hides TextField::setText and setCaretPosition: the text is repaired and the caret kept on a boundary.
    void setText(const std::string& text);
    void setCaretPosition(unsigned int position);

    void keyPressed(KeyEvent& event) override;
    void mousePressed(MouseEvent& event) override;

private:
    void keepValid();
    void editByKey(int value);
};

}  // namespace gcn
