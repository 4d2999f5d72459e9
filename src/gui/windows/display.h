#pragma once
// What every window of the interface offers the GUI manager: it is shown by adding its frame to the
// top container and hidden by removing it again; showing a shown window and hiding a hidden one do
// nothing.
class Display {
public:
    virtual ~Display() = default;
    virtual bool isShown() const = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
};

// The chat input's bar: toggling it while it is shown brings its text field back.
class ChatBar : public Display {
public:
    virtual void showField() = 0;
};
