/*
 * Forwards focus changes to set_text_field_focus: 1 when gained, 0 when lost.
 */
#include "gui/windows/text_field_focus.h"

#include "gui/actions/action_table.h"

void TextFieldFocus::focusGained(const gcn::Event&) { set_text_field_focus(1); }

void TextFieldFocus::focusLost(const gcn::Event&) { set_text_field_focus(0); }
