/*
 * Builds the kept row by moving the given one in.
 */
#include "nfe_text/NfeIndexedRow.h"

#include <utility>

namespace nfe_text {

NfeIndexedRow::NfeIndexedRow(platform::Row row)
    : m_row(std::move(row))
{
}

} // namespace nfe_text
