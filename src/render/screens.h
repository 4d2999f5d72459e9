#pragma once
// The 2D screens drawn in place of the HUD (the menu backdrop and the about screen) and the word-wrapped
// text box of the script API.

extern float about_wobble;

void draw_menu_backdrop();
void draw_about_screen();
// 8-bit text wrapped into a box; lines drawn at x from y down by line_height while they fit in height.
// Returns the number of lines drawn.
int draw_wrapped_text(const char* text, int font, float x, float y, float width, float height, float line_height);
