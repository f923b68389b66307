/*
 * Keeps the suppliers' quotations for a requisition, from typed boxes to the mark that sends one
 * on to an order. readQuotationEntryTexts turns the boxes into a QuotationEntry, and
 * SALVAR_COTACAO derives the price and subtotal from it, checks the approver where needed and
 * stores the row. The arithmetic sits in one CALCULA_VALOR_SUBTOTAL that the screen recalculation,
 * the box check and the save share, so they agree to the cent. Marking a quotation for ordering
 * needs approvalProblem to find nothing, both in the save and in SALVAR_COTACAO_PARA_COMPRAR. A
 * new quotation needs a requisition that is sent and not yet ordered.
 */
#include "purchasing/SupplierQuotations.h"

#include "common/DocumentGuard.h"
#include "common/ExactPercent.h"
#include "common/LiveRows.h"
#include "common/NullableValues.h"
#include "common/RegisterChecks.h"
#include "platform/data/ComputedBox.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/data/TypedValue.h"
#include "platform/text/NumberFormat.h"
#include "purchasing/PurchasingRefusal.h"

#include <algorithm>

namespace purchasing {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

const QString kQuotationTable = u"COMPRAS_COTACAO"_s;
const QString kQuotationKey = u"ID_COTACAO"_s;
constexpr int kCents = 2;

// The columns SALVAR_COTACAO writes into a stored quotation (audit columns aside).
const QStringList kWritten { u"ID_ENTIDADE"_s, u"ID_MOEDA"_s, u"ID_FORMA_PG0TO"_s, u"ID_CCusto"_s, u"ID_RASTREIO"_s, u"Contato"_s,
    u"Telefone"_s, u"Email"_s, u"Data_Cambio"_s, u"Valor_Cambial"_s, u"Quantidade"_s, u"Valor_Original"_s, u"Valor_Desconto"_s,
    u"Valor_Unitario"_s, u"IPI"_s, u"ICMS"_s, u"Valor_Frete"_s, u"SubTotal"_s, u"Prazo_Entrega"_s, u"OBS"_s, u"Gerar_Pedido"_s };

// The join holds the first placeholder, so a caller must bind false before its own WHERE values. A
// quotation whose supplier was deleted stays in the result, with RazaoSocial null.
const QString kQuotationSelect = u"SELECT C.*, E.RazaoSocial FROM COMPRAS_COTACAO C "
                        u"LEFT JOIN ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE AND E.EXCLUIDO = ? "_s;

// The typed values go into entry and the rest into the record itself. Valor_Unitario and SubTotal
// are among the rest because the save works them out again and takes neither from the caller.
QuotationRecord quotationFrom(const platform::RowReader& row)
{
    QuotationRecord r;
    r.ID_COTACAO = row.int64(u"ID_COTACAO"_s);
    r.ID_REQUISICAO = row.int64(u"ID_REQUISICAO"_s);
    r.ID_ITEM = row.int64(u"ID_ITEM"_s);
    QuotationEntry& e = r.entry;
    e.ID_ENTIDADE = row.int64(u"ID_ENTIDADE"_s);
    e.ID_MOEDA = row.int64(u"ID_MOEDA"_s);
    e.ID_FORMA_PG0TO = row.int64(u"ID_FORMA_PG0TO"_s);
    e.ID_CCusto = row.int64(u"ID_CCusto"_s);
    e.ID_RASTREIO = row.int64(u"ID_RASTREIO"_s);
    e.Contato = row.text(u"Contato"_s);
    e.Telefone = row.text(u"Telefone"_s);
    e.Email = row.text(u"Email"_s);
    e.Data_Cambio = row.date(u"Data_Cambio"_s);
    e.Valor_Cambial = row.decimal(u"Valor_Cambial"_s);
    e.Quantidade = row.decimal(u"Quantidade"_s);
    e.Valor_Original = row.decimal(u"Valor_Original"_s);
    e.Valor_Desconto = row.decimal(u"Valor_Desconto"_s);
    e.IPI = row.decimal(u"IPI"_s);
    e.ICMS = row.decimal(u"ICMS"_s);
    e.Valor_Frete = row.decimal(u"Valor_Frete"_s);
    e.Prazo_Entrega = row.date(u"Prazo_Entrega"_s);
    e.OBS = row.text(u"OBS"_s);
    e.Gerar_Pedido = row.flag(u"Gerar_Pedido"_s);
    r.Valor_Unitario = row.decimal(u"Valor_Unitario"_s);
    r.SubTotal = row.decimal(u"SubTotal"_s);
    r.Pedido_Gerado = row.flag(u"Pedido_Gerado"_s);
    r.ID_PEDIDO_COMPRA = row.int64(u"ID_PEDIDO_COMPRA"_s);
    r.RazaoSocial = row.text(u"RazaoSocial"_s);
    r.loaded = common::LoadedRecord::of(row, kWritten);
    return r;
}

// Wraps a Decimal so it can be bound as a column value. The text overload of
// CALCULA_VALOR_SUBTOTAL has a local lambda of the same name that does a different job: it reads a
// typed box.
QVariant quotationNumber(const Decimal& value)
{
    return QVariant::fromValue(value);
}

// Does not return. Callers rely on this, for example when they use the requisition row right after
// refusing an empty one.
void refuse(const QString& message)
{
    throw RequisitionRefusal(message, u"ERRO."_s);
}

} // namespace

