/*
 * Maintains the components that make up a quotation line and derives the line's price from them.
 * Each write opens a retried transaction, calls lockLine first, changes the component rows, then
 * recalculates their sum and commits. Loading or confirming components also saves the line with
 * that sum as its original unit price; deleting one refreshes only the stored structure total. The
 * order matters, since the sum is read back from the rows just written.
 */
#include "sales/QuotationStructures.h"

#include "sales/QuotationLines.h"
#include "sales/QuotationRowLock.h"

#include "common/LiveRows.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Query.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

namespace sales {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

const QString kComponents = u"ORCAMENTO_ITENS_ESTRUTURA"_s;
const QString kComponentKey = u"ID_ORCAMENTO_ITEM_ESTRUTURA"_s;
const QString kComponentName = u"Este item da Estrutura"_s;

} // namespace

// Rounded per component, so the structure's total is a sum of rounded amounts: 2.5 x 1.333 =
// 3.3325 is stored as 3.33, and two such components add up to 6.66.
Decimal QuotationComponent::subtotal() const
{
    return (quantidade * valorUnitario).rounded(2);
}

QuotationStructures::QuotationStructures(platform::Database& db, qint64 idEmpresa)
    : m_db(db)
    , m_idEmpresa(idEmpresa)
{
}

// Components carry no company of their own here, so the join to the quotation restricts them to
// this one.
platform::Query QuotationStructures::lista(qint64 idLinha)
{
    return m_db.select(u"SELECT S.* FROM CON_ORCAMENTO_ITENS_ESTRUTURA S JOIN ORCAMENTO O ON O.ID_ORCAMENTO = S.ID_ORCAMENTO "
                       u"WHERE S.ID_ORCAMENTO_ITEM = ? AND O.ID_EMPRESA = ? AND S.EXCLUIDO = ? "
                       u"ORDER BY S.ID_ORCAMENTO_ITEM_ESTRUTURA"_s,
        { idLinha, m_idEmpresa, false });
}

// Unlike lista, this does not test EXCLUIDO, so a deleted component is returned as well.
std::optional<platform::Row> QuotationStructures::componente(qint64 idComponente)
{
    return m_db.selectOne(u"SELECT S.* FROM ORCAMENTO_ITENS_ESTRUTURA S JOIN ORCAMENTO O ON O.ID_ORCAMENTO = S.ID_ORCAMENTO "
                          u"WHERE S.ID_ORCAMENTO_ITEM_ESTRUTURA = ? AND O.ID_EMPRESA = ?"_s,
        { idComponente, m_idEmpresa });
}

// These are the four columns CONFIRMAR_COMPONENTE writes on an update, besides the audit ones.
// Keep the two lists in step, or a change made elsewhere to a column missing here would go
// unnoticed.
common::LoadedRecord QuotationStructures::componentLoadedOf(const platform::RowReader& row)
{
    return common::LoadedRecord::of(row, { u"ID_ITEM"_s, u"Quantidade"_s, u"Valor_Unitario"_s, u"Valor_SubTotal"_s });
}

QString QuotationStructures::componentChangedMessage()
{
    return common::happenedElsewhere(kComponentName, u"alterado"_s);
}

bool QuotationStructures::VERIFICAR_SE_JA_EXISTE_ITENS_DE_ESTRUTURA_CADASTRADOS(qint64 idLinha)
{
    return m_db
        .selectOne(u"SELECT S.ID_ORCAMENTO_ITEM_ESTRUTURA FROM ORCAMENTO_ITENS_ESTRUTURA S "
                   u"JOIN ORCAMENTO O ON O.ID_ORCAMENTO = S.ID_ORCAMENTO "
                   u"WHERE S.ID_ORCAMENTO_ITEM = ? AND O.ID_EMPRESA = ? AND S.EXCLUIDO = ?"_s,
            { idLinha, m_idEmpresa, false })
        .has_value();
}

// Adds up the stored subtotals of the live components and writes the sum to the line; no
// components give 0. The column never receives less than 0, but the return value keeps its sign:
// 30.00 and -45.00 store 0 and return -15.00. The company is not checked here; the writers below
// call lockLine beforehand.
Decimal QuotationStructures::CALCULA_SUBTOTAL_ESTRUTURA(qint64 idLinha)
{
    Decimal total;
    {
        platform::Query components = m_db.select(
            u"SELECT Valor_SubTotal FROM ORCAMENTO_ITENS_ESTRUTURA WHERE ID_ORCAMENTO_ITEM = ? AND EXCLUIDO = ?"_s, { idLinha, false });
        while (components.next())
            total += components.decimal(u"Valor_SubTotal"_s);
    }
    m_db.update(u"ORCAMENTO_ITENS"_s, u"ID_ORCAMENTO_ITEM"_s, idLinha, { { u"VALOR_TT_ESTRUTURA"_s, QVariant::fromValue(qMax(total, Decimal())) } });
    return total;
}

