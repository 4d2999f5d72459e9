/*
 * Serves list rows by index, with one range test behind getElementAt.
 */
#include "gui/widgets/list_models.h"

const std::string& list_row_or_empty(const std::vector<std::string>& rows, int i)
{
    // Static because the returned reference must outlive the call.
    static const std::string empty;
    if (i < 0 || static_cast<std::size_t>(i) >= rows.size()) return empty;
    return rows[static_cast<std::size_t>(i)];
}

int StringListModel::getNumberOfElements()
{
    return static_cast<int>(rows.size());
}

std::string StringListModel::getElementAt(int i)
{
    return list_row_or_empty(rows, i);
}
