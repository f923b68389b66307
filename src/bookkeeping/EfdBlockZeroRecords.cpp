/*
 * Builds the block 0 records for whatever the period's documents refer to: one 0150 per
 * participant, one 0190 per unit and one 0200 per item. Each set starts from a distinct query over
 * the documents or their lines, so registered partners and items that the period does not use are
 * left out. Codes come from shared helpers, which lets the document records name a participant the
 * same way. Units are collected from both the document lines and the items, so the item records
 * are built before the unit records although they follow them in the result. Group names are
 * remembered in the object between lookups.
 */
#include "bookkeeping/EfdBlockZeroRecords.h"

#include "common/DocumentChecks.h"

#include "bookkeeping/EfdFieldFormat.h"
#include "common/FiscalTextRoutines.h"
#include "common/LookupRoutinesItems.h"
#include "nfe_text/NfeFieldFormat.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/text/ControlCharacters.h"

#include <QSet>

#include <algorithm>
#include <limits>

#include <map>
#include <utility>

namespace bookkeeping {

namespace {

const QString kNoUnit = QStringLiteral("SEM UNID");
const QString kNoNcm = QStringLiteral("SEM NCM");

} // namespace

EfdBlockZeroRecords::EfdBlockZeroRecords(platform::Database& db, EfdSources sources, EfdPeriod period)
    : m_db(db)
    , m_sources(std::move(sources))
    , m_period(period)
{
}

// Normalises the stored text, then applies the check that fits its kind, CNPJ or CPF. Anything
// that fails, or is of neither kind, gives an empty string, which callers treat as having no tax
// id.
QString EfdBlockZeroRecords::validTaxId(const QString& storedTaxId)
{
    const QString normalised = common::normaliseTaxId(storedTaxId);
    switch (common::taxIdKind(normalised)) {
    case common::TaxIdKind::Cnpj:
        return common::VALIDA_CNPJ(normalised) ? normalised : QString();
    case common::TaxIdKind::Cpf:
        return common::VALIDA_CPF(normalised) ? normalised : QString();
    default:
        return {};
    }
}

// A valid tax id is the code itself; otherwise the partner's key is used, so partner 42 with an
// empty tax id becomes "p42".
QString EfdBlockZeroRecords::participantCode(const QString& storedTaxId, qint64 idEntidade)
{
    // Only a valid document is shared: the foreign recipient's "00000000000000" or an empty
    // one would merge partners that have nothing in common.
    const QString taxId = validTaxId(storedTaxId);
    return taxId.isEmpty() ? QStringLiteral("p%1").arg(idEntidade) : taxId;
}

QString EfdBlockZeroRecords::unitCode(const QString& stored)
{
    // As the line will carry it, so two spellings the file writes alike are one unit.
    return platform::fileFieldText(RETIRA_ACENTOS_EFD(stored));
}

// The type is the first two characters of the group's name, accepted only from the fixed list. A
// name starting with "04" gives "04"; one starting with "11", or an empty name, gives an empty
// type.
QString EfdBlockZeroRecords::itemType(const QString& groupName)
{
    const QString code = groupName.left(2);
    static const QSet<QString> codes {QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
        QStringLiteral("04"), QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("08"),
        QStringLiteral("09"), QStringLiteral("10"), QStringLiteral("99")};
    return codes.contains(code) ? code : QString();
}

// The shared tail of the line queries, from FROM to the period condition. Callers put their SELECT
// before it, may add further conditions starting with AND, and must bind efdPeriodValues. The
// aliases l and d are part of what they rely on.
QString EfdBlockZeroRecords::lineFilter() const
{
    return QStringLiteral(" FROM %1 l JOIN %2 d ON d.%3 = l.%3 WHERE %4")
        .arg(m_sources.lines, m_sources.documents, m_sources.documentKey, efdPeriodFilter(m_sources));
}

// Looks a group up once per object and then answers from m_groups. An empty name is remembered
// too, so it is not looked up again.
QString EfdBlockZeroRecords::groupName(qint64 idGrupo)
{
    if (const auto found = m_groups.constFind(idGrupo); found != m_groups.cend())
        return *found;
    const QString name = common::RETORNA_GRUPO_COMPRAS(m_db, idGrupo);
    m_groups.insert(idGrupo, name);
    return name;
}

QStringList EfdBlockZeroRecords::participantLines()
{
    // The left join keeps a participant whose ENTIDADE row is absent, with its other fields null.
    // The order by key decides which of two partners sharing a code is written: with keys 7 and 12
    // on one valid CNPJ, only 7 gets a record.
    const QString sql = QStringLiteral(
        "SELECT p.ID_PARTICIPANTE, e.CNPJ, e.RazaoSocial, e.IE, e.Inscr_Suframa FROM "
        "(SELECT DISTINCT d.%1 AS ID_PARTICIPANTE FROM %2 d WHERE %3 AND d.%1 IS NOT NULL) p "
        "LEFT JOIN ENTIDADE e ON e.ID_ENTIDADE = p.ID_PARTICIPANTE ORDER BY p.ID_PARTICIPANTE")
                            .arg(m_sources.partner, m_sources.documents, efdPeriodFilter(m_sources));
    // Sorting by EXCLUIDO first prefers a main address not marked as excluded; an excluded one
    // serves only when there is no other. The lowest key settles ties.
    const QString addressSql = QStringLiteral("SELECT * FROM ENTIDADE_ENDERECO WHERE ID_ENTIDADE = ? "
                                              "AND UPPER(TIPO_END) = 'PRINCIPAL' ORDER BY EXCLUIDO, ID_ENTIDADE_END");
    QStringList lines;
    QSet<QString> written;
    platform::Query partners = m_db.select(sql, efdPeriodValues(m_period));
    std::vector<platform::Row> rows;
    while (partners.next())
        rows.push_back(partners.row());
    for (const platform::Row& partner : rows) {
        const qint64 id = partner.int64(QStringLiteral("ID_PARTICIPANTE"));
        const QString code = participantCode(partner.text(QStringLiteral("CNPJ")), id);
        if (written.contains(code))
            continue; // the same partner registered twice: the lower key speaks for both
        written.insert(code);
        const std::optional<platform::Row> address = m_db.selectOne(addressSql, {id});
        // Without a main address every address field is left empty, and the participant is still
        // written.
        const auto at = [&](const char* column) { return address ? address->text(column) : QString(); };
        // Validated again here because the code may be a "p" key. At most one of the two tax id
        // fields is filled, and neither when the stored number is invalid.
        const QString taxId = validTaxId(partner.text(QStringLiteral("CNPJ")));
        const common::TaxIdKind kind = common::taxIdKind(taxId);
        lines.append(efdRecordLine(QStringLiteral("0150"),
            {code, RETIRA_ACENTOS_EFD(nfe_text::firstChars(partner.text(QStringLiteral("RazaoSocial")), 100)), at("Cod_Pais"),
                kind == common::TaxIdKind::Cnpj ? taxId : QString(), kind == common::TaxIdKind::Cpf ? taxId : QString(),
                partner.text(QStringLiteral("IE")), digitsOnly(at("Cod_Cidade")), partner.text(QStringLiteral("Inscr_Suframa")),
                RETIRA_ACENTOS_EFD(at("Rua")), at("Numero"), RETIRA_ACENTOS_EFD(at("Complemento")),
                RETIRA_ACENTOS_EFD(at("Bairro"))}));
    }
    return lines;
}

QStringList EfdBlockZeroRecords::unitAndItemLines()
{
    // Every unit of the register once, the lowest key first, by the form the file writes.
    struct Unit {
        qint64 id;
        QString description;
    };
    // Keyed by the code as the file writes it. try_emplace keeps the first entry, and rows arrive
    // by ascending key, so when two units come out with the same code the lower key supplies the
    // description.
    std::map<QString, Unit> register_;
    {
        platform::Query units = m_db.select(QStringLiteral("SELECT ID_Unidade, Unidade, Descricao FROM UNIDADES ORDER BY ID_Unidade"));
        while (units.next())
            register_.try_emplace(unitCode(units.text(QStringLiteral("Unidade"))),
                Unit {units.int64(QStringLiteral("ID_Unidade")), RETIRA_ACENTOS_EFD(units.text(QStringLiteral("Descricao")))});
    }
    // Gathers unit codes from the document lines here and from the items further down. The 0190
    // records must wait until both have been added, or an item could name a unit that has none.
    QSet<QString> used;
    {
        platform::Query units = m_db.select(
            QStringLiteral("SELECT DISTINCT l.UNIDADE") + lineFilter() + QStringLiteral(" AND l.UNIDADE IS NOT NULL"),
            efdPeriodValues(m_period));
        while (units.next())
            used.insert(unitCode(units.text(QStringLiteral("UNIDADE"))));
    }

    QStringList items;
    // One row per distinct item in the period's lines. The left join keeps an item that
    // CON_EFD_0200 does not return; its columns are then null and take the fallbacks below.
    platform::Query rows = m_db.select(
        QStringLiteral("SELECT g.ID_GRUPO_ITEM, i.DESCRI_EXT_ITEM, i.Unidade, i.ID_GRUPO_COMPRAS, i.NCM FROM "
                       "(SELECT DISTINCT l.ID_ITEM AS ID_GRUPO_ITEM")
            + lineFilter()
            + QStringLiteral(" AND l.ID_ITEM IS NOT NULL) g LEFT JOIN CON_EFD_0200 i ON i.ID_ITEM = g.ID_GRUPO_ITEM "
                             "ORDER BY g.ID_GRUPO_ITEM"),
        efdPeriodValues(m_period));
    // Rows are copied out first, since building a record may run another query for the group name.
    std::vector<platform::Row> found;
    while (rows.next())
        found.push_back(rows.row());
    for (const platform::Row& item : found) {
        QString unit = kNoUnit;
        if (!item.isNull(QStringLiteral("Unidade"))) {
            unit = unitCode(item.text(QStringLiteral("Unidade")));
            used.insert(unit);
        }
        // Only a null takes the fallback text; an NCM stored as empty text stays empty.
        const QString ncm = item.isNull(QStringLiteral("NCM")) ? kNoNcm : item.text(QStringLiteral("NCM"));
        const qint64 group = item.int64(QStringLiteral("ID_GRUPO_COMPRAS"));
        items.append(efdRecordLine(QStringLiteral("0200"),
            {QStringLiteral("i%1").arg(item.int64(QStringLiteral("ID_GRUPO_ITEM"))), item.text(QStringLiteral("DESCRI_EXT_ITEM")),
                QString(), QString(), unit, itemType(group == 0 ? QString() : groupName(group)), ncm, QString(), QString(),
                QString(), QString(), QString()}));
    }

    // Pairs sort by key, then by code. Units not in the register get the largest key and so come
    // last, in code order: registered keys 3 and 8 first, then the unknown ones.
    std::vector<std::pair<qint64, QString>> order;
    for (const QString& unit : used) {
        // A unit whose code comes out empty gets no 0190 record.
        if (unit.isEmpty())
            continue;
        const auto known = register_.find(unit);
        order.emplace_back(known == register_.end() ? std::numeric_limits<qint64>::max() : known->second.id, unit);
    }
    std::sort(order.begin(), order.end());
    QStringList lines;
    for (const auto& [id, unit] : order) {
        const auto known = register_.find(unit);
        lines.append(efdRecordLine(QStringLiteral("0190"), {unit, known == register_.end() ? QString() : known->second.description}));
    }
    // Units go ahead of items, the reverse of the order in which they were built.
    return lines + items;
}

} // namespace bookkeeping
