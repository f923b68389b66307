#include "invoicing/InvoiceHeaderRecord.h"

#include "invoicing/InvoiceGuard.h"
#include "invoicing/InvoiceNumbering.h"
#include "invoicing/InvoiceTotals.h"

#include "common/NullableValues.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Query.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/data/TypedValue.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace invoicing {

using namespace Qt::StringLiterals;

namespace {

// How a box's text becomes its column.
enum class HeaderKind {
    Text, // as typed; empty is null
    Date, // dd/mm/yyyy; empty is null
    Time, // hh:mm or hh:mm:ss; empty is null
    Whole, // a whole number not below 0; empty is null
    Series, // a whole number; empty is 0
    Weight, // a pt-BR number; empty is null
    Id, // an identifier; 0 or less is 0
    Flag,
};

struct HeaderField {
    const char* column;
    HeaderKind kind;
    QString InvoiceHeader::*text = nullptr;
    qint64 InvoiceHeader::*id = nullptr;
    bool InvoiceHeader::*flag = nullptr;
    // The box's caption, for the message refusing its text.
    const char* label = "";
};

constexpr HeaderField textField(
    const char* column, QString InvoiceHeader::*member, HeaderKind kind = HeaderKind::Text, const char* label = "")
{
    return { column, kind, member, nullptr, nullptr, label };
}

constexpr HeaderField idField(const char* column, qint64 InvoiceHeader::*member)
{
    return { column, HeaderKind::Id, nullptr, member, nullptr, "" };
}

constexpr HeaderField flagField(const char* column, bool InvoiceHeader::*member)
{
    return { column, HeaderKind::Flag, nullptr, nullptr, member, "" };
}

// Columns 11 to 49 in the order the save assigns them; the number (13) is written by the
// numbering on insert.
const HeaderField kFields[] = {
    textField("DATA_SAIDA", &InvoiceHeader::DATA_SAIDA, HeaderKind::Date, "Data Saída"),
    textField("HORA_SAIDA", &InvoiceHeader::HORA_SAIDA, HeaderKind::Time, "Hr. Saída"),
    textField("NUMERO_NFe", &InvoiceHeader::NUMERO_NFe, HeaderKind::Whole, "Nº NF-e"),
    textField("DATA_EMISSAO", &InvoiceHeader::DATA_EMISSAO, HeaderKind::Date, "Data Emissão"),
    textField("HORA_EMISSAO", &InvoiceHeader::HORA_EMISSAO, HeaderKind::Time, "Hr. Emissão"),
    textField("SERIE", &InvoiceHeader::SERIE, HeaderKind::Series, "Série"),
    textField("TIPO_OPERACAO", &InvoiceHeader::TIPO_OPERACAO, HeaderKind::Text, "Tipo Operação"),
    textField("DESTINO_OPERACAO", &InvoiceHeader::DESTINO_OPERACAO, HeaderKind::Text, "Destino"),
    textField("TIPO_EMISSAO", &InvoiceHeader::TIPO_EMISSAO, HeaderKind::Text, "Tipo de Emissão"),
    textField("FINALIDADE_EMISSAO", &InvoiceHeader::FINALIDADE_EMISSAO, HeaderKind::Text, "Finalidade Emissão"),
    textField("CONSUMIDOR_FINAL", &InvoiceHeader::CONSUMIDOR_FINAL, HeaderKind::Text, "Consumidor Final"),
    idField("ID_FORMA_PGTO", &InvoiceHeader::ID_FORMA_PGTO),
    textField("TIPO_PAGAMENTO", &InvoiceHeader::TIPO_PAGAMENTO, HeaderKind::Text, "Tipo Pagamento"),
    idField("ID_ENTIDADE_CLIENTE", &InvoiceHeader::ID_ENTIDADE_CLIENTE),
    idField("ID_ENTIDADE_END", &InvoiceHeader::ID_ENTIDADE_END),
    idField("ID_ENTIDADE_END_RETIRADA", &InvoiceHeader::ID_ENTIDADE_END_RETIRADA),
    idField("ID_ENTIDADE_TRANSP", &InvoiceHeader::ID_ENTIDADE_TRANSP),
    textField("MODALIDADE_FRETE", &InvoiceHeader::MODALIDADE_FRETE, HeaderKind::Text, "Frete por Conta"),
    textField("PLACA_VEICULO", &InvoiceHeader::PLACA_VEICULO, HeaderKind::Text, "Placas Veículo"),
    textField("SIGLA_UF_PLACA", &InvoiceHeader::SIGLA_UF_PLACA, HeaderKind::Text, "UF Placa"),
    textField("RNTC_VEICULO", &InvoiceHeader::RNTC_VEICULO, HeaderKind::Text, "RNTC do Veículo"),
    textField("PESO_BRUTO", &InvoiceHeader::PESO_BRUTO, HeaderKind::Weight, "Peso Bruto"),
    textField("PESO_LIQUIDO", &InvoiceHeader::PESO_LIQUIDO, HeaderKind::Weight, "Peso Liquido"),
    textField("QUANT_VOLUME", &InvoiceHeader::QUANT_VOLUME, HeaderKind::Whole, "Qtde Volume"),
    textField("NUMERACAO_VOLUME", &InvoiceHeader::NUMERACAO_VOLUME, HeaderKind::Text, "Nº Volume"),
    textField("ESPECIE_VOLUME", &InvoiceHeader::ESPECIE_VOLUME, HeaderKind::Text, "Espécie"),
    textField("MARCA_VOLUME", &InvoiceHeader::MARCA_VOLUME, HeaderKind::Text, "Marca"),
    idField("ID_TERMO_FISCAL", &InvoiceHeader::ID_TERMO_FISCAL),
    textField("OBS", &InvoiceHeader::OBS, HeaderKind::Text, "Observações | Informações Complementares"),
    flagField("CANCELADA", &InvoiceHeader::CANCELADA),
    flagField("DEVOLUCAO", &InvoiceHeader::DEVOLUCAO),
    textField("MOTIVO_CANCELAMENTO", &InvoiceHeader::MOTIVO_CANCELAMENTO, HeaderKind::Text, "Motivo do Cancelamento"),
    textField("NATUREZA_OPERACAO", &InvoiceHeader::NATUREZA_OPERACAO, HeaderKind::Text, "Natureza de Operação"),
    textField("BA02_refNFe", &InvoiceHeader::BA02_refNFe, HeaderKind::Text, "Nota Fiscal Referenciada"),
    textField("MEIO_PAGAMENTO", &InvoiceHeader::MEIO_PAGAMENTO, HeaderKind::Text, "Meio de Pagamento"),
    textField("MEIO_PAGAMENTO_DESCRICAO", &InvoiceHeader::MEIO_PAGAMENTO_DESCRICAO, HeaderKind::Text, "Descrição do Meio de Pagamento"),
    idField("ID_MODELO_NFe", &InvoiceHeader::ID_MODELO_NFe),
    idField("ID_ENTIDADE_MARKETPLACE", &InvoiceHeader::ID_ENTIDADE_MARKETPLACE),
};

const QString kNumberColumn = u"NUMERO_NFe"_s;
const QString kReturnedIpiColumn = u"TT_VALOR_IPI_DEVOL"_s;

// The invoice's state, set by the cancellation alone (and DEVOLUCAO by nothing in the
// program): a header save shows them but never writes them. The cancellation's reason is a
// box of the header like any other.
bool isStateColumn(const QString& column)
{
    return column == u"CANCELADA"_s || column == u"DEVOLUCAO"_s;
}

// Columns 7 to 10, fixed for every invoice of model 55, and the IPI given back, always 0: the
// NF-e's total of returned IPI must be the sum of its items' returned IPI, and no item of the
// program carries any, so a total typed in the header would make a file the reader refuses.
const platform::ColumnValues kFixedColumns { { u"MODELO"_s, u"55"_s }, { u"FORMATO_IMPRESSAO"_s, u"1"_s },
    { u"COMPRADOR_PRESENTE"_s, u"1"_s }, { u"PROCESSO_EMISSAO"_s, u"0"_s },
    { kReturnedIpiColumn, QVariant::fromValue(platform::Decimal()) } };

bool isFixedColumn(const QString& column)
{
    return std::any_of(kFixedColumns.begin(), kFixedColumns.end(), [&column](const auto& fixed) { return fixed.first == column; });
}

// The totals the window shows besides the header columns.
const char* const kTotals[] = { "TT_BC_ICMS", "TT_VALOR_ICMS", "TT_BC_ICMS_Deson", "TT_VALOR_ICMS_Deson", "TT_BC_ICMS_ST",
    "TT_VALOR_ICMS_ST", "TT_BC_IPI", "TT_VALOR_IPI", "TT_BC_PIS", "TT_VALOR_PIS", "TT_BC_COFINS", "TT_VALOR_COFINS", "TT_BC_II",
    "TT_VALOR_II", "TT_VALOR_FCP", "TT_VALOR_FCP_ST", "TT_VALOR_FCP_ST_Ret", "TT_VALOR_DESCONTO", "TT_OUTRAS", "TT_VALOR_FRETE",
    "TT_VALOR_SEGURO", "TT_VALOR_TRIB", "TT_VALOR_PRODUTOS", "TT_VALOR_FATURA", "TT_VALOR_NOTA", "TT_VALOR_ICMS_UF_Remet",
    "TT_VALOR_ICMS_UF_Dest", "TT_VALOR_FCP_UF_Dest" };

std::optional<QTime> parseTime(const QString& text)
{
    static const QRegularExpression pattern(u"^(\\d{2}):(\\d{2})(?::(\\d{2}))?$"_s);
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QTime time(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).isEmpty() ? 0 : match.captured(3).toInt());
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

QString timeRefusal(const HeaderField& field)
{
    return u"Digite uma hora do tipo HH:MM ou HH:MM:SS no campo %1."_s.arg(QString::fromUtf8(field.label));
}

// What the shared check of a typed box asks besides its column: whole numbers and weights are
// never negative; the series is 0 when empty. The
// NF-e numbers its invoices from 1 and a typed series runs from 1 to 999.
platform::BoxRule ruleOf(const HeaderField& field)
{
    platform::BoxRule rule;
    if (field.kind == HeaderKind::Whole || field.kind == HeaderKind::Series || field.kind == HeaderKind::Weight)
        rule.sign = platform::BoxRule::Sign::NotNegative;
    rule.emptyIsZero = field.kind == HeaderKind::Series;
    if (field.kind == HeaderKind::Series || QLatin1String(field.column) == kNumberColumn)
        rule.least = platform::Decimal::fromInt(1);
    if (field.kind == HeaderKind::Series)
        rule.most = platform::Decimal::fromInt(999);
    return rule;
}

// What an empty box stores: a null of the column's type, or 0 where the column wants one.
QVariant emptyValue(HeaderKind kind)
{
    switch (kind) {
    case HeaderKind::Series:
        return QVariant(qint64 { 0 });
    case HeaderKind::Date:
        return common::dateOrNull(QDate());
    case HeaderKind::Time:
        return QVariant(QMetaType::fromType<QTime>());
    case HeaderKind::Whole:
        return QVariant(QMetaType::fromType<qint64>());
    case HeaderKind::Text:
        return common::textOrNull(QString());
    default:
        return common::decimalOrNull(std::nullopt);
    }
}

// The column's value from the box's text, each typed box held to its column by the shared
// check; the refusal naming the box when it does not fit.
std::variant<QVariant, QString> columnValueFromBox(platform::TypedBoxes& boxes, const HeaderField& field, const InvoiceHeader& header)
{
    if (field.kind == HeaderKind::Id) {
        const qint64 value = header.*field.id;
        return QVariant(value > 0 ? value : 0);
    }
    if (field.kind == HeaderKind::Flag)
        return QVariant(header.*field.flag);
    const QString& typed = header.*field.text;
    const QString column = QString::fromLatin1(field.column);
    // The state columns are shown, never written by a save.
    if (isStateColumn(column))
        return common::textOrNull(typed);
    if (field.kind == HeaderKind::Time) {
        if (typed.trimmed().isEmpty())
            return emptyValue(field.kind);
        if (const auto time = parseTime(typed))
            return QVariant(*time);
        return timeRefusal(field);
    }
    // An empty series is one not chosen yet (a model without one gives it): 0, never refused.
    if (field.kind == HeaderKind::Series && typed.trimmed().isEmpty())
        return emptyValue(field.kind);
    const platform::TypedValue checked = boxes.check(column, QString::fromUtf8(field.label), typed, ruleOf(field));
    if (!checked.ok())
        return checked.refusal;
    if (checked.isNull())
        return emptyValue(field.kind);
    return checked.value;
}

QString shownText(const platform::RowReader& row, const HeaderField& field)
{
    const QString column = QString::fromLatin1(field.column);
    if (row.isNull(column))
        return {};
    switch (field.kind) {
    case HeaderKind::Date:
        return platform::formatDate(row.date(column));
    case HeaderKind::Time:
        return platform::formatTime(row.time(column));
    case HeaderKind::Whole:
    case HeaderKind::Series:
        return QString::number(row.int64(column));
    case HeaderKind::Weight:
        return platform::formatPlainNumber(row.decimal(column));
    default:
        return row.text(column);
    }
}

// Whether the save changes a header column the invoice's totals are worked out from (what the
// invoice bills), against the locked row.
bool movesTotals(const platform::Row& stored, const platform::ColumnValues& values)
{
    return std::any_of(values.begin(), values.end(), [&stored](const auto& value) {
        const auto& [column, written] = value;
        return InvoiceTotals::headerColumns().contains(column)
            && written.toString() != (stored.isNull(column) ? QString() : stored.text(column));
    });
}

QString shownColumns()
{
    QStringList columns { u"ID_NOTA_FISCAL_SAIDA"_s, u"ID_EMPRESA"_s, u"DATA_CADASTRO"_s, u"USUARIO_CADASTRO"_s, u"DATA_ULT_ALT"_s,
        u"HORA_ULT_ALT"_s, u"USUARIO_ULT_ALT"_s, u"MODELO"_s, u"FORMATO_IMPRESSAO"_s, u"COMPRADOR_PRESENTE"_s, u"PROCESSO_EMISSAO"_s,
        u"ChaveXML"_s, u"TT_VALOR_IPI_DEVOL"_s };
    for (const HeaderField& field : kFields)
        columns << QString::fromLatin1(field.column);
    for (const char* total : kTotals)
        columns << QString::fromLatin1(total);
    return columns.join(u", "_s);
}

} // namespace