// Takes the quotation's lock before looking at the line, so that the line cannot be deleted by
// another writer holding to the same lock between this check and the commit. Needs an open
// transaction, and throws for a line that is deleted or belongs to another quotation.
void QuotationStructures::lockLine(qint64 idOrcamento, qint64 idLinha)
{
    if (!lockLiveOrcamento(m_db, m_idEmpresa, idOrcamento))
        throw platform::DatabaseError::usage(u"Orçamento %1 não encontrado."_s.arg(idOrcamento));
    const bool live = m_db.selectOne(u"SELECT ID_ORCAMENTO_ITEM FROM ORCAMENTO_ITENS WHERE ID_ORCAMENTO_ITEM = ? AND ID_ORCAMENTO = ? "
                                     u"AND EXCLUIDO = ?"_s,
                               { idLinha, idOrcamento, false })
                          .has_value();
    if (!live)
        throw platform::DatabaseError::usage(u"Item do Orçamento %1 não encontrado."_s.arg(idLinha));
}

// Call it after the component rows are written and inside the same transaction, which
// SALVAR_ORCAMENTO_ITEM joins. It overwrites the original unit price in the caller's line. If the
// line was saved elsewhere since loadedLine was read, the exception leaves before the commit and
// takes the component changes with it.
Decimal QuotationStructures::saveLine(qint64 idOrcamento, qint64 idLinha, QuotationLine& line, const common::AuditStamp& stamp,
                                      const common::LoadedRecord& loadedLine)
{
    const Decimal total = CALCULA_SUBTOTAL_ESTRUTURA(idLinha);
    line.valorUnitarioOriginal = total;
    (void)QuotationLines(m_db, m_idEmpresa).SALVAR_ORCAMENTO_ITEM(idOrcamento, idLinha, line, stamp, loadedLine);
    return total;
}

// Loads the registered structure of the line's item as components. With parts of 2 x 10.00 and 1 x
// 5.50 the total is 25.50. When replace is false the parts join the live ones already there, so an
// existing 4.50 makes it 30.00.
Decimal QuotationStructures::TRAZER_ESTRUTURA(qint64 idOrcamento, qint64 idLinha, QuotationLine line, bool replace,
                                              const common::AuditStamp& stamp, const common::LoadedRecord& loadedLine)
{
    if (line.idItem <= 0)
        throw platform::DatabaseError::usage(u"Produto não encontrado."_s);
    return platform::TransactionRetry::run(m_db, [&] {
        platform::Transaction transaction(m_db);
        lockLine(idOrcamento, idLinha);
        // The old components are marked deleted before the new ones go in; done afterwards, the
        // same condition would catch the new rows too.
        if (replace) {
            platform::ColumnValues deleted { { u"EXCLUIDO"_s, true } };
            stamp.addTo(deleted, common::AuditWrite::Change);
            (void)common::updateMatchingRows(m_db, kComponents, { { u"ID_ORCAMENTO_ITEM"_s, idLinha } }, deleted);
        }
        // The structure is read in full before the first insert, and the vector keeps its order
        // for the new keys.
        std::vector<platform::ColumnValues> added;
        {
            platform::Query bom = m_db.select(u"SELECT ID_ITEM_PRODUTO, Quantidade, VALOR_VENDA FROM CON_ITEM_ESTRUTURA_VALORIZADO "
                                              u"WHERE ID_ITEM = ? AND EXCLUIDO = ? ORDER BY ID_ITEM_ESTRUTURA"_s,
                { line.idItem, false });
            while (bom.next()) {
                // In this view ID_ITEM is the product being built and ID_ITEM_PRODUTO the part,
                // which becomes the component's item.
                const QuotationComponent component { bom.int64(u"ID_ITEM_PRODUTO"_s), bom.decimal(u"Quantidade"_s),
                    bom.decimal(u"VALOR_VENDA"_s) };
                added.push_back({ { u"ID_ORCAMENTO_ITEM"_s, idLinha }, { u"ID_ORCAMENTO"_s, idOrcamento },
                    { u"ID_ITEM"_s, component.idItem }, { u"Quantidade"_s, QVariant::fromValue(component.quantidade) },
                    { u"Valor_Unitario"_s, QVariant::fromValue(component.valorUnitario) }, { u"Valor_SubTotal"_s, QVariant::fromValue(component.subtotal()) },
                    { u"EXCLUIDO"_s, false } });
            }
        }
        for (platform::ColumnValues& values : added) {
            stamp.addTo(values, common::AuditWrite::Insert);
            (void)m_db.insert(kComponents, kComponentKey, values);
        }
        const Decimal total = saveLine(idOrcamento, idLinha, line, stamp, loadedLine);
        transaction.commit();
        return total;
    });
}