// The save and the purchase mark both find their row through this, so a quotation of another
// company is refused by each in the same way.
common::GuardedDocument supplierQuotationDocument(qint64 idEmpresa, qint64 idCotacao)
{
    return { kQuotationTable, kQuotationKey, idCotacao, u"A Cotação"_s, idEmpresa };
}

namespace {

} // namespace

// The unit price is rounded before it is multiplied, so the stored subtotal is the stored price
// times the quantity. An original of 9.99 with 15 % off is 8.4915, kept as 8.49; ten of them give
// 84.90, not the 84.915 of the unrounded price.
QuotationAmounts CALCULA_VALOR_SUBTOTAL(const Decimal& original, const Decimal& desconto, const Decimal& quantidade)
{
    Decimal unitario = original;
    // A zero or negative discount leaves the price as it is, so a negative one does not turn into
    // a surcharge.
    if (desconto > Decimal())
        unitario = original - common::exactPercentOf(desconto, original);
    unitario = unitario.rounded(kCents);
    Decimal subtotal = (unitario * quantidade).rounded(kCents);
    // A subtotal below zero, as from a negative quantity, becomes 0.00, with the same two places
    // as any other result.
    if (subtotal <= Decimal())
        subtotal = Decimal().rounded(kCents);
    return { unitario, subtotal };
}

// Recalculates from the boxes as typed, without saving. The outcome is either a refusal text or
// the amounts, so look at refusal before using them.
QuotationRecalculation CALCULA_VALOR_SUBTOTAL(platform::Database& db, const QString& original, const QString& desconto, const QString& quantidade)
{
    platform::TypedBoxes boxes(db, kQuotationTable);
    platform::BoxRule zeroWhenEmpty;
    zeroWhenEmpty.emptyIsZero = true;
    // What is not a quotationNumber counts as 0 here; what is one must fit its column.
    const auto quotationNumber = [&](const QString& column, const QString& caption, const QString& text) {
        // Unreadable text is swapped for an empty one, which the rule then reads as 0: letters in
        // the quantity box give a subtotal of 0.00 instead of a refusal.
        return boxes.decimal(column, caption, platform::parseNumber(text) ? text : QString(), zeroWhenEmpty);
    };
    QuotationRecalculation result;
    result.original = quotationNumber(u"Valor_Original"_s, u"Valor Unit.Orig."_s, original);
    const Decimal d = quotationNumber(u"Valor_Desconto"_s, u"% Desconto"_s, desconto);
    const Decimal q = quotationNumber(u"Quantidade"_s, u"Qtde"_s, quantidade);
    // Stops before the arithmetic, so amounts keep their initial values when a box was refused.
    if (!boxes.ok()) {
        result.refusal = boxes.refusal();
        return result;
    }
    result.refusal = platform::fitComputed(boxes, u"Qtde"_s, [&]() -> std::vector<platform::ComputedBox> {
        // The amounts are stored in the result as a side effect of this callback, which also hands
        // them over for the check against their columns.
        result.amounts = CALCULA_VALOR_SUBTOTAL(result.original, d, q);
        return { { u"Valor_Unitario"_s, u"Valor Unitário"_s, result.amounts.Valor_Unitario },
            { u"SubTotal"_s, u"Sub Total"_s, result.amounts.SubTotal } };
    });
    return result;
}

