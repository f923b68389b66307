#pragma once

#include "bookkeeping/EfdDirection.h"

#include <QString>
#include <QStringView>

#include <stdexcept>

namespace bookkeeping {

// The run stops with this message (title "Erro."): a field the layout requires is empty as the
// file would carry it. Nothing is written.
class EfdStop : public std::runtime_error {
public:
    explicit EfdStop(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The file's one table of required fields, checked on each record line as it is written (its
// fields then as the file carries them): the company's name, trade name, street and district,
// each participant's name, each item's description, each document's freight (IND_FRT) and each
// document line's description. A stop names the party, document or item and the field
// ("Cliente 34028316000103 sem Razão Social.", "Item i1001 sem Descrição do produto.", "Nota 5678
// sem Frete.", "Nota 1234, item 2 (i1002) sem Descrição do produto."). It remembers
// the number of the last C100, which names the document of the C170 lines that follow.
class EfdRequiredFields {
public:
    explicit EfdRequiredFields(EfdDirection direction) : m_direction(direction) {}

    // Throws EfdStop when the line leaves a field of the table empty.
    void check(QStringView line);
    // Throws EfdStop naming the document line (a C170 as written) and `caption`.
    [[noreturn]] void stopAtDocumentLine(QStringView line, QStringView caption) const;
    // Throws EfdStop naming the document by its number and `caption`.
    [[noreturn]] void stopAtDocument(QStringView number, QStringView caption) const;

private:
    QString ownerText(int owner, QStringView line) const;

    EfdDirection m_direction;
    QString m_document;
};

} // namespace bookkeeping
