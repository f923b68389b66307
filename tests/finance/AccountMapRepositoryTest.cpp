// The account map's rows on a throwaway database, on both engines: what a save stores, what
// the list shows, deletes, and the companies a user works on.
#include "TestSession.h"

#include "common/AccountLookup.h"
#include "common/AuditStamp.h"
#include "finance/AccountMapRepository.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using finance::AccountMapEntry;
using finance::AccountMapRepository;

namespace {

const common::AuditStamp kMapStamp{QDate(2024, 3, 15), QTime(10, 30), u"ana"_s};

class AccountMapRepositoryTest : public ::testing::Test {
protected:
    AccountMapRepositoryTest()
    {
        m_partner = partner(u"Cliente Alfa"_s);
        m_company1 = company(u"Quintara Ltda"_s);
        m_company2 = company(u"Filial Norte SA"_s);
        m_company3 = company(u"Outra Empresa SA"_s);
        m_account = db().insert(u"PLANO_DE_CONTAS"_s, u"ID_PLANO_DE_CONTA"_s,
            {{u"Conta_Contabil"_s, u"1.1.2"_s}, {u"DESCRICAO"_s, u"Clientes"_s}, {u"ID_EMPRESA"_s, m_company1}});
    }

    platform::Database& db() { return m_run.db(); }
    qint64 partner(const QString& name, bool deleted = false)
    {
        return db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, {{u"RazaoSocial"_s, name}, {u"EXCLUIDO"_s, deleted}});
    }
    qint64 company(const QString& name)
    {
        return db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, {{u"ID_ENTIDADE"_s, partner(name)}, {u"EXCLUIDO"_s, false}});
    }
    AccountMapRepository map() { return AccountMapRepository(db(), {m_company1, m_company2}); }

    testing_support::TestSession m_run;
    qint64 m_partner = 0;
    qint64 m_company1 = 0;
    qint64 m_company2 = 0;
    qint64 m_company3 = 0;
    qint64 m_account = 0;
};

TEST_F(AccountMapRepositoryTest, ABareSaveStoresNoIdsAndTheDefaultFlags)
{
    AccountMapRepository repository = map();
    const qint64 key = repository.SALVAR_PLANO_CONTAS_MAPA(0, AccountMapEntry{}, kMapStamp);

    const auto row = db().selectOne(u"SELECT * FROM PLANO_DE_CONTAS_MAPA WHERE ID_MAPA_CONTAS = ?"_s, {key});
    ASSERT_TRUE(row);
    for (const char* column : {"ID_ENTIDADE", "ID_EMPRESA", "ID_PLANO_DE_CONTA"})
        EXPECT_EQ(row->int64(QString::fromLatin1(column)), 0) << column;
    for (const char* column : {"Cliente", "Provisao", "Credito"})
        EXPECT_TRUE(row->flag(QString::fromLatin1(column))) << column;
    for (const char* column : {"Fornecedor", "Baixa", "Debito", "Desconto", "Acrescimento", "EXCLUIDO"})
        EXPECT_FALSE(row->flag(QString::fromLatin1(column))) << column;
    EXPECT_EQ(row->text(u"USUARIO_CADASTRO"_s), u"ana"_s);
    EXPECT_EQ(row->date(u"DATA_CADASTRO"_s), QDate(2024, 3, 15));
}