// Checks the boxes one after another and fills the entry as it goes, even past a failure, so the
// entry is usable only when the returned text is empty. refusedBox may be null; otherwise it
// receives the member of the texts that holds the box to correct.
QString readQuotationEntryTexts(platform::Database& db, const QuotationEntryTexts& texts, QuotationEntry& entry,
    QString QuotationEntryTexts::**refusedBox)
{
    using Texts = QuotationEntryTexts;
    // Cleared first, so a box left over from an earlier call is not reported after a success.
    if (refusedBox)
        *refusedBox = nullptr;
    platform::TypedBoxes boxes(db, kQuotationTable);
    const auto check = [&](const QString& column, const QString& caption, QString Texts::*box, const platform::BoxRule& rule = {}) {
        const platform::TypedValue value = boxes.check(column, caption, texts.*box, rule);
        // Keeps the first failing box and ignores later ones, so the order of the checks below
        // decides which box is pointed out.
        if (!value.ok() && refusedBox && !*refusedBox)
            *refusedBox = box;
        return value;
    };
    platform::BoxRule zeroOrMore = platform::BoxRule::notNegative();
    zeroOrMore.emptyIsZero = true;
    // Starts from the zero-or-more rule and adds a ceiling. The discount is the one value that
    // uses it, since more than 100 % would push the unit price below zero.
    platform::BoxRule percentage = zeroOrMore;
    percentage.most = Decimal::fromInt(100);
    platform::BoxRule required;
    required.required = true;
    entry.Contato = check(u"Contato"_s, u"Contato"_s, &Texts::contato).text();
    entry.Telefone = check(u"Telefone"_s, u"Telefones"_s, &Texts::telefone).text();
    entry.Email = check(u"Email"_s, u"Email"_s, &Texts::email).text();
    entry.Data_Cambio = check(u"Data_Cambio"_s, u"Dt.Cambio"_s, &Texts::dataCambio).date();
    entry.Valor_Cambial = check(u"Valor_Cambial"_s, u"Valor Cambial"_s, &Texts::valorCambial, zeroOrMore).decimal();
    entry.Quantidade = check(u"Quantidade"_s, u"Qtde"_s, &Texts::quantidade, zeroOrMore).decimal();
    entry.Valor_Original = check(u"Valor_Original"_s, u"Valor Unit.Orig."_s, &Texts::valorOriginal, zeroOrMore).decimal();
    entry.Valor_Desconto = check(u"Valor_Desconto"_s, u"% Desconto"_s, &Texts::desconto, percentage).decimal();
    entry.IPI = check(u"IPI"_s, u"% IPI"_s, &Texts::ipi, zeroOrMore).decimal();
    entry.ICMS = check(u"ICMS"_s, u"% ICMS"_s, &Texts::icms, zeroOrMore).decimal();
    entry.Valor_Frete = check(u"Valor_Frete"_s, u"Valor Frete"_s, &Texts::frete, zeroOrMore).decimal();
    entry.Prazo_Entrega = check(u"Prazo_Entrega"_s, u"Prazo Entrega"_s, &Texts::prazoEntrega, required).date();
    entry.OBS = check(u"OBS"_s, u"Observações Diversas"_s, &Texts::obs).text();
    // The derived subtotal is worth checking just when the values it comes from were accepted.
    if (!boxes.ok())
        return boxes.refusal();
    // What the save derives from the typed boxes must fit its columns too.
    const QString refusal = platform::fitComputed(boxes, u"Qtde"_s, [&]() -> std::vector<platform::ComputedBox> {
        return { { u"SubTotal"_s, u"Sub Total"_s,
            CALCULA_VALOR_SUBTOTAL(entry.Valor_Original, entry.Valor_Desconto, entry.Quantidade).SubTotal } };
    });
    // The subtotal is calculated and has no box of its own among the texts, so the quantity box is
    // the one pointed out.
    if (!refusal.isEmpty() && refusedBox)
        *refusedBox = &Texts::quantidade;
    return refusal;
}

// Returns an empty text when the user may approve this subtotal. Permission is tested before the
// limit, so a user without it is told that, whatever the amount.
QString approvalProblem(platform::Database& db, const QuotationApprover& approver, const Decimal& subtotal)
{
    if (!approver.mayApprove)
        return u"Usuário sem permissão para Autorizar Cotação."_s;
    // The helper reads the value as the pt-BR text the entry shows, exactly.
    if (!common::COTACAO_DENTRO_LIMITE_APROVACAO(db, approver.idUsuario, 0, platform::formatNumber(subtotal, u"###,##0.00")))
        return u"Valor excede o máximo permitido para o Usuário."_s;
    return {};
}