InvoiceHeaderRecord::InvoiceHeaderRecord(platform::Database& db, qint64 idEmpresa)
    : m_db(db)
    , m_idEmpresa(idEmpresa)
{
}

bool InvoiceHeaderRecord::requiredFieldsBlank(const InvoiceHeader& header)
{
    return !blankRequiredFields(header).isEmpty();
}

QStringList InvoiceHeaderRecord::blankRequiredFields(const InvoiceHeader& header)
{
    const std::pair<const QString*, const char*> texts[] = { { &header.SERIE, "Série" }, { &header.TIPO_OPERACAO, "Tipo Operação" },
        { &header.DESTINO_OPERACAO, "Destino" }, { &header.TIPO_EMISSAO, "Tipo de Emissão" },
        { &header.FINALIDADE_EMISSAO, "Finalidade Emissão" }, { nullptr, "Cliente" }, { &header.CONSUMIDOR_FINAL, "Consumidor Final" },
        { &header.TIPO_PAGAMENTO, "Tipo Pagamento" }, { &header.MEIO_PAGAMENTO_DESCRICAO, "Descrição do Meio de Pagamento" },
        { &header.MODALIDADE_FRETE, "Frete por Conta" } };
    QStringList blank;
    for (const auto& [text, caption] : texts) {
        if (text ? text->isEmpty() : header.ID_ENTIDADE_CLIENTE <= 0)
            blank << QString::fromUtf8(caption);
    }
    return blank;
}

