#pragma once
// A list box that tells a double click from a single one. It listens to its own actions (a press on a
// row, Enter or Space) and registers itself first, so a window's action handler added later can read
// double_clicked for the same action.
#include <guichan/actionlistener.hpp>
#include <guichan/widgets/listbox.hpp>

inline constexpr int kDoubleClickMs = 400;

class ZKClickListBox : public gcn::ListBox, public gcn::ActionListener {
public:
    ZKClickListBox();
    explicit ZKClickListBox(gcn::ListModel* model);

    void action(const gcn::ActionEvent& event) override;
    // The rule itself, with the clock (milliseconds) and the selected row given.
    void noteAction(int row, int now_ms);

    int last_index = -1;
    int deadline = 0;
    bool double_clicked = false;
};