qint64 SALVAR_COTACAO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idRequisicao, qint64 idCotacao,
    const QuotationEntry& entry, const QuotationApprover& approver, const common::LoadedRecord& loaded)
{
    // Worked out again from the entry, so what is approved and stored does not depend on figures
    // the screen showed earlier.
    const QuotationAmounts amounts = CALCULA_VALOR_SUBTOTAL(entry.Valor_Original, entry.Valor_Desconto, entry.Quantidade);
    // Approval is asked for only when the quotation is marked for ordering; a user without
    // permission can still save an unmarked one. This comes before the supplier and date checks,
    // so its message wins when several things are wrong.
    if (entry.Gerar_Pedido) {
        if (const QString problem = approvalProblem(db, approver, amounts.SubTotal); !problem.isEmpty())
            refuse(problem);
    }
    if (entry.ID_ENTIDADE <= 0)
        refuse(u"Adicione um Fornecedor válido."_s);
    if (!entry.Prazo_Entrega.isValid())
        refuse(u"Adicione uma data válida para o Prazo de Entrega."_s);

    const bool insert = idCotacao == 0;
    platform::ColumnValues values;
    stamp.addTo(values, insert ? common::AuditWrite::Insert : common::AuditWrite::Change);
    // Negative ids are stored as 0, and empty texts as null. These columns are the ones listed in
    // kWritten, which the loaded snapshot is built from, so a column added here belongs there too.
    values.insert(values.end(),
        { { u"ID_ENTIDADE"_s, std::max<qint64>(entry.ID_ENTIDADE, 0) }, { u"ID_MOEDA"_s, std::max<qint64>(entry.ID_MOEDA, 0) },
            { u"ID_FORMA_PG0TO"_s, std::max<qint64>(entry.ID_FORMA_PG0TO, 0) }, { u"ID_CCusto"_s, std::max<qint64>(entry.ID_CCusto, 0) },
            { u"ID_RASTREIO"_s, std::max<qint64>(entry.ID_RASTREIO, 0) }, { u"Contato"_s, common::textOrNull(entry.Contato) },
            { u"Telefone"_s, common::textOrNull(entry.Telefone) }, { u"Email"_s, common::textOrNull(entry.Email) },
            { u"Data_Cambio"_s, common::dateOrNull(entry.Data_Cambio) }, { u"Valor_Cambial"_s, quotationNumber(entry.Valor_Cambial) },
            { u"Quantidade"_s, quotationNumber(entry.Quantidade) }, { u"Valor_Original"_s, quotationNumber(entry.Valor_Original) },
            { u"Valor_Desconto"_s, quotationNumber(entry.Valor_Desconto) }, { u"Valor_Unitario"_s, quotationNumber(amounts.Valor_Unitario) },
            { u"IPI"_s, quotationNumber(entry.IPI) }, { u"ICMS"_s, quotationNumber(entry.ICMS) }, { u"Valor_Frete"_s, quotationNumber(entry.Valor_Frete) },
            { u"SubTotal"_s, quotationNumber(amounts.SubTotal) }, { u"Prazo_Entrega"_s, entry.Prazo_Entrega },
            { u"OBS"_s, common::textOrNull(entry.OBS) }, { u"Gerar_Pedido"_s, entry.Gerar_Pedido } });

    // The conditional update below does not check values, so every one is held against its column here.
    for (const auto& [column, value] : values) {
        // The first value that does not fit stops the save before a transaction is opened.
        if (const QString problem = db.checkValue(kQuotationTable, column, value); !problem.isEmpty())
            refuse(problem);
    }

    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        qint64 key = idCotacao;
        if (insert) {
            // Looked up inside the transaction: the requisition must be live, of this company,
            // sent and without an order. Its ID_ITEM is copied into the quotation, so the caller
            // cannot attach a different item.
            const auto requisition = db.selectOne(u"SELECT ID_ITEM FROM COMPRAS_REQUISICAO WHERE ID_REQUISICAO = ? AND ID_EMPRESA = ? "
                                                  u"AND EXCLUIDO = ? AND APROVADA = ? AND REPROVADA = ? AND Pedido_Gerado = ?"_s,
                { idRequisicao, idEmpresa, false, true, false, false });
            if (!requisition)
                refuse(u"Requisição não está mais em cotação."_s);
            // A copy, because values is shared by reference with the body: adding to it directly
            // would repeat these columns if the body ran again.
            platform::ColumnValues row = values;
            row.insert(row.end(),
                { { u"ID_EMPRESA"_s, idEmpresa }, { u"ID_REQUISICAO"_s, idRequisicao },
                    { u"ID_ITEM"_s, requisition->int64(u"ID_ITEM"_s) }, { u"Pedido_Gerado"_s, false }, { u"EXCLUIDO"_s, false } });
            key = db.insert(kQuotationTable, kQuotationKey, row);
        } else {
            // An update does not look at idRequisicao, so a stored quotation stays with the
            // requisition it was created for.
            common::GuardedDocument quotation = supplierQuotationDocument(idEmpresa, idCotacao);
            quotation.loaded = loaded;
            // Only a quotation still outside an order changes.
            const auto outsideOrder = [](const platform::Row& locked) {
                // Reads the locked row, so an order generated since the entry was loaded still
                // blocks the change.
                return locked.flag(u"Pedido_Gerado"_s) ? u"Cotação não encontrada ou já com Pedido Gerado."_s : QString();
            };
            // Rethrown as RequisitionRefusal with its default title, while the checks that go
            // through refuse use the title ERRO.
            try {
                (void)common::saveLoadedRecord(db, quotation, values, { u"Pedido_Gerado"_s }, outsideOrder);
            } catch (const common::DocumentRefused& refused) {
                throw RequisitionRefusal(refused.message());
            }
        }
        transaction.commit();
        return key;
    });
}