QString InvoiceHeaderRecord::requiredFieldsMessage(const InvoiceHeader& header)
{
    const QStringList blank = blankRequiredFields(header);
    QString message = blank.size() == 1 ? u"Verifique o campo:"_s : u"Verifique os campos:"_s;
    for (const QString& caption : blank)
        message += u"\r\n- "_s + caption;
    return message;
}

bool InvoiceHeaderRecord::plateWithoutState(const InvoiceHeader& header)
{
    return !header.PLACA_VEICULO.isEmpty() && header.SIGLA_UF_PLACA.isEmpty();
}

std::variant<platform::ColumnValues, QString> InvoiceHeaderRecord::columns(platform::Database& db, const InvoiceHeader& header)
{
    platform::ColumnValues values = kFixedColumns;
    platform::TypedBoxes boxes(db, u"NOTA_FISCAL_SAIDA"_s);
    for (const HeaderField& field : kFields) {
        auto value = columnValueFromBox(boxes, field, header);
        if (auto* refused = std::get_if<QString>(&value))
            return *refused;
        values.emplace_back(QString::fromLatin1(field.column), std::get<QVariant>(std::move(value)));
    }
    return values;
}

InvoiceHeader InvoiceHeaderRecord::fromRow(const platform::RowReader& row)
{
    InvoiceHeader header;
    for (const HeaderField& field : kFields) {
        const QString column = QString::fromLatin1(field.column);
        if (field.kind == HeaderKind::Id)
            header.*field.id = row.isNull(column) ? 0 : row.int64(column);
        else if (field.kind == HeaderKind::Flag)
            header.*field.flag = row.flag(column);
        else
            header.*field.text = shownText(row, field);
    }
    return header;
}