TEST_F(AccountMapRepositoryTest, TheListShowsTheNamesAndTheKindOfEachRowOfTheUsersCompanies)
{
    AccountMapRepository repository = map();
    AccountMapEntry debit{.idEntidade = m_partner, .idEmpresa = m_company1, .idPlanoDeConta = m_account};
    debit.credito = false;
    debit.debito = true;
    repository.SALVAR_PLANO_CONTAS_MAPA(0, debit, kMapStamp);
    // Each company's row holds an account of that company; another company's is refused.
    const qint64 branchAccount = db().insert(u"PLANO_DE_CONTAS"_s, u"ID_PLANO_DE_CONTA"_s,
        {{u"Conta_Contabil"_s, u"1.1.3"_s}, {u"DESCRICAO"_s, u"Descontos"_s}, {u"ID_EMPRESA"_s, m_company2}});
    EXPECT_THROW(repository.SALVAR_PLANO_CONTAS_MAPA(0, {.idEntidade = m_partner, .idEmpresa = m_company2, .idPlanoDeConta = m_account}, kMapStamp),
        platform::DatabaseError);
    AccountMapEntry discount{.idEntidade = m_partner, .idEmpresa = m_company2, .idPlanoDeConta = branchAccount};
    discount.cliente = false;
    discount.provisao = false;
    discount.baixa = true;
    discount.desconto = true;
    repository.SALVAR_PLANO_CONTAS_MAPA(0, discount, kMapStamp);
    // Rows of a company the user may not work on, and of another partner, are not listed.
    AccountMapRepository(db(), {m_company3}).SALVAR_PLANO_CONTAS_MAPA(0, {.idEntidade = m_partner, .idEmpresa = m_company3}, kMapStamp);
    repository.SALVAR_PLANO_CONTAS_MAPA(0, {.idEntidade = partner(u"Outro"_s), .idEmpresa = m_company1}, kMapStamp);

    const auto rows = repository.CARREGA_LISTVIEW_PLANO_CONTAS_MAPA(m_partner);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].empresa, u"Quintara Ltda"_s);
    EXPECT_EQ(rows[0].entidade, u"Cliente Alfa"_s);
    EXPECT_EQ(rows[0].conta, u"Clientes"_s);
    EXPECT_EQ((QStringList{rows[0].cliFor, rows[0].provisaoBaixa, rows[0].creditoDebito}),
        QStringList({u"Cliente"_s, u"Provisão"_s, u"Dédito"_s}));
    EXPECT_EQ(rows[1].empresa, u"Filial Norte SA"_s);
    EXPECT_EQ((QStringList{rows[1].cliFor, rows[1].provisaoBaixa, rows[1].creditoDebito}),
        QStringList({QString(), u"Baixa"_s, u"Crédito"_s}));
    EXPECT_TRUE(repository.CARREGA_LISTVIEW_PLANO_CONTAS_MAPA(0).empty());

    // The lookup finds the discount row by its side, whatever its other flags say.
    EXPECT_EQ(common::CONTA_CONTABIL_MAPA(db(), m_company2, m_partner, common::AccountMapKind::DescontoCredito), branchAccount);
    EXPECT_EQ(common::CONTA_CONTABIL_MAPA(db(), m_company2, m_partner, common::AccountMapKind::DescontoDebito), 0);
}

TEST_F(AccountMapRepositoryTest, AnUpdateRewritesTheRowAndADeleteHidesItFromTheListAndTheLookup)
{
    AccountMapRepository repository = map();
    const qint64 key = repository.SALVAR_PLANO_CONTAS_MAPA(0, {.idEntidade = m_partner, .idEmpresa = m_company1}, kMapStamp);
    AccountMapEntry changed{.idEntidade = m_partner, .idEmpresa = m_company1, .idPlanoDeConta = m_account};
    common::LoadedRecord loaded;
    ASSERT_TRUE(repository.CARREGA_PLANO_CONTAS_MAPA_EDITANDO(key, &loaded));
    EXPECT_EQ(repository.SALVAR_PLANO_CONTAS_MAPA(key, changed, kMapStamp, loaded), key);
    EXPECT_EQ(repository.CARREGA_PLANO_CONTAS_MAPA_EDITANDO(key), changed);
    EXPECT_EQ(common::CONTA_CONTABIL_MAPA(db(), m_company1, m_partner, common::AccountMapKind::ClienteProvisaoCredito), m_account);

    repository.EXCLUINDO_PLANO_CONTAS_MAPA(key, kMapStamp);
    EXPECT_TRUE(repository.CARREGA_LISTVIEW_PLANO_CONTAS_MAPA(m_partner).empty());
    EXPECT_FALSE(repository.CARREGA_PLANO_CONTAS_MAPA_EDITANDO(key));
    EXPECT_EQ(common::CONTA_CONTABIL_MAPA(db(), m_company1, m_partner, common::AccountMapKind::ClienteProvisaoCredito), 0);
    // A deleted row keeps its values and is never written again.
    EXPECT_EQ(db().scalar(u"SELECT ID_PLANO_DE_CONTA FROM PLANO_DE_CONTAS_MAPA WHERE ID_MAPA_CONTAS = ?"_s, {key}).toLongLong(), m_account);
    // A save over it is refused as deleted on another workstation would be.
    EXPECT_THROW(repository.SALVAR_PLANO_CONTAS_MAPA(key, changed, kMapStamp, loaded), common::DocumentRefused);
    EXPECT_THROW(repository.EXCLUINDO_PLANO_CONTAS_MAPA(key, kMapStamp), platform::DatabaseError);
}

