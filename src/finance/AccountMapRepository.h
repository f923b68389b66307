#pragma once

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

namespace finance {

// One row of the account map as the entry frame holds it; the defaults are those of a
// cleared frame (customer, provision, credit).
struct AccountMapEntry {
    qint64 idEntidade = 0;
    qint64 idEmpresa = 0;
    qint64 idPlanoDeConta = 0;
    bool cliente = true;
    bool fornecedor = false;
    bool provisao = true;
    bool baixa = false;
    bool credito = true;
    bool debito = false;
    bool desconto = false;
    bool acrescimento = false;

    bool operator==(const AccountMapEntry&) const = default;
};

// One line of the map list: the row with the names it shows.
struct AccountMapListRow {
    qint64 id = 0;
    qint64 idEmpresa = 0;
    QString empresa; // the live company's legal name
    qint64 idEntidade = 0;
    QString entidade; // the live partner's legal name
    qint64 idPlanoDeConta = 0;
    QString conta; // the account's name, deleted account or not
    QString cliFor; // "Cliente", "Fornecedor" or empty
    QString provisaoBaixa; // "Provisão", "Baixa" or empty
    QString creditoDebito; // "Crédito", "Dédito" or empty
};

// A company the map window offers.
struct MapCompany {
    qint64 id = 0;
    QString razaoSocial {};
};

// The live companies a user may log in to, all of them for a user who may log in to every
// one (Master, the built-in logins), in the order of their partner rows.
[[nodiscard]] std::vector<MapCompany> mapCompanies(platform::Database& db, qint64 idUsuario, bool everyCompany);

// Reads and writes of PLANO_DE_CONTAS_MAPA for a user who works on the given companies: the
// rows of other companies are never listed, loaded, changed or deleted. A row that names no
// company (0) belongs to everybody's map. Every write is one statement on a live row;
// failures are thrown as DatabaseError and write nothing.
class AccountMapRepository {
public:
    AccountMapRepository(platform::Database& db, QList<qint64> companies);

    // Key 0 adds a row; any other key rewrites that live row, which must still hold what the
    // window loaded of it (`loaded`, from CARREGA_PLANO_CONTAS_MAPA_EDITANDO): one saved on
    // another workstation meanwhile is refused (DocumentRefused, "Este item do mapa foi
    // alterado em outra estação.", or "... excluído em outra estação." for one deleted
    // meanwhile) and nothing is written. A company outside the user's is
    // refused. Returns the row's key.
    qint64 SALVAR_PLANO_CONTAS_MAPA(qint64 key, const AccountMapEntry& entry, const common::AuditStamp& stamp,
                                    const common::LoadedRecord& loaded = {});
    // The live row; nothing when it is gone, deleted or another company's. `loaded`, when
    // given, takes the stored values of the columns the save writes.
    [[nodiscard]] std::optional<AccountMapEntry> CARREGA_PLANO_CONTAS_MAPA_EDITANDO(qint64 key, common::LoadedRecord* loaded = nullptr);
    // Marks the live row deleted; throws when it is gone, deleted already or another company's.
    void EXCLUINDO_PLANO_CONTAS_MAPA(qint64 key, const common::AuditStamp& stamp);
    // The partner's live rows of the user's companies, by key; none for partner 0.
    [[nodiscard]] std::vector<AccountMapListRow> CARREGA_LISTVIEW_PLANO_CONTAS_MAPA(qint64 idEntidade);

private:
    [[nodiscard]] bool mayUse(qint64 idEmpresa) const;
    // The company of the live row; nothing when there is no such row or it is not the user's.
    [[nodiscard]] std::optional<qint64> companyOfLiveRow(qint64 key);

    platform::Database& m_db;
    QList<qint64> m_companies;
};

} // namespace finance
