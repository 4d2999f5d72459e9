#pragma once
// A list box that draws only its rows: no background, the selected row as a filled bar.
#include <guichan/widgets/listbox.hpp>

class ZKListBox : public gcn::ListBox {
public:
    ZKListBox() = default;
    explicit ZKListBox(gcn::ListModel* model) : gcn::ListBox(model) {}

    void draw(gcn::Graphics* graphics) override;
};

// The rows a list draws: from first up to (not including) end. A list scrolled up inside its scroll
// area has a negative y; the rows above the clip area are skipped and none past the model is asked for.
struct ListRowSpan {
    int first;
    int end;
};
ListRowSpan list_row_span(int list_y, int clip_height, int row_height, int element_count);
