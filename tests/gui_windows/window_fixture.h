#pragma once
// What every case of the interface's screens starts from: an empty chat that measures 8 pixels a
// unit, no screen open, the game view with the keyboard, no video request, and the fake displays as
// the actions' switch; the chat's lines as UTF-8 for the checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_displays.h"

std::vector<std::string> chat_lines();
bool chat_has(const std::string& line);

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    FakeDisplays displays;
};
