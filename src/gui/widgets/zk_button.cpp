#include "gui/widgets/zk_button.h"

#include <guichan/graphics.hpp>

#include <cmath>

#include "gui/widgets/truetype_font.h"
#include "match/world/players.h"

float zk_button_wobble_offset(float phase)
{
    if (phase == 0.0f) return 4.0f;
    return 4.0f * std::sin(phase) / phase;
}

float zk_button_next_phase(float phase, int frame_ms)
{
    return phase + 0.05f * static_cast<float>(frame_ms);
}

ZKButton::ZKButton()
{
    // The toolkit's button is already focusable and its own key, mouse and focus listener.
    setFocusable(true);
    setFrameSize(0);
}

void ZKButton::setHoverCaption(const std::string& caption)
{
    hover_caption = caption;
}

void ZKButton::setButtonFont(TrueTypeFont* f)
{
    font = f;
}

void ZKButton::draw(gcn::Graphics* graphics)
{
    TrueTypeFont* f = font != nullptr ? font : dynamic_cast<TrueTypeFont*>(getFont());
    if (f == nullptr) {  // a toolkit font: the caption alone, without the wobble
        graphics->setFont(getFont());
        graphics->setColor(getForegroundColor());
        graphics->drawText(hovered || isFocused() ? hover_caption : getCaption(), 0, 0);
        return;
    }
    if (hovered || isFocused()) {
        f->drawStringf(graphics, hover_caption, zk_button_wobble_offset(phase), 0.0f);
        const WorldState* world = get_world();
        phase = zk_button_next_phase(phase, world != nullptr ? world->frame_ms : 0);
    } else {
        f->drawString(graphics, getCaption(), 0, 0);
        phase = 0.0f;
    }
}

void ZKButton::mouseEntered(gcn::MouseEvent& event)
{
    gcn::Button::mouseEntered(event);
    phase = 0.0f;
    hovered = true;
    // The last button touched keeps its hover caption until something else takes the focus.
    if (_getFocusHandler() != nullptr) requestFocus();
}

void ZKButton::mouseExited(gcn::MouseEvent& event)
{
    gcn::Button::mouseExited(event);
    hovered = false;
}
