#pragma once
// A display switch that records what the actions ask of it, with a chosen set of windows and the
// shown state a real manager would keep.
#include <set>
#include <string>
#include <vector>

#include "gui/actions/display_switch.h"

struct FakeDisplays : DisplaySwitch {
    FakeDisplays()
    {
        for (int id : {2, 3, 4, 6, 7, 11, 13, 15, 16, 19, 20, 21, 27, 32}) windows.insert(id);
    }
    void toggleDisplay(int display) override
    {
        calls.push_back("toggle " + std::to_string(display));
        if (display == 27 || display == 32) {
            shown.insert(display);
        } else if (shown.count(display) != 0) {
            shown.erase(display);
        } else if (windows.count(display) != 0) {
            shown.insert(display);
        }
    }
    void hideDisplay(int display) override
    {
        calls.push_back("hide " + std::to_string(display));
        shown.erase(display);
    }
    void confirm(int display) override { calls.push_back("confirm " + std::to_string(display)); }
    bool isShown(int display) const override { return shown.count(display) != 0; }
    bool hasWindow(int display) const override { return windows.count(display) != 0; }

    std::set<int> windows;
    std::set<int> shown;
    std::vector<std::string> calls;
};