std::vector<QuotationRecord> CARREGA_LISTVIEW_COTACOES(platform::Database& db, qint64 idEmpresa, qint64 idRequisicao)
{
    // The first false belongs to the supplier join in kQuotationSelect and the second to the
    // quotation's own EXCLUIDO. Quotations already in an order are left out of the list.
    platform::Query query = db.select(kQuotationSelect
            + u"WHERE C.EXCLUIDO = ? AND C.ID_REQUISICAO = ? AND C.ID_EMPRESA = ? AND C.Pedido_Gerado = ? ORDER BY C.ID_COTACAO DESC"_s,
        { false, false, idRequisicao, idEmpresa, false });
    std::vector<QuotationRecord> rows;
    while (query.next())
        rows.push_back(quotationFrom(query));
    return rows;
}

std::optional<QuotationRecord> CARREGAR_COTACAO_EDITANDO(platform::Database& db, qint64 idEmpresa, qint64 idCotacao)
{
    // Here too the leading false fills the placeholder of the supplier join, ahead of the key and
    // the company.
    const auto row = db.selectOne(kQuotationSelect + u"WHERE C.ID_COTACAO = ? AND C.ID_EMPRESA = ?"_s, { false, idCotacao, idEmpresa });
    if (!row)
        return std::nullopt;
    return quotationFrom(*row);
}

void SALVAR_COTACAO_PARA_COMPRAR(
    platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idCotacao, const QuotationApprover& approver)
{
    platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // Locks the row and reads SubTotal with it, so the amount judged below is the one stored
        // and cannot change before the mark is written.
        const common::GuardedRow guarded = common::lockLiveDocument(db, supplierQuotationDocument(idEmpresa, idCotacao), { u"SubTotal"_s });
        if (!guarded)
            refuse(guarded.refusal);
        // The limit is applied to the stored subtotal, not to a figure from the caller. A refusal
        // leaves the body before the commit, and the mark is not set.
        if (const QString problem = approvalProblem(db, approver, guarded.row->decimal(u"SubTotal"_s)); !problem.isEmpty())
            refuse(problem);
        // Writes the audit columns and the mark alone; prices, supplier and texts stay as saved.
        platform::ColumnValues values = stamp.columns(common::AuditWrite::Change);
        values.emplace_back(u"Gerar_Pedido"_s, true);
        (void)db.update(kQuotationTable, kQuotationKey, idCotacao, values);
        transaction.commit();
    });
}

bool CHECAR_REQ_COM_COTACAO_APTA(platform::Database& db, qint64 idRequisicao)
{
    // Existence is all that matters, so the search stops at the first live quotation marked for
    // ordering.
    return db.selectOne(u"SELECT ID_COTACAO FROM COMPRAS_COTACAO WHERE EXCLUIDO = ? AND ID_REQUISICAO = ? AND Gerar_Pedido = ? LIMIT 1"_s,
                 { false, idRequisicao, true })
        .has_value();
}

} // namespace purchasing
