#pragma once

#include <QHash>
#include <QStringList>

#include <unordered_map>
#include <vector>

namespace platform {

// The columns of a result: their names and, where the engine tells it, the declared scale of
// a decimal column (-1 when unknown), shared by every row read from the result.
//
// Names are matched without regard to case once, when a reader first asks for one; the
// answer is kept against the caller's own text (the literal in the code), so reading the
// next row's value by the same name compares one pointer instead of folding text.
struct ResultColumns {
    QStringList names;
    std::vector<int> decimalScales;

    // Takes the names once the engine knows them, folding them for the lookups by name.
    void setNames(QStringList columnNames);
    int scaleAt(int index) const { return index >= 0 && size_t(index) < decimalScales.size() ? decimalScales[size_t(index)] : -1; }
    // The column's position; throws DatabaseError naming an unknown column.
    int indexOf(const QString& column) const
    {
        // A literal's text never moves and never changes: its address names the column.
        if (!column.data_ptr().isMutable()) {
            if (const int index = known(column.constData(), column.size()); index >= 0)
                return index;
        }
        return resolve(column, column.data_ptr().isMutable() ? nullptr : column.constData());
    }
    // The same for a name written in the code as a character literal, the only kind of
    // character text a reader may give here (its address is kept as the name).
    int indexOf(const char* column) const
    {
        if (const int index = known(column, -1); index >= 0)
            return index;
        return resolve(QString::fromUtf8(column), column);
    }

private:
    struct Resolved {
        const void* text;
        qsizetype size; // -1 for a character literal
        int index;
    };
    int known(const void* text, qsizetype size) const
    {
        const size_t count = m_resolved.size();
        if (count == 0)
            return -1;
        // Readers ask for the columns in the same order row after row: the next one asked is
        // mostly the one after the last.
        if (const Resolved& next = m_resolved[m_nextProbe]; next.text == text && next.size == size)
            return answer(m_nextProbe);
        // Else by its address (a wide row read in another order, a name asked twice).
        if (const auto found = m_byText.find(text); found != m_byText.end() && m_resolved[found->second].size == size)
            return answer(found->second);
        for (size_t at = 0; at < count; ++at) {
            if (m_resolved[at].text == text && m_resolved[at].size == size)
                return answer(at);
        }
        return -1;
    }
    int answer(size_t at) const
    {
        m_nextProbe = at + 1 == m_resolved.size() ? 0 : at + 1;
        return m_resolved[at].index;
    }
    // Finds the name without regard to case; keeps the answer against `literal` when given.
    int resolve(const QString& column, const void* literal) const;

    QHash<QString, int> m_exact;  // as the engine spells the names; the first of equal names wins
    QHash<QString, int> m_folded; // the same, lower-cased
    mutable std::vector<Resolved> m_resolved;
    mutable std::unordered_map<const void*, size_t> m_byText; // the first entry of each address
    mutable size_t m_nextProbe = 0;
};

} // namespace platform
