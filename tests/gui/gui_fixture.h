#pragma once
// A chat and console in a known state for every case: a fixed-width font (8 pixels a unit), a
// 600-pixel window, a local match, no script hook, no tab buttons, an empty history, and a fresh
// working folder under the test output folder, left again at the end.
#include <string>
#include <vector>

#include <gtest/gtest.h>

constexpr int STUB_UNIT_WIDTH = 8;
constexpr int STUB_WINDOW_HEIGHT = 600;

float stub_text_width(const char16_t* text);
std::u16string u16(const std::string& ascii);
std::string narrow(const char16_t* text);  // UTF-8

// Lines of a tab, oldest first, as UTF-8.
std::vector<std::string> tab_lines(int tab);
std::vector<std::string> current_lines();

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& text);
bool file_exists_here(const std::string& path);

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string folder;  // the working folder of the case

private:
    std::string previous_folder;
};
