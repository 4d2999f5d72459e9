#pragma once
// The rule every list model of the windows keeps: guichan's list drawing asks for rows past the end
// (first visible row + rows that fit), so an index outside the rows is answered with "".
#include <guichan/listmodel.hpp>

#include <string>
#include <vector>

// rows[i], or "" for any index outside them.
const std::string& list_row_or_empty(const std::vector<std::string>& rows, int i);

// A list model over a plain vector of texts.
class StringListModel : public gcn::ListModel {
public:
    StringListModel() = default;
    explicit StringListModel(std::vector<std::string> rows) : rows(std::move(rows)) {}

    int getNumberOfElements() override;
    std::string getElementAt(int i) override;

    std::vector<std::string> rows;
};