common::LoadedRecord InvoiceHeaderRecord::loadedOf(const platform::RowReader& row)
{
    QStringList saved;
    for (const HeaderField& field : kFields)
        if (const QString column = QString::fromLatin1(field.column); !isStateColumn(column))
            saved << column;
    return common::LoadedRecord::of(row, saved);
}

InvoiceSaveOutcome InvoiceHeaderRecord::SALVAR_NF(qint64 id, const InvoiceHeader& header, const common::AuditStamp& stamp,
                                                  const common::LoadedRecord& loaded)
{
    auto parsed = columns(m_db, header);
    if (auto* message = std::get_if<QString>(&parsed))
        return { 0, std::nullopt, *message };
    auto& values = std::get<platform::ColumnValues>(parsed);
    return id > 0 ? update(id, std::move(values), loaded, stamp) : insert(std::move(values), header, stamp);
}

InvoiceSaveOutcome InvoiceHeaderRecord::insert(platform::ColumnValues values, const InvoiceHeader& header, const common::AuditStamp& stamp)
{
    const auto numberAt = std::find_if(values.begin(), values.end(), [](const auto& value) { return value.first == kNumberColumn; });
    const QVariant typed = numberAt->second;
    values.erase(numberAt);
    // A new invoice is neither cancelled nor returned, whatever the window held.
    std::erase_if(values, [](const auto& value) { return isStateColumn(value.first); });
    platform::ColumnValues row { { u"ID_EMPRESA"_s, m_idEmpresa }, { u"CANCELADA"_s, false }, { u"DEVOLUCAO"_s, false } };
    stamp.addTo(row, common::AuditWrite::Insert);
    row.insert(row.end(), values.begin(), values.end());

    InvoiceNumbering numbering(m_db, m_idEmpresa);
    return platform::TransactionRetry::run(m_db, [&]() -> InvoiceSaveOutcome {
        platform::Transaction transaction(m_db);
        InvoiceSaveOutcome outcome;
        if (header.proposedNumber > 0 && !typed.isNull() && typed.toLongLong() == header.proposedNumber) {
            qint64 number = 0;
            outcome.id = numbering.insertWithNextNumber(row, number);
            outcome.number = number;
        } else {
            const std::optional<qint64> number = typed.isNull() ? std::nullopt : std::optional<qint64>(typed.toLongLong());
            const std::optional<qint64> key = numbering.insertWithNumber(row, number);
            if (!key)
                return { 0, std::nullopt, numberTakenMessage(*number) };
            outcome.id = *key;
            outcome.number = number;
        }
        transaction.commit();
        return outcome;
    });
}

