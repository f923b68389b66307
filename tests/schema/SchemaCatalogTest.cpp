/*
 * Compares the schema's declarations, and the database its steps build, with the hand-kept lists
 * of names, then checks what upgrades do to older databases. The upgrade tests share one pattern:
 * migrate to a chosen version, write rows or change a view as an older database would have them,
 * migrate the rest of the way and read the result. That order matters, since a row written after
 * the last migration would prove nothing about the upgrade. Apart from the check of the
 * declarations, which needs no database, the tests work through the fixture's own database.
 */
#include "TestDatabase.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/SchemaMigrator.h"
#include "schema/SchemaCatalog.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Every table and view the windows, routines and reports of the system read or write. Kept
// here by hand, apart from the declarations, so that a table dropped from an area is caught.
const char* const expectedTables[] = {
    "BANCOS", "BANCOS_CONTAS", "BANCOS_CONTAS_CONVENIOS", "BOLETOS", "CCUSTO", "CELI", "CERTIFICADO_MATERIAL",
    "CERTIFICADO_MATERIAL_ENSAIO", "CERTIFICADO_MATERIAL_ITENS", "CERTIFICADO_MATERIAL_NORMA", "CEST", "CFOP",
    "CIDADES", "COMPRAS_COTACAO", "COMPRAS_PEDIDO", "COMPRAS_PEDIDO_ITENS", "COMPRAS_REQUISICAO", "CONTABILISTA",
    "COTACAO_CAMBIAL", "CRT", "CST_COFINS", "CST_ICMS", "CST_IPI", "CST_PIS", "C_PAGAR_RECEBER",
    "C_PAGAR_RECEBER_MOV", "C_PAGAR_RECEBER_MOV_SALDOS", "DOCUMENTO_ELETRONICO", "EMPRESAS", "ENTIDADE",
    "ENTIDADE_CONTATO", "ENTIDADE_ENDERECO", "ESTADOS", "ESTADOS_ALIQ_DESTINO", "ESTOQUE_DEPOSITOS",
    "ESTOQUE_DEPOSITOS_MOV_HISTORICO", "ESTOQUE_DEPOSITOS_PROD", "ESTOQUE_MOVIMENTOS", "FERIADOS", "FICHA_TECNICA",
    "FINALIDADE_PRODUTO", "FORMA_PGTO", "GRUPOS_EMPRESAS", "GRUPOS_EMPRESAS_EMPRESAS", "GRUPO_COMPRAS", "ITEM",
    "ITEM_ESPECIFICACOES", "ITEM_ESTRUTURA", "ITEM_ROTEIROS", "ITEM_ROTEIROS_OPERACOES", "LISTA_PRECO",
    "LISTA_PRECO_ITENS", "MAQUINAS_EQUIPAMENTOS", "MAQUINAS_EQUIPAMENTOS_IMAGENS", "MAQUINAS_EQUIPAMENTOS_MANUTENCAO",
    "MAQUINAS_EQUIPAMENTOS_MANUTENCAO_ITENS", "MOEDAS", "MOTIVO_DESON_ICMS", "MOTIVO_REFUGO", "NATUREZA_OPERACAO",
    "NCM", "NCM_EXCECOES_ESTADO", "NOTA_FISCAL_ENTRADA", "NOTA_FISCAL_ENTRADA_ITENS", "NOTA_FISCAL_SAIDA",
    "NOTA_FISCAL_SAIDA_ITENS", "NOTA_FISCAL_SAIDA_ITENS_DI", "NOTA_FISCAL_SAIDA_ITENS_DI_ADICAO",
    "NOTA_FISCAL_SAIDA_MODELOS", "OPERACOES", "ORCAMENTO", "ORCAMENTO_FOLLOWUP", "ORCAMENTO_ITENS",
    "ORCAMENTO_ITENS_ESTRUTURA", "ORDEM_PRODUCAO", "ORDEM_PRODUCAO_LANCAMENTO", "ORIGEM", "PAIS", "PCP",
    "PDF_PROTOTIPO", "PEDIDO_VENDA", "PEDIDO_VENDA_ITENS", "PLANO_DE_CONTAS", "PLANO_DE_CONTAS_MAPA", "RASTREIO",
    "RASTREIO_MOVIMENTOS", "R_MANUTENCAO", "R_MANUTENCAO_DOCUMENTOS", "SEGMENTO_MERCADO", "TERMOS_FISCAIS",
    "UNIDADES", "USUARIOS", "USUARIOS_EMPRESAS", "VALES", "VALES_ITENS",
};

