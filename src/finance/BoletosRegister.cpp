#include "finance/BoletosRegister.h"

#include "common/DocumentGuard.h"
#include "finance/NossoNumero.h"

#include "common/LiveRows.h"
#include "common/DocumentNumbers.h"
#include "common/NullableValues.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/data/TypedValue.h"

#include <QHash>

namespace finance {

using namespace Qt::StringLiterals;

namespace {

const QString kUsedNumber = u"Nosso Número já utilizado para essa empresa."_s;

// Two workstations proposing at once each move on past the other's number; a few rounds
// settle any race the company lock leaves open.
constexpr int kNumberAttempts = 5;

} // namespace

const QStringList& BoletosRegister::textColumns()
{
    static const QStringList columns{u"NOSSO_NUMERO"_s, u"NUMERO_DOCUMENTO"_s, u"DOC_ESPECIE"_s, u"LOCAL_PAGAMENTO"_s,
                                     u"COD_DESCONTO"_s, u"COD_DESCONTO2"_s, u"CODIGO_JUROS"_s, u"CODIGO_MULTA"_s};
    return columns;
}

const QStringList& BoletosRegister::amountColumns()
{
    static const QStringList columns{u"VALOR"_s, u"OUTROS_ACRESCIMENTOS"_s, u"VALOR_DESCONTO_TAXA"_s,
                                     u"VALOR_DESCONTO_TAXA2"_s, u"VALOR_JUROS"_s, u"VALOR_MULTA_TAXA"_s};
    return columns;
}

const QStringList& BoletosRegister::dateColumns()
{
    static const QStringList columns{u"DATA_EMISSAO"_s, u"DATA_VENCIMENTO"_s, u"DATA_DESCONTO"_s,
                                     u"DATA_DESCONTO2"_s, u"DATA_JUROS"_s, u"DATA_MULTA"_s};
    return columns;
}

QString BoletosRegister::caption(const QString& column)
{
    static const QHash<QString, QString> captions{
        {u"NOSSO_NUMERO"_s, u"Nosso Número"_s}, {u"NUMERO_DOCUMENTO"_s, u"Documento"_s},
        {u"DOC_ESPECIE"_s, u"Espécie"_s}, {u"LOCAL_PAGAMENTO"_s, u"Local de Pagamento"_s},
        {u"COD_DESCONTO"_s, u"Cód.Desconto"_s}, {u"COD_DESCONTO2"_s, u"Cód.Desconto 2"_s},
        {u"CODIGO_JUROS"_s, u"Cód.Juros"_s}, {u"CODIGO_MULTA"_s, u"Cód.Multa"_s},
        {u"VALOR"_s, u"Valor"_s}, {u"OUTROS_ACRESCIMENTOS"_s, u"Outros Acréscimos"_s},
        {u"VALOR_DESCONTO_TAXA"_s, u"Valor/Taxa Desconto"_s}, {u"VALOR_DESCONTO_TAXA2"_s, u"Valor/Taxa Desconto 2"_s},
        {u"VALOR_JUROS"_s, u"Valor Juros"_s}, {u"VALOR_MULTA_TAXA"_s, u"Valor Multa"_s},
        {u"DATA_EMISSAO"_s, u"Dt.Emissão"_s}, {u"DATA_VENCIMENTO"_s, u"Dt.Vencimento"_s},
        {u"DATA_DESCONTO"_s, u"Dt.Desconto"_s}, {u"DATA_DESCONTO2"_s, u"Dt.Desconto 2"_s},
        {u"DATA_JUROS"_s, u"Dt.Juros"_s}, {u"DATA_MULTA"_s, u"Dt.Multa"_s},
    };
    return captions.value(column, column);
}

QString BoletosRegister::readBoxes(const BoletoInput& input, platform::ColumnValues& boxes) const
{
    platform::TypedBoxes typed(m_db, u"BOLETOS"_s);
    platform::BoxRule amount = platform::BoxRule::notNegative();
    amount.emptyIsZero = true;
    for (const QString& column : textColumns())
        boxes.emplace_back(column, common::textOrNull(typed.text(column, caption(column), input.texts.value(column))));
    for (const QString& column : amountColumns())
        boxes.emplace_back(column, QVariant::fromValue(typed.decimal(column, caption(column), input.texts.value(column), amount)));
    for (const QString& column : dateColumns())
        boxes.emplace_back(column, common::dateOrNull(typed.date(column, caption(column), input.texts.value(column))));
    return typed.refusal();
}

std::vector<BoletoListRow> BoletosRegister::list()
{
    std::vector<BoletoListRow> rows;
    platform::Query query = m_db.select(
        u"SELECT b.ID_BOLETO, b.ID_EMPRESA, b.ID_ENTIDADE_SACADO, e.RazaoSocial, b.NOSSO_NUMERO FROM BOLETOS b "
        "LEFT JOIN ENTIDADE e ON e.ID_ENTIDADE = b.ID_ENTIDADE_SACADO AND e.EXCLUIDO = ? "
        "WHERE b.ID_EMPRESA = ? AND b.EXCLUIDO = ? ORDER BY b.ID_BOLETO"_s,
        {false, m_idEmpresa, false});
    while (query.next()) {
        rows.push_back({query.int64At(0), query.int64At(1), query.int64At(2), query.isNullAt(3) ? QString() : query.textAt(3),
                        query.isNullAt(4) ? QString() : query.textAt(4)});
    }
    return rows;
}

std::optional<platform::Row> BoletosRegister::load(qint64 id)
{
    return m_db.selectOne(u"SELECT * FROM BOLETOS WHERE ID_BOLETO = ? AND ID_EMPRESA = ? AND EXCLUIDO = ?"_s, {id, m_idEmpresa, false});
}

// Slip numbers of one company are taken one workstation at a time.
common::LiveRows BoletosRegister::companySlip(qint64 id) const
{
    return common::LiveRows::byKey(u"BOLETOS"_s, u"ID_BOLETO"_s, id).where(u"ID_EMPRESA"_s, m_idEmpresa);
}

common::GuardedDocument BoletosRegister::slipDocument(qint64 id, const common::LoadedRecord& loaded) const
{
    return {u"BOLETOS"_s, u"ID_BOLETO"_s, id, u"Este boleto"_s, m_idEmpresa, loaded};
}

common::LoadedRecord BoletosRegister::loadedOf(const platform::RowReader& row)
{
    QStringList columns{u"ID_ENTIDADE_SACADO"_s, u"ACEITE"_s, u"ID_ENTIDADE_AVALISTA"_s, u"ID_BANCO"_s, u"ID_BANCO_CONTA"_s,
                        u"ID_BANCO_CONTA_CONVENIO"_s};
    columns << textColumns() << amountColumns() << dateColumns();
    return common::LoadedRecord::of(row, columns);
}

bool BoletosRegister::companySlipExists(qint64 id)
{
    return m_db.selectOne(u"SELECT ID_BOLETO FROM BOLETOS WHERE ID_BOLETO = ? AND ID_EMPRESA = ?"_s, {id, m_idEmpresa}).has_value();
}

BoletoSaveResult BoletosRegister::write(qint64 id, const BoletoInput& input, const platform::ColumnValues& boxes,
                                        const common::AuditStamp& stamp, const common::LoadedRecord& loaded, QString& tried)
{
    return platform::TransactionRetry::run(m_db, [&, id]() mutable -> BoletoSaveResult {
        platform::Transaction transaction(m_db);
        common::lockCompanyRow(m_db, m_idEmpresa);
        if (id != 0 && !load(id))
            return {0, {}, companySlipExists(id) ? kSlipDeletedElsewhere : u"Boleto não encontrado."_s};
        QString numero = common::storedDocumentNumber(input.texts.value(u"NOSSO_NUMERO"_s));
        const bool take = id == 0 && input.numeroProposto;
        if (take) {
            numero = GERA_NOVO_NOSSO_NUMERO(m_db, m_idEmpresa);
            while (nossoNumeroUsed(m_db, m_idEmpresa, numero))
                numero = nextWholeNumber(numero).value_or(numero + u"1"_s);
        } else if (!numero.isEmpty() && nossoNumeroUsed(m_db, m_idEmpresa, numero, id)) {
            return {0, {}, kUsedNumber};
        }
        tried = numero;
        platform::ColumnValues columns{{u"ID_ENTIDADE_SACADO"_s, input.ID_ENTIDADE_SACADO}};
        for (const auto& [column, value] : boxes)
            columns.emplace_back(column, column == u"NOSSO_NUMERO"_s ? common::textOrNull(numero) : value);
        columns.emplace_back(u"ACEITE"_s, input.aceite ? u"S"_s : u"N"_s);
        columns.emplace_back(u"ID_ENTIDADE_AVALISTA"_s, std::max<qint64>(input.ID_ENTIDADE_AVALISTA, 0));
        columns.emplace_back(u"ID_BANCO"_s, std::max<qint64>(input.ID_BANCO, 0));
        columns.emplace_back(u"ID_BANCO_CONTA"_s, std::max<qint64>(input.ID_BANCO_CONTA, 0));
        columns.emplace_back(u"ID_BANCO_CONTA_CONVENIO"_s, std::max<qint64>(input.ID_BANCO_CONTA_CONVENIO, 0));
        if (id == 0) {
            stamp.addTo(columns, common::AuditWrite::Insert);
            columns.emplace_back(u"ID_EMPRESA"_s, m_idEmpresa);
            id = m_db.insert(u"BOLETOS"_s, u"ID_BOLETO"_s, columns);
        } else {
            stamp.addTo(columns, common::AuditWrite::Change);
            try {
                (void)common::saveLoadedRecord(m_db, slipDocument(id, loaded), columns);
            } catch (const common::DocumentRefused& refused) {
                return {0, {}, refused.message()};
            }
        }
        transaction.commit();
        return {id, numero, {}};
    });
}

BoletoSaveResult BoletosRegister::save(qint64 id, const BoletoInput& input, const common::AuditStamp& stamp,
                                       const common::LoadedRecord& loaded)
{
    platform::ColumnValues boxes;
    if (const QString why = readBoxes(input, boxes); !why.isEmpty())
        return {0, {}, why};
    for (int attempt = 1;; ++attempt) {
        QString tried;
        try {
            return write(id, input, boxes, stamp, loaded, tried);
        } catch (const platform::DatabaseError&) {
            // Only another workstation storing the same number between the check and the
            // insert is worth another go; any other failure is told as it is.
            const bool clash = !tried.isEmpty() && nossoNumeroUsed(m_db, m_idEmpresa, tried, id);
            if (!clash)
                throw;
            if (id == 0 && input.numeroProposto && attempt < kNumberAttempts)
                continue;
            return {0, {}, kUsedNumber};
        }
    }
}

bool BoletosRegister::remove(qint64 id, const common::AuditStamp& stamp)
{
    return platform::TransactionRetry::run(m_db, [&] {
        platform::Transaction transaction(m_db);
        // Marked only while still live: a slip another workstation deleted first is not deleted again.
        const bool marked = common::softDelete(m_db, companySlip(id), stamp) == 1;
        transaction.commit();
        return marked;
    });
}

} // namespace finance
