#pragma once

#include "platform/data/Query.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class Database;
}

namespace invoicing {

// One invoice model: the header defaults a new invoice is created from. A text column
// stored as null reads as the empty text.
struct InvoiceModel {
    qint64 id = 0;
    QString name;
    qint64 serie = 0;
    QString tipoOperacao;
    QString destinoOperacao;
    QString tipoEmissao;
    QString finalidadeEmissao;
    QString consumidorFinal;
    QString naturezaOperacao;
    qint64 idFormaPgto = 0;
    QString meioPagamento;
    QString tipoPagamento;
    QString modalidadeFrete;
    QString especieVolume;
    QString marcaVolume;
    qint64 idCfopPadrao = 0;
    bool padrao = false;
};

// Models belong to the company that made them: every read here sees the company's live
// models only, and the one write changes no other company's rows.

// The company's live models in the order they were made, every column with the description of
// their payment terms (FORMA_PGTO_DESCRICAO, null for none): the models window's list.
[[nodiscard]] platform::Query liveModelRows(platform::Database& db, qint64 company);
// The names of the company's live models, in name order (the model combo of the invoice).
[[nodiscard]] QStringList liveModelNames(platform::Database& db, qint64 company);
// The company's live model of that exact name (the first made, when several share it).
[[nodiscard]] std::optional<InvoiceModel> findLiveModelByName(platform::Database& db, qint64 company, const QString& name);
// The company's live model of that key.
[[nodiscard]] std::optional<InvoiceModel> liveModel(platform::Database& db, qint64 company, qint64 id);
// The name of the company's live default model; empty when it has none.
[[nodiscard]] QString defaultModelName(platform::Database& db, qint64 company);
// Leaves model as the company's only default: clears PADRAO on its other models. Runs in the
// caller's transaction, the one that stores the model ticked as default.
void keepOnlyDefaultModel(platform::Database& db, qint64 company, qint64 model);

} // namespace invoicing
