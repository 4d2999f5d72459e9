// Any bytes as the text put into the chat's UTF-8 field, then as a run of keys: nothing escapes the
// field, its text stays valid UTF-8 and its caret stays on a code-point boundary within the text.
// Layout: text bytes up to the first zero byte, then one key per two bytes (little-endian, the high
// bit choosing a code point from U+D000 (surrogates included) or one past kTypedCharacterBase).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <guichan/keyevent.hpp>
#include <utf8cpp/utf8.h>

#include "gui/widgets/utf8_text_field.h"
#include "gui/widgets/zk_sdl_input.h"

namespace {

int key_value(unsigned raw)
{
    if (raw & 0x8000u) return static_cast<int>(raw & 0x3FFFu) + ((raw & 0x4000u) ? kTypedCharacterBase : 0xD000);
    return static_cast<int>(raw & 0x7FFu);  // ASCII, Latin-1, control values and the special keys 1000..1042
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t split = 0;
    while (split < size && data[split] != 0) ++split;
    gcn::UTF8TextField field(std::string(reinterpret_cast<const char*>(data), split));
    for (size_t i = split + 1; i + 1 < size; i += 2) {
        const unsigned raw = data[i] | (static_cast<unsigned>(data[i + 1]) << 8);
        if (raw == 0xFFFFu) {  // the toolkit's own setters in between, as a caller might use them
            static_cast<gcn::TextField&>(field).setText(std::string(reinterpret_cast<const char*>(data), split));
            static_cast<gcn::TextField&>(field).setCaretPosition(static_cast<unsigned>(i % 7));
            continue;
        }
        gcn::KeyEvent event(&field, false, false, false, false, gcn::KeyEvent::PRESSED, false, gcn::Key(key_value(raw)));
        field.keyPressed(event);
        const std::string& text = field.getText();
        if (!utf8::is_valid(text.begin(), text.end())) std::abort();
        const unsigned caret = field.getCaretPosition();
        if (caret > text.size() || utf8_boundary_before(text, caret) != caret) std::abort();
    }
    return 0;
}
