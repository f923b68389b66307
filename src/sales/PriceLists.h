#pragma once

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"
#include "common/LiveRows.h"
#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

namespace sales {

// The boxes of a list header. An empty name or notes, or a null date, leaves its column as
// it is: unwritten on insert, unchanged on update.
struct PriceListHeader {
    QString Nome_Lista;
    QDate Data_Abertura;
    QString OBS;
};

// A stored header with its audit columns; a null column reads empty or invalid.
struct PriceListRecord {
    qint64 ID_LISTA_PRECO = 0;
    PriceListHeader header;
    QDate DATA_CADASTRO;
    QString USUARIO_CADASTRO;
    QDate DATA_ULT_ALT;
    QTime HORA_ULT_ALT;
    QString USUARIO_ULT_ALT;
    common::LoadedRecord loaded; // the header's columns as stored, for the window's save to compare
};

// One line of the list of lists.
struct PriceListSummary {
    qint64 ID_LISTA_PRECO = 0;
    QString Nome_Lista;
    QDate Data_Abertura;
    qint64 itemCount = 0; // live item rows only
};

// The list as the document guard locks it, and as messages name it ("A Lista de Preço").
[[nodiscard]] common::GuardedDocument priceListDocument(qint64 idEmpresa, qint64 idLista);
// The company's list while it is live.
[[nodiscard]] common::LiveRows ownList(qint64 idEmpresa, qint64 idLista);

// The live lists of a company by key, with their live item counts, in one query.
[[nodiscard]] std::vector<PriceListSummary> CARREGA_LISTVIEW_LISTA_PRECO(platform::Database& db, qint64 idEmpresa);

// Inserts (idLista 0) or updates the company's list and returns its key. Updating a list
// of another company, one deleted meanwhile, or one saved on another workstation since the
// window loaded `loaded`, throws DocumentRefused and writes nothing.
[[nodiscard]] qint64 SALVAR_LISTA_PRECO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa,
                                        qint64 idLista, const PriceListHeader& header, const common::LoadedRecord& loaded = {});

// The company's list by key, deleted or not; nothing for another company's list.
[[nodiscard]] std::optional<PriceListRecord> CARREGA_LISTA_PRECO_EDITANDO(platform::Database& db, qint64 idEmpresa,
                                                                          qint64 idLista);

// Soft-deletes the company's live list with its last-change stamp; its items stay as they are.
// A list deleted meanwhile, or another company's, throws DocumentRefused and writes nothing.
void EXCLUIR_LISTA_PRECO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idLista);

// Locks the company's live list and stamps its last change; joins the caller's transaction.
// Throws DocumentRefused when the company has no such live list.
void SALVAR_ALTERACAO_AO_ALTERAR_ITEM_SALVAR_OU_EXCLUIR(platform::Database& db, const common::AuditStamp& stamp,
                                                        qint64 idEmpresa, qint64 idLista);

// "Criado em : 15/03/2024 /  Usuário : demo"; a null column adds nothing.
[[nodiscard]] QString creationCaption(const PriceListRecord& record);
// "Ultima Alteração em : 15/03/2024 - 14:05h /  Usuário : demo".
[[nodiscard]] QString lastChangeCaption(const PriceListRecord& record);

} // namespace sales
