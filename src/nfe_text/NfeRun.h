#pragma once

#include "nfe_text/NfeRequiredFields.h"
#include "nfe_text/NfeTxtSettings.h"

#include "platform/data/Query.h"

#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <map>
#include <optional>
#include <stdexcept>

namespace platform {
class Database;
}

namespace nfe_text {

enum class NfeLayout { Current, Previous };

// The run stops with this message (title "Erro."): a party, the items or a required field are
// missing.
class NfeStop : public std::runtime_error {
public:
    explicit NfeStop(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The reference lookups the records translate identifiers through.
enum class NfeLookup {
    StateCode, StateUf, CityName, CountryName, CrtDescription, Ncm, Cest, Cfop, Unit, Origin,
    CstIcms, CstIpi, CstPis, CstCofins, ReliefReason, Celi,
};

// One run of the writer: the rows read before the save dialog, the values that one record
// group hands to a later one, and the lines written so far. The record groups fill it in
// file order; nothing reaches the file until the whole run has succeeded.
class NfeRun {
public:
    NfeRun(platform::Database& db, NfeLayout layout, NfeTxtSettings settings, QTimeZone zone,
        platform::Row invoice, platform::Row emitter, platform::Row emitterAddress);

    platform::Database& db() { return m_db; }
    NfeLayout layout() const { return m_layout; }
    bool isCurrent() const { return m_layout == NfeLayout::Current; }
    const NfeTxtSettings& settings() const { return m_settings; }
    const QTimeZone& zone() const { return m_zone; }
    const platform::Row& invoice() const { return m_invoice; }
    const platform::Row& emitter() const { return m_emitter; }
    const platform::Row& emitterAddress() const { return m_emitterAddress; }
    qint64 invoiceId() const;

    // Appends one record line (every field through fieldText). A required field that cleans to
    // nothing stops the run instead (NfeStop naming the party or item and the field).
    void write(const QString& identifier, const QStringList& fields);
    const QStringList& lines() const { return m_lines; }

    // The code or text of a reference row; identifier 0 and a missing row give the empty
    // text. Each (lookup, identifier) pair is read once per run.
    QString lookup(NfeLookup kind, qint64 id);

    // Values one group hands to a later one.
    QString referenceKey;     // BA02, decided before the record reads
    QString idDest;           // B
    QString finNFe;           // B
    QString indIntermed;      // B (also decides YB)
    QString indIEDest;        // E
    QString emitterStreet;    // C05 street and number, as F compares them
    QString emitterNumber;
    QString recipientName;    // E
    QString recipientEmail;
    QString recipientStreet;  // E05 street and number, as G compares them
    QString recipientNumber;
    qint64 recipientMainAddressId = 0;
    std::optional<platform::Row> recipient;
    // The delivery place of G, when G was written, for Z's text.
    struct Place {
        QString street, number, complement, city, uf;
    };
    std::optional<Place> delivery;

private:
    QString readLookup(NfeLookup kind, qint64 id);

    platform::Database& m_db;
    NfeLayout m_layout;
    NfeTxtSettings m_settings;
    QTimeZone m_zone;
    platform::Row m_invoice;
    platform::Row m_emitter;
    platform::Row m_emitterAddress;
    bool m_consumerInvoice; // model 65, whose customer may go unnamed
    QStringList m_lines;
    NfeItemInView m_item; // the item whose lines are being written
    std::map<std::pair<int, qint64>, QString> m_lookups;
};

} // namespace nfe_text
