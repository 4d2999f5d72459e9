#include "gui/widgets/zk_sdl_input.h"

#include <guichan/key.hpp>

void ZKSDLInput::pushInput(SDL_Event event)
{
    gcn::SDLInput::pushInput(event);
    if (event.type != SDL_KEYDOWN || mKeyInputQueue.empty()) return;
    // Only a key the toolkit does not map itself carries its typed character as its value.
    if (convertSDLEventToGuichanKeyValue(event) != -1) return;
    const int typed = event.key.keysym.unicode;
    if (typed >= kFirstSpecialKey && typed <= kLastSpecialKey)
        mKeyInputQueue.back().setKey(gcn::Key(kTypedCharacterBase + typed));
}

void ZKSDLInput::dropQueuedKeys()
{
    while (!mKeyInputQueue.empty()) mKeyInputQueue.pop();
}
