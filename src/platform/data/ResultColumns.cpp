#include "platform/data/ResultColumns.h"

#include "platform/data/DatabaseError.h"

namespace platform {

void ResultColumns::setNames(QStringList columnNames)
{
    names = std::move(columnNames);
    m_exact.clear();
    m_folded.clear();
    m_resolved.clear();
    m_byText.clear();
    m_nextProbe = 0;
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        m_exact.insert(names.at(i), int(i));
        m_folded.insert(names.at(i).toLower(), int(i));
    }
}

int ResultColumns::resolve(const QString& column, const void* literal) const
{
    int index = -1;
    if (const auto found = m_exact.constFind(column); found != m_exact.cend())
        index = *found;
    else if (const auto folded = m_folded.constFind(column.toLower()); folded != m_folded.cend())
        index = *folded;
    if (index < 0)
        throw DatabaseError::usage(QStringLiteral("Coluna inexistente no resultado: %1").arg(column));
    // Only text that never moves is kept: a built name's buffer may later hold another name.
    if (literal && !column.isEmpty()) {
        m_byText.emplace(literal, m_resolved.size());
        m_resolved.push_back({literal, column.data_ptr().isMutable() ? -1 : column.size(), index});
    }
    return index;
}

} // namespace platform