// Besides the check that each view exists, the length of this list enters the total in
// NoTwoAreasDeclareTheSameName, so a view added to the declarations must be added here too.
const char* const expectedViews[] = {
    "CON_CERTIFICADO_MATERIAL", "CON_CERTIFICADO_MATERIAL_ITENS", "CON_CFOP", "CON_COMPRAS_PEDIDO",
    "CON_COMPRAS_PEDIDO_ITENS", "CON_COMPRAS_PEDIDO_ITENS_RECEBIDOS", "CON_COMPRAS_REQUISICAO",
    "CON_C_PAGAR_PROVISAO_DIARIA", "CON_C_PAGAR_RECEBER", "CON_C_PAGAR_RECEBER_MOV_FLUXO",
    "CON_C_PAGAR_TOTAL_BAIXAS_DIARIAS", "CON_C_RECEBER_PROVISAO_DIARIA", "CON_C_RECEBER_TOTAL_BAIXAS_DIARIAS",
    "CON_EFD_0200", "CON_EFD_C100", "CON_EFD_C100_ENTRADAS", "CON_EFD_C170", "CON_EFD_C170_ENTRADAS",
    "CON_EMPRESA_ENDERECO", "CON_EMPRESA_ENTIDADE", "CON_ENTIDADE_MARKETPLACE", "CON_ESTADOS_ALIQ_DESTINO",
    "CON_ESTOQUE_DEPOSITO_PROD", "CON_ITEM_ESTRUTURA_VALORIZADO", "CON_ITENS_LISTA", "CON_LISTA_PRECOS",
    "CON_NF_SAIDA_DASHBOARD", "CON_NF_SAIDA_ITENS", "CON_NOTA_FISCAL_ENTRADA", "CON_NOTA_FISCAL_ENTRADA_ULT_PRECO",
    "CON_ORCAMENTO", "CON_ORCAMENTOS_ENTIDADES_ULTIMO", "CON_ORCAMENTO_FOLLOWUP", "CON_ORCAMENTO_ITENS",
    "CON_ORCAMENTO_ITENS_ESTRUTURA", "CON_PCP", "CON_PEDIDO_ITENS_COM_DATA_PEDIDO", "CON_PEDIDO_VENDA",
    "CON_PEDIDO_VENDA_ITENS", "CON_PEDIDO_VENDA_ITENS_ESTRUTURA", "CON_PEDIDO_VENDA_SALDO",
    "CON_PLANO_DE_CONTAS_MAPA", "CON_RASTREABILIDADE_MANUTENCAO", "CON_RASTREIO_MOVIMENTOS", "CON_ROTEIRO_OPERACOES",
    "CON_USUARIO_EMPRESA",
};

// GoogleTest builds a new fixture object for each test, so a version, a row or a session setting
// left by one test is not carried to the next through m_database.
class SchemaCatalogTest : public ::testing::Test {
protected:
    platform::Database& db() { return m_database.db(); }
    // The table name is put into the statement as text because SQL takes no bound parameter for a
    // name; pass only literals.
    int count(const char* table) { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(); }
    testing_support::TestDatabase m_database;
};

TEST_F(SchemaCatalogTest, ANewDatabaseHoldsEveryTableAndView)
{
    platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate();
    for (const char* table : expectedTables)
        EXPECT_TRUE(db().tableExists(QLatin1String(table))) << "missing table " << table;
    for (const char* view : expectedViews)
        EXPECT_TRUE(db().viewExists(QLatin1String(view))) << "missing view " << view;
}

// Tables and views go into one set because a database keeps both in one namespace, where a view
// cannot take a table's name. Names are compared in upper case since unquoted SQL names ignore
// case.
TEST(SchemaCatalog, NoTwoAreasDeclareTheSameName)
{
    QSet<QString> names;
    const auto declare = [&names](const QString& name) {
        EXPECT_FALSE(names.contains(name.toUpper())) << "declared twice: " << name.toStdString();
        names.insert(name.toUpper());
    };
    for (const platform::TableDef& table : schema::allTables())
        declare(table.name());
    for (const platform::ViewDef& view : schema::allViews())
        declare(view.name);
    // Catches a declaration missing from the hand-kept lists, which the existence checks above
    // cannot see: they only look for names that are listed. A name declared twice enters the set
    // once, so it lowers this total as well.
    EXPECT_EQ(names.size(), qsizetype(std::size(expectedTables) + std::size(expectedViews)));
}

