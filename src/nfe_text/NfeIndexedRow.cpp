#include "nfe_text/NfeIndexedRow.h"

#include <utility>

namespace nfe_text {

NfeIndexedRow::NfeIndexedRow(platform::Row row, std::shared_ptr<Positions> positions)
    : m_row(std::move(row))
    , m_positions(std::move(positions))
{
}

int NfeIndexedRow::indexOf(const QString& column) const
{
    if (const auto found = m_positions->constFind(column); found != m_positions->cend())
        return *found;
    const int index = m_row.indexOf(column);
    m_positions->insert(column, index);
    return index;
}

} // namespace nfe_text