// Adds a component when idComponente is 0 and otherwise rewrites that one, then reprices the line.
// Two loaded records guard two rows: loadedComponent the component, loadedLine the line itself.
Decimal QuotationStructures::CONFIRMAR_COMPONENTE(qint64 idOrcamento, qint64 idLinha, qint64 idComponente,
                                                  const QuotationComponent& component, QuotationLine line,
                                                  const common::AuditStamp& stamp, const common::LoadedRecord& loadedLine,
                                                  const common::LoadedRecord& loadedComponent)
{
    return platform::TransactionRetry::run(m_db, [&] {
        platform::Transaction transaction(m_db);
        lockLine(idOrcamento, idLinha);
        // A negative item key is stored as 0. The subtotal is always derived here, so it agrees
        // with the quantity and unit price saved beside it.
        platform::ColumnValues values { { u"ID_ITEM"_s, component.idItem > 0 ? component.idItem : 0 },
            { u"Quantidade"_s, QVariant::fromValue(component.quantidade) }, { u"Valor_Unitario"_s, QVariant::fromValue(component.valorUnitario) },
            { u"Valor_SubTotal"_s, QVariant::fromValue(component.subtotal()) } };
        if (idComponente == 0) {
            values.push_back({ u"ID_ORCAMENTO_ITEM"_s, idLinha });
            values.push_back({ u"ID_ORCAMENTO"_s, idOrcamento });
            values.push_back({ u"EXCLUIDO"_s, false });
            stamp.addTo(values, common::AuditWrite::Insert);
            (void)m_db.insert(kComponents, kComponentKey, values);
        } else {
            stamp.addTo(values, common::AuditWrite::Change);
            // No company is given because lockLine has already tied the quotation to it, and the
            // check below ties the component to the line.
            const common::GuardedDocument stored { kComponents, kComponentKey, idComponente, kComponentName, std::nullopt, loadedComponent };
            // A component is only ever rewritten for the line it belongs to.
            const auto ofLine = [&](const platform::Row& locked) -> QString {
                if (locked.int64(u"ID_ORCAMENTO_ITEM"_s) != idLinha)
                    throw platform::DatabaseError::usage(u"Item de Estrutura %1 não encontrado."_s.arg(idComponente));
                return {};
            };
            (void)common::saveLoadedRecord(m_db, stored, values, { u"ID_ORCAMENTO_ITEM"_s }, ofLine);
        }
        // Set only when a component is confirmed by hand; loading the registered structure leaves
        // the flag alone.
        m_db.update(u"ORCAMENTO_ITENS"_s, u"ID_ORCAMENTO_ITEM"_s, idLinha, { { u"ESTRUTURA_PERSONALIZADA"_s, true } });
        const Decimal total = saveLine(idOrcamento, idLinha, line, stamp, loadedLine);
        transaction.commit();
        return total;
    });
}

// Returns the new total, or nothing when there is no such live component. The line's unit price is
// not saved here, since saveLine is not called; the caller gets the total to work with.
std::optional<Decimal> QuotationStructures::EXCLUIR_ORCAMENTO_ITEM_ESTRUTURA(qint64 idOrcamento, qint64 idLinha,
                                                                             qint64 idComponente, const common::AuditStamp& stamp)
{
    return platform::TransactionRetry::run(m_db, [&]() -> std::optional<Decimal> {
        platform::Transaction transaction(m_db);
        lockLine(idOrcamento, idLinha);
        // The condition on the line makes a component of another line count as missing instead of
        // being deleted.
        const auto rows = common::LiveRows::byKey(kComponents, kComponentKey, idComponente)
                              .where(u"ID_ORCAMENTO_ITEM"_s, idLinha);
        if (common::softDelete(m_db, rows, stamp) == 0)
            return std::nullopt;
        const Decimal total = CALCULA_SUBTOTAL_ESTRUTURA(idLinha);
        transaction.commit();
        return total;
    });
}

} // namespace sales