InvoiceSaveOutcome InvoiceHeaderRecord::update(qint64 id, platform::ColumnValues values, const common::LoadedRecord& loaded,
                                               const common::AuditStamp& stamp)
{
    std::erase_if(values, [](const auto& value) { return isStateColumn(value.first); });
    stamp.addTo(values, common::AuditWrite::Change);
    const auto numberAt = std::find_if(values.begin(), values.end(), [](const auto& value) { return value.first == kNumberColumn; });
    const std::optional<qint64> number = numberAt->second.isNull() ? std::nullopt : std::optional<qint64>(numberAt->second.toLongLong());

    return platform::TransactionRetry::run(m_db, [&, values]() mutable -> InvoiceSaveOutcome {
        platform::Transaction transaction(m_db);
        // A window opened before another workstation cancelled, deleted or saved the invoice writes nothing.
        const common::LockedRecord invoice = lockLoadedInvoice(m_db, m_idEmpresa, id, loaded, { kReturnedIpiColumn });
        if (!invoice)
            return { 0, std::nullopt, invoice.refusal, true };
        InvoiceNumbering numbering(m_db, m_idEmpresa);
        numbering.lockCompanyNumbers();
        if (number && numbering.numberTaken(*number, id))
            return { 0, std::nullopt, numberTakenMessage(*number) };
        // The columns fixed for every invoice of model 55 are the save's own, not the window's.
        platform::ColumnValues fixed;
        std::erase_if(values, [&fixed](const auto& value) {
            const bool isFixed = isFixedColumn(value.first);
            if (isFixed)
                fixed.push_back(value);
            return isFixed;
        });
        if (invoice.write(values, fixed) == 0)
            return { 0, std::nullopt, invoiceDocument(m_idEmpresa, id).deletedElsewhere(), true };
        // The totals follow the header in the same unit, as they follow an item's save.
        // The returned IPI a row stored before the program gave it up goes with the total that held it.
        const bool heldReturnedIpi
            = !invoice.locked().isNull(kReturnedIpiColumn) && !invoice.locked().decimal(kReturnedIpiColumn).isZero();
        if ((movesTotals(invoice.locked(), values) || heldReturnedIpi)
            && !InvoiceTotals::CALCULA_VALOR_TOTAL_NOTA_FISCAL(m_db, m_idEmpresa, id))
            return { 0, std::nullopt, invoiceDocument(m_idEmpresa, id).deletedElsewhere(), true };
        transaction.commit();
        return { id, number, {} };
    });
}

std::optional<platform::Row> InvoiceHeaderRecord::load(qint64 id)
{
    static const QString sql
        = u"SELECT "_s + shownColumns() + u" FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ? AND ID_EMPRESA = ?"_s;
    return m_db.selectOne(sql, { id, m_idEmpresa });
}

QString InvoiceHeaderRecord::totalColumn(int element)
{
    constexpr int kReturnedIpi = 17;
    if (element == kReturnedIpi)
        return u"TT_VALOR_IPI_DEVOL"_s;
    const int at = element < kReturnedIpi ? element : element - 1;
    return at >= 0 && at < int(std::size(kTotals)) ? QString::fromLatin1(kTotals[at]) : QString();
}

QString InvoiceHeaderRecord::lastChangeText(const platform::RowReader& row)
{
    return row.text(u"USUARIO_ULT_ALT"_s) + u" No dia : "_s + platform::formatDate(row.date(u"DATA_ULT_ALT"_s)) + u" as "_s
        + platform::formatTime(row.time(u"HORA_ULT_ALT"_s));
}

QString numberTakenMessage(qint64 number)
{
    return u"A Nota Fiscal Nº %1 já existe nesta Empresa. Nada foi salvo."_s.arg(number);
}

} // namespace invoicing