TEST_F(AccountMapRepositoryTest, AnotherCompanysRowIsNeitherReadNorWritten)
{
    const qint64 foreign
        = AccountMapRepository(db(), {m_company3}).SALVAR_PLANO_CONTAS_MAPA(0, {.idEntidade = m_partner, .idEmpresa = m_company3}, kMapStamp);
    AccountMapRepository repository = map();
    EXPECT_FALSE(repository.CARREGA_PLANO_CONTAS_MAPA_EDITANDO(foreign));
    EXPECT_THROW(repository.SALVAR_PLANO_CONTAS_MAPA(foreign, {.idEntidade = m_partner, .idEmpresa = m_company1}, kMapStamp),
        platform::DatabaseError);
    EXPECT_THROW(repository.EXCLUINDO_PLANO_CONTAS_MAPA(foreign, kMapStamp), platform::DatabaseError);
    EXPECT_THROW(repository.SALVAR_PLANO_CONTAS_MAPA(0, {.idEntidade = m_partner, .idEmpresa = m_company3}, kMapStamp),
        platform::DatabaseError);
    const auto row = db().selectOne(u"SELECT ID_EMPRESA, EXCLUIDO FROM PLANO_DE_CONTAS_MAPA WHERE ID_MAPA_CONTAS = ?"_s, {foreign});
    EXPECT_EQ(row->int64(u"ID_EMPRESA"_s), m_company3);
    EXPECT_FALSE(row->flag(u"EXCLUIDO"_s));
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PLANO_DE_CONTAS_MAPA"_s).toLongLong(), 1);
}

TEST_F(AccountMapRepositoryTest, TheCompaniesOfferedAreThoseTheUserMayLogInToOrAllForEveryCompany)
{
    const qint64 user = db().insert(u"USUARIOS"_s, u"ID_USUARIO"_s, {{u"Usuario"_s, u"ana"_s}, {u"EXCLUIDO"_s, false}});
    auto enable = [&](qint64 company, bool enabled) {
        db().insert(u"USUARIOS_EMPRESAS"_s, u"ID_USUARIO_EMPRESA"_s,
            {{u"ID_Usuario"_s, user}, {u"ID_EMPRESA"_s, company}, {u"Habilitada"_s, enabled}});
    };
    enable(m_company1, true);
    enable(m_company2, false);
    auto ids = [&](bool every) {
        QList<qint64> found;
        for (const auto& c : finance::mapCompanies(db(), user, every))
            found << c.id;
        return found;
    };
    EXPECT_EQ(ids(false), QList<qint64>({m_company1}));
    EXPECT_EQ(ids(true), QList<qint64>({m_company1, m_company2, m_company3}));
    EXPECT_EQ(finance::mapCompanies(db(), user, false).front().razaoSocial, u"Quintara Ltda"_s);
}

} // namespace
