#include "gui/text/text_input_buffer.h"

#include <algorithm>

TextInputBuffer::TextInputBuffer(int line_count)
    : lines(new char16_t[std::max(1, line_count)][TEXT_INPUT_UNITS]()),
      count(std::max(1, line_count)),
      current(0),
      active(0),
      width(80)
{
}

TextInputBuffer::~TextInputBuffer()
{
    delete[] lines;
}

void TextInputBuffer::activate()
{
    active = 1;
    current = 0;
    // Only the first unit is reset, which ends the string; the older units behind it stay until
    // clear.
    lines[0][0] = 0;
}

void TextInputBuffer::deactivate()
{
    active = 0;
}

void TextInputBuffer::clear()
{
    active = 0;
    for (int i = 0; i < count; ++i) std::fill(lines[i], lines[i] + TEXT_INPUT_UNITS, u'\0');
}

TextInputBuffer* get_text_input()
{
    static TextInputBuffer input(32);
    return &input;
}
