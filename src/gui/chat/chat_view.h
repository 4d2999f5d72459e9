#pragma once
// The current tab's visible rows as the renderer's chat drawer reads them (the three functions fit its
// chat line source slots).

int chat_view_rows();
// Text and colour of visible row r; null when the row holds no line. The line under the pointer whose
// address is selected takes the selected-address colour.
const char16_t* chat_view_row_text(int row, int* colour_id);
int chat_view_row_y(int row);
