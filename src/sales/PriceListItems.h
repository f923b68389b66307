#pragma once

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"
#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

namespace sales {

// What the item entry writes. The validity date, seller, commission and identification
// are hidden in the window: a new row gets null, 0, 0 and null, an edited row what its
// load put there.
struct PriceListItemEntry {
    qint64 ID_ITEM = 0;
    platform::Decimal Valor_Unitario; // an empty box is 0
    QDate Dt_Vigencia;
    qint64 ID_ENTIDADE_VENDEDOR = 0;
    platform::Decimal Comissao;
    QString Identificacao; // empty stores null
    QString OBS; // empty stores null
    // What a load took of the stored row (its written columns), for the window's save to compare.
    common::LoadedRecord loaded {};
};

// The item entry's boxes as typed.
struct PriceListItemTexts {
    QString valorUnitario; // "Vl. Unitário"
    QString vigencia;      // "Vigência até"
    QString comissao;      // "Comissão"
    QString identificacao; // "Nome de Oferta/Lista"
    QString obs;           // "Observações"
};

// The boxes checked against their columns of LISTA_PRECO_ITENS into the entry's values (the
// item and the seller left as they are), or the refusal naming the first box that does not fit.
[[nodiscard]] QString readPriceListItemTexts(platform::Database& db, const PriceListItemTexts& texts, PriceListItemEntry& entry);

// A live row of a list, with the names the item list shows.
struct PriceListItemRow {
    qint64 ID_LISTA_PRECO_ITEM = 0;
    qint64 ID_LISTA_PRECO = 0;
    qint64 ID_ITEM = 0;
    QString COD_INT_ITEM;
    QString DESCRI_INT_ITEM;
    QString cliente; // RazaoSocial of ID_ENTIDADE
    std::optional<platform::Decimal> Valor_Unitario; // null after the fill with all items
    QDate Dt_Vigencia;
    QString vendedor; // RazaoSocial of ID_ENTIDADE_VENDEDOR
    platform::Decimal Comissao;
    platform::Decimal Aliq_IPI;
    platform::Decimal Aliq_ICMS;
    QString OBS;
};

// Saves one row of the company's list (idRow 0 inserts) and stamps the list's last change,
// all in one transaction under the list's lock; returns the row's key. A row or list of
// another company, or deleted meanwhile, or a row saved on another workstation since the
// window loaded `loaded` ("Este item da Lista de Preço foi alterado em outra estação."), is
// refused with DocumentRefused; nothing is written.
[[nodiscard]] qint64 SALVAR_LISTA_PRECO_ITEM(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa,
                                             qint64 idLista, qint64 idRow, const PriceListItemEntry& entry,
                                             const common::LoadedRecord& loaded = {});

// The company's row by key, deleted or not; nothing for another company's row.
[[nodiscard]] std::optional<PriceListItemEntry> CARREGA_LISTA_PRECO_EDITANDO_ITEM(platform::Database& db, qint64 idEmpresa,
                                                                                  qint64 idRow);

// Soft-deletes the live row and stamps its list's last change, in one transaction under the
// list's lock; a row or list deleted meanwhile, or another company's, is refused with
// DocumentRefused.
void EXCLUIR_LISTA_PRECO_ITEM(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idRow);

// The live rows of the company's list, by key, names joined in the same query.
[[nodiscard]] std::vector<PriceListItemRow> CARREGA_LISTVIEW_LISTA_PRECO_ITENS(platform::Database& db, qint64 idEmpresa,
                                                                               qint64 idLista);

// One line of the price lookup of the order window.
struct PriceLookupRow {
    qint64 ID_ITEM = 0;
    qint64 ID_LISTA_PRECO = 0;
    QString DESCRI_EXT_ITEM;
    std::optional<platform::Decimal> Valor_Unitario;
    QDate Dt_Vigencia;
};

// The company's live price rows of live lists still valid on the given day (the login
// day), newest validity first.
[[nodiscard]] std::vector<PriceLookupRow> CARREGA_LISTVIEW_PRODUTOS_LISTA_PRECO(platform::Database& db, qint64 idEmpresa,
                                                                                const QDate& day);

} // namespace sales