// The marks stored before marks had a time are stamped by the upgrade in UTC, as the marks written
// after it and the sweep that compares them, whatever the session's own time zone (here fourteen
// hours ahead of UTC, which a stamp in local time would put fourteen hours in the future).
TEST_F(SchemaCatalogTest, TheMarksStoredBeforeTheyHadATimeAreStampedInUtc)
{
    if (testing_support::TestDatabase::engine() != platform::Engine::Postgres)
        GTEST_SKIP() << "an embedded file's current time is UTC";
    // At this version COMMIT_MARKS takes a row with a token alone; the later steps give that row
    // its WRITTEN_AT.
    constexpr int kBeforeMarksHadATime = 20;
    platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate(kBeforeMarksHadATime);
    db().execute(QStringLiteral("INSERT INTO COMMIT_MARKS (TOKEN) VALUES (?)"), {QStringLiteral("0000000000000000000000000000000a")});
    // The setting belongs to the session, so it must be made on the connection that runs the
    // upgrade, and before it. Set afterwards, it could not show a stamp taken in local time.
    db().executeUnprepared(QStringLiteral("SET TIME ZONE 'Pacific/Kiritimati'"));
    platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate();
    // AT TIME ZONE 'UTC' turns the current time into a UTC timestamp without a zone, so the
    // difference from WRITTEN_AT does not depend on the session's zone. EPOCH gives it in seconds,
    // and ABS lets a stamp on either side of the present count as off.
    const double offSeconds = db().scalar(QStringLiteral("SELECT ABS(EXTRACT(EPOCH FROM WRITTEN_AT - CAST(CURRENT_TIMESTAMP AT TIME ZONE "
                                                             "'UTC' AS TIMESTAMP))) FROM COMMIT_MARKS"))
                                  .toDouble();
    // An hour leaves ample room for a slow run, while a stamp in local time would be 14 * 3600 =
    // 50400 seconds away.
    EXPECT_LT(offSeconds, 3600) << "stamped " << offSeconds << " s away from UTC";
}

TEST_F(SchemaCatalogTest, AnOlderDatabaseIsUpgradedWithoutLosingRowsAndASecondStartChangesNothing)
{
    platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate(1);
    const qint64 partner = db().insert(QStringLiteral("ENTIDADE"), QStringLiteral("ID_ENTIDADE"),
        {{QStringLiteral("RazaoSocial"), QStringLiteral("Usinagem Exemplo Ltda")}});
    // The company refers to the partner by its key, so the upgrade has to keep that key as well as
    // the row; the partner is looked up by the same key below.
    db().insert(QStringLiteral("EMPRESAS"), QStringLiteral("ID_EMPRESA"), {{QStringLiteral("ID_ENTIDADE"), partner}});

    platform::SchemaMigrator upgrade(db(), schema::allSchemaSteps());
    // The first step was run above, so each remaining step must run exactly once.
    EXPECT_EQ(upgrade.migrate(), int(schema::allSchemaSteps().size()) - 1);
    EXPECT_EQ(upgrade.currentVersion(), upgrade.latestVersion());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT RazaoSocial FROM ENTIDADE WHERE ID_ENTIDADE = ?"), {partner}).toString(),
        QStringLiteral("Usinagem Exemplo Ltda"));
    EXPECT_EQ(count("EMPRESAS"), 1);

    // Counted after the upgrade instead of compared with fixed numbers, so the lists of states and
    // cities may grow without a change here. A second start that put their rows in again would
    // raise the counts.
    const int states = count("ESTADOS");
    const int cities = count("CIDADES");
    EXPECT_EQ(platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate(), 0);
    EXPECT_EQ(count("ESTADOS"), states);
    EXPECT_EQ(count("CIDADES"), cities);
    EXPECT_EQ(count("ENTIDADE"), 1);
}

// A database whose bookkeeping documents view was made before it offered the invoice's purpose
// and means of payment (stood in for here by a view of the key alone) gets them by the upgrade:
// the exits file reads them of every document.
TEST_F(SchemaCatalogTest, TheBookkeepingDocumentsOfAnOlderDatabaseGetTheirPurposeAndMeansOfPayment)
{
    constexpr int kBeforeTheViewsHadThem = 21;
    platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate(kBeforeTheViewsHadThem);
    db().executeUnprepared(QStringLiteral("DROP VIEW CON_EFD_C100"));
    db().executeUnprepared(QStringLiteral("CREATE VIEW CON_EFD_C100 AS SELECT ID_NOTA_FISCAL_SAIDA FROM NOTA_FISCAL_SAIDA"));
    // The condition holds for no row, yet the engine must still resolve the three column names, so
    // the statement tells whether the view offers them even with no invoice stored.
    const QString read = QStringLiteral("SELECT FINALIDADE_EMISSAO, MEIO_PAGAMENTO, TIPO_PAGAMENTO FROM CON_EFD_C100 WHERE 1 = 0");
    // Shows that the narrow view really lacks the columns; without this, the check after the
    // upgrade could pass with nothing having been upgraded.
    EXPECT_THROW((void)db().selectOne(read), platform::DatabaseError);

    platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate();
    EXPECT_NO_THROW((void)db().selectOne(read));
}

} // namespace
