/*
 * Fills a blank database with the demo company and user when the configuration file asks for it.
 * The settings are checked first and the tables next, so a refusal writes nothing. The rows are
 * then inserted parents first, because each later row carries the ids of earlier ones, and
 * seedDemoRegisters adds its own on the same connection before the single commit.
 */
#include "shell/LoginDemoData.h"

#include "shell/LoginDemoRegisters.h"

#include "common/AuditStamp.h"
#include "common/Configuration.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/text/Decimal.h"

#include <QTime>

namespace shell {

using common::LER_INI;

using namespace Qt::StringLiterals;

namespace {

const QString kSection = u"Demonstracao"_s;
const QString kStampUser = u"DEMONSTRACAO"_s;

// A row marked EXCLUIDO counts as well, since the queries do not filter on it: a database whose
// users were all deleted is not empty.
bool databaseIsEmpty(platform::Database& db)
{
    for (const QString& table : { u"ENTIDADE"_s, u"EMPRESAS"_s, u"USUARIOS"_s }) {
        if (db.selectOne(u"SELECT 1 AS Existe FROM "_s + table + u" LIMIT 1"_s))
            return false;
    }
    return true;
}

// Gives 0, not an error, when no row has the code.
qint64 idOf(platform::Database& db, const QString& sql, const QString& code)
{
    return db.scalar(sql, { code }).toLongLong();
}

} // namespace

bool seedDemoDataIfNew(platform::Database& db, const QString& configurationFile, const QDate& today)
{
    if (LER_INI(kSection, u"Dados"_s, configurationFile).trimmed() != u"1"_s)
        return false;
    const QString user = LER_INI(kSection, u"Usuario"_s, configurationFile).trimmed();
    const QString hash = LER_INI(kSection, u"Senha_Usuario"_s, configurationFile).trimmed();
    // The database is asked last, so an installation without demo settings runs no query here.
    if (user.isEmpty() || hash.isEmpty() || !databaseIsEmpty(db))
        return false;

    // Written as a new row by the demo installation itself.
    const common::AuditStamp stamp {today, QTime::currentTime(), kStampUser};
    // Takes the values by copy, so each insert gets its own list with the same date, time and user
    // added.
    const auto stamped = [&stamp](platform::ColumnValues values) {
        stamp.addTo(values, common::AuditWrite::Insert);
        return values;
    };
    // The transaction and the ids are made inside the lambda, so every run of it starts afresh;
    // only the stamp and the settings read above are shared between runs.
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        const qint64 idEntidade = db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
            stamped({ { u"EXCLUIDO"_s, false }, { u"RazaoSocial"_s, u"QUINTARA DEMONSTRACAO LTDA"_s }, { u"Fantasia"_s, u"QUINTARA DEMO"_s },
                        { u"CNPJ"_s, u"11222333000181"_s }, { u"IE"_s, u"ISENTO"_s }, { u"Email"_s, u"demo@quintara.invalid"_s },
                        { u"ID_CRT"_s, 3 } }));
        db.insert(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s,
            stamped({ { u"ID_ENTIDADE"_s, idEntidade }, { u"TIPO_END"_s, u"Principal"_s },
                        { u"ID_PAIS"_s, idOf(db, u"SELECT ID_PAIS FROM PAIS WHERE Cod_Pais = ?"_s, u"1058"_s) }, { u"Cod_Pais"_s, u"1058"_s },
                        { u"ID_ESTADO"_s, idOf(db, u"SELECT ID_ESTADO FROM ESTADOS WHERE UF = ?"_s, u"SP"_s) }, { u"Cod_Estado"_s, u"35"_s },
                        { u"ID_CIDADE"_s, idOf(db, u"SELECT ID_CIDADE FROM CIDADES WHERE Cod_Cidade = ?"_s, u"3550308"_s) },
                        { u"Cod_Cidade"_s, u"3550308"_s }, { u"CEP"_s, u"01310100"_s }, { u"Rua"_s, u"AVENIDA PAULISTA"_s },
                        { u"Numero"_s, u"1000"_s }, { u"Bairro"_s, u"BELA VISTA"_s }, { u"EXCLUIDO"_s, false } }));
        // A company of the normal regime, paying PIS and COFINS at the non-cumulative rates.
        const qint64 idEmpresa = db.insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s,
            stamped({ { u"ID_ENTIDADE"_s, idEntidade }, { u"ALIQ_PIS"_s, QVariant::fromValue(platform::Decimal::fromUnscaled(165, 2)) },
                { u"ALIQ_COFINS"_s, QVariant::fromValue(platform::Decimal::fromUnscaled(76, 1)) }, { u"EXCLUIDO"_s, false } }));
        const qint64 idUsuario = db.insert(u"USUARIOS"_s, u"ID_USUARIO"_s,
            stamped({ { u"Usuario"_s, user }, { u"SenhaHash"_s, hash }, { u"Nome_Completo"_s, u"Usuário de Demonstração"_s },
                        { u"Master"_s, true }, { u"EXCLUIDO"_s, false } }));
        // Without this row the user could not log in: LoginService joins users to companies
        // through it and demands Habilitada.
        db.insert(u"USUARIOS_EMPRESAS"_s, u"ID_USUARIO_EMPRESA"_s,
            stamped({ { u"ID_Usuario"_s, idUsuario }, { u"ID_EMPRESA"_s, idEmpresa }, { u"Habilitada"_s, true } }));
        // Has to stay before the commit, so that a failure in the registers leaves no half-made
        // demo behind.
        seedDemoRegisters(db, stamp, idEmpresa, idUsuario);
        transaction.commit();
        return true;
    });
}

} // namespace shell
