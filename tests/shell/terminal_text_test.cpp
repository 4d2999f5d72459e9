// Messages carry text from outside to the terminal: no control character of it gets there.
#include <gtest/gtest.h>

#include <string>

#include "shell/base/terminal_text.h"

namespace {

struct TextCase {
    const char* name;
    std::string in, out;
};

class TerminalText : public testing::TestWithParam<TextCase> {};

TEST_P(TerminalText, ControlCharactersBecomeQuestionMarks)
{
    const TextCase& c = GetParam();
    EXPECT_EQ(terminal_safe(c.in), c.out);
    // Written a byte at a time, as an unbuffered stream may hand it on, the result is the same.
    TerminalFilter filter;
    std::string piecewise;
    for (char byte : c.in) terminal_filter_bytes(filter, &byte, 1, piecewise);
    if (filter.held != 0) piecewise.push_back(static_cast<char>(filter.held));
    EXPECT_EQ(piecewise, c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TerminalText,
    testing::Values(TextCase{"plain", "parse_mod_cmd no op found x\n", "parse_mod_cmd no op found x\n"},
                    TextCase{"window_title", "\x1b]0;owned\x07name\n", "?]0;owned?name\n"},
                    TextCase{"colour", "\x1b[31mred\x1b[0m\ttab", "?[31mred?[0m\ttab"},
                    TextCase{"carriage_return", "fake\rline", "fake?line"},
                    TextCase{"delete", std::string("a\x7f" "b"), "a?b"},
                    TextCase{"utf8_c1", "x\xc2\x9b" "31m", "x?31m"},
                    TextCase{"raw_c1", "x\x9b" "31m", "x?31m"},
                    TextCase{"utf8_text", "caf\xc3\xa9 \xc2\xa0\xe2\x82\xac", "caf\xc3\xa9 \xc2\xa0\xe2\x82\xac"},
                    TextCase{"four_bytes", "\xf0\x9f\x98\x80!", "\xf0\x9f\x98\x80!"},
                    TextCase{"broken_lead", "\xc2" "a\xc3", "\xc2" "a\xc3"},
                    TextCase{"zero", std::string("a\0b", 3), "a?b"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

}  // namespace
