#pragma once

#include "platform/data/Database.h"

#include <vector>

namespace invoicing {

// The invoices the window steps through: the company's 250 highest numbers in descending
// order (the first is the most recent), or the one invoice opened by its identifier. It
// holds keys and numbers only; the window reads the row it shows by its key. Deleted and
// cancelled invoices are browsed like the others.
class InvoiceBrowseSet {
public:
    static constexpr int kSize = 250;

    struct Entry {
        qint64 id = 0;
        qint64 number = 0; // 0 for an invoice stored without a number
    };

    InvoiceBrowseSet(platform::Database& db, qint64 idEmpresa);

    // ABRE_NOTA: with 0 the company's 250 highest numbers, otherwise the company's invoice
    // with that identifier alone. The position is on the first entry, if any.
    void ABRE_NOTA(qint64 idNotaFiscal);

    [[nodiscard]] bool isEmpty() const { return m_entries.empty(); }
    [[nodiscard]] int size() const { return static_cast<int>(m_entries.size()); }
    [[nodiscard]] const std::vector<Entry>& entries() const { return m_entries; }
    // The invoice at the position; 0 before the first or after the last entry.
    [[nodiscard]] qint64 currentId() const;
    [[nodiscard]] int position() const { return m_position; }

    // Towards higher numbers ("PRÓXIMA"); false, staying on the first entry, at that end.
    [[nodiscard]] bool stepToHigher();
    // Towards lower numbers ("ANTERIOR"); false, staying on the last entry, at that end.
    [[nodiscard]] bool stepToLower();
    // Moves to the invoice with that number (searching from the first); false, on the last
    // entry, when the set does not hold it.
    [[nodiscard]] bool findNumber(qint64 number);
    // Moves to the invoice with that key; false, before the first entry, when the set does
    // not hold it.
    [[nodiscard]] bool findId(qint64 id);

private:
    platform::Database& m_db;
    qint64 m_idEmpresa;
    std::vector<Entry> m_entries;
    int m_position = -1;
};

} // namespace invoicing
