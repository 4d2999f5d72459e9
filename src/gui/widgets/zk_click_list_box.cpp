/*
 * Classifies list actions as single or double by comparing the selected row and the time with the
 * previous action.
 */
#include "gui/widgets/zk_click_list_box.h"

#include "match/world/players.h"

ZKClickListBox::ZKClickListBox()
{
    addActionListener(this);
}

ZKClickListBox::ZKClickListBox(gcn::ListModel* model) : gcn::ListBox(model)
{
    addActionListener(this);
}

void ZKClickListBox::action(const gcn::ActionEvent&)
{
    const ClientState* client = get_client_state();
    noteAction(getSelected(), client != nullptr ? client->frame_tick : 0);
}

void ZKClickListBox::noteAction(int row, int now_ms)
{
    if (row == last_index) {
        if (now_ms < deadline) {
            double_clicked = true;  // the deadline stays: a third action in time is a double click again
            return;
        }
    } else {
        last_index = row;
    }
    // Row 3 at 1000 sets the deadline to 1400; again at 1399 is a double click, at 1400 a new
    // single one.
    deadline = now_ms + kDoubleClickMs;
    double_clicked = false;
}
