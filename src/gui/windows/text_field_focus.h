#pragma once
// A focus listener for the text fields of the flame windows: while one of them has the keyboard the
// game's key handling leaves the keys to it.
#include <guichan/focuslistener.hpp>

class TextFieldFocus : public gcn::FocusListener {
public:
    void focusGained(const gcn::Event& event) override;
    void focusLost(const gcn::Event& event) override;
};
