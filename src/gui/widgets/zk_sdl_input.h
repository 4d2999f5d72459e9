#pragma once
// guichan's SDL input with typed characters kept apart from the special keys. The toolkit gives a
// typed character its code point as key value, and its special keys (Alt, Home, F1, the arrows...)
// are the values 1000..1042: typed U+03E8..U+0412 (Cyrillic A, B, V, Yo among them) would act as those
// keys. Such characters arrive here as kTypedCharacterBase + code point instead, which no toolkit
// widget takes for a key and the text field turns back into the character.
#include <guichan/sdl/sdlinput.hpp>

inline constexpr int kFirstSpecialKey = 1000;  // gcn::Key::LEFT_ALT
inline constexpr int kLastSpecialKey = 1042;   // gcn::Key::DOWN
inline constexpr int kTypedCharacterBase = 0x110000;  // just past the last code point

class ZKSDLInput : public gcn::SDLInput {
public:
    void pushInput(SDL_Event event) override;
    // Forgets the key presses not yet handed to the widgets (the key that opened a text field must not
    // be typed into it).
    void dropQueuedKeys();
};
