/*
 * Builds the five opening lines from three rows: the company, its main address and the accountant.
 * Each row may be absent, and its fields are then built from empty texts, so the lines are still
 * written. The order of each list is the order of the fields in the file, which EfdRequiredFields
 * relies on when it looks fields up by position.
 */
#include "bookkeeping/EfdOpeningRecords.h"

#include "bookkeeping/EfdFieldFormat.h"
#include "common/FiscalTextRoutines.h"
#include "common/LookupRoutinesPlaces.h"
#include "nfe_text/NfeFieldFormat.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"

#include <optional>

namespace bookkeeping {

namespace {

// The layout version the accounting package reads these records with.
const QString kLayoutVersion = QStringLiteral("016");

// An absent row reads as empty text, so the list keeps its length and the fields after it keep
// their places.
QString openingText(const std::optional<platform::Row>& row, const QString& column)
{
    return row ? row->text(column) : QString();
}

QString cleaned(const std::optional<platform::Row>& row, const QString& column)
{
    return RETIRA_ACENTOS_EFD(openingText(row, column));
}

} // namespace

QStringList efdOpeningLines(platform::Database& db, const EfdPeriod& period)
{
    const std::optional<platform::Row> company
        = db.selectOne(QStringLiteral("SELECT * FROM CON_EMPRESA_ENTIDADE WHERE ID_EMPRESA_EMPRESA = ?"), {period.companyId});
    // The ORDER BY makes the choice repeatable when a company has more than one address marked
    // 'Principal'.
    const std::optional<platform::Row> address = db.selectOne(
        QStringLiteral("SELECT * FROM CON_EMPRESA_ENDERECO WHERE ID_EMPRESA = ? AND TIPO_END = 'Principal' "
                       "ORDER BY ID_ENTIDADE_END"),
        {period.companyId});
    // The table has no company column: its first row is the accountant of every company.
    const std::optional<platform::Row> accountant
        = db.selectOne(QStringLiteral("SELECT * FROM CONTABILISTA ORDER BY ID_CONTABILISTA"));

    // Falls back to 0 when there is no address or its state is null; the address is tested first
    // because the row can only be read when present.
    const qint64 state = address && !address->isNull(QStringLiteral("ID_ESTADO")) ? address->int64(QStringLiteral("ID_ESTADO")) : 0;
    // The name sits at place 4, counted from 0, where EfdRequiredFields checks it; it is cut to
    // 100 characters before the accents are handled. The empty text after the CNPJ holds the place
    // of the CPF, and dropping it would shift the state and all that follows.
    const QStringList opening {kLayoutVersion, QStringLiteral("0"), FORMATA_DATA_EFD(period.start), FORMATA_DATA_EFD(period.end),
        RETIRA_ACENTOS_EFD(nfe_text::firstChars(openingText(company, QStringLiteral("RazaoSocial")), 100)),
        common::normaliseTaxId(openingText(company, QStringLiteral("CNPJ"))), QString(), common::RETORNA_UF_ESTADO(db, state),
        openingText(company, QStringLiteral("IE")), digitsOnly(openingText(address, QStringLiteral("Cod_Cidade"))),
        openingText(company, QStringLiteral("Inscr_Municipal")), openingText(company, QStringLiteral("Inscr_Suframa")), QStringLiteral("A"),
        QStringLiteral("0")};
    // Mixes two rows: trade name, phone, fax and e-mail come from the company, the rest from the
    // address. EfdRequiredFields checks places 0, 2 and 5, the trade name, street and district, so
    // a field inserted before them means changing its table too.
    const QStringList complement {openingText(company, QStringLiteral("Fantasia")), cepField(openingText(address, QStringLiteral("CEP"))),
        cleaned(address, QStringLiteral("Rua")), openingText(address, QStringLiteral("Numero")),
        cleaned(address, QStringLiteral("Complemento")), cleaned(address, QStringLiteral("Bairro")),
        phoneField(openingText(company, QStringLiteral("Telefone"))), phoneField(openingText(company, QStringLiteral("Fax"))),
        openingText(company, QStringLiteral("Email"))};
    // CPF and CNPJ each have their own place and are both written, whichever the row holds. With
    // an empty CONTABILISTA table the 0100 line still comes out with its 13 fields.
    const QStringList accountantFields {openingText(accountant, QStringLiteral("NOME")),
        common::normaliseTaxId(openingText(accountant, QStringLiteral("CPF"))), openingText(accountant, QStringLiteral("CRC")),
        common::normaliseTaxId(openingText(accountant, QStringLiteral("CNPJ"))), cepField(openingText(accountant, QStringLiteral("CEP"))),
        openingText(accountant, QStringLiteral("ENDERECO")), openingText(accountant, QStringLiteral("NUM")),
        openingText(accountant, QStringLiteral("COMPL")), openingText(accountant, QStringLiteral("BAIRRO")),
        phoneField(openingText(accountant, QStringLiteral("FONE"))), phoneField(openingText(accountant, QStringLiteral("FAX"))),
        openingText(accountant, QStringLiteral("EMAIL")), digitsOnly(openingText(accountant, QStringLiteral("COD_MUN")))};

    // The lines go out in ascending order of identifier and carry no line end, which efdRecordLine
    // leaves to the caller.
    return {efdRecordLine(QStringLiteral("0000"), opening), efdRecordLine(QStringLiteral("0001"), {QStringLiteral("0")}),
        efdRecordLine(QStringLiteral("0002"), {QStringLiteral("09")}), efdRecordLine(QStringLiteral("0005"), complement),
        efdRecordLine(QStringLiteral("0100"), accountantFields)};
}

} // namespace bookkeeping
