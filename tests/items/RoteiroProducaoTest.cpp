/*
 * Exercises items::RoteiroProducao directly on a test database: routings and steps are saved, then
 * read back through its own record and list calls or by SQL. A step refers to a saved item and a
 * saved routing, so the tests create those two first. Deletion sets EXCLUIDO and keeps the row,
 * which is why the checks count live rows and read flags.
 */
#include "EstoqueTestData.h"
#include "TestSession.h"

#include "items/RoteiroProducao.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace stock_test;

class Roteiros : public ::testing::Test {
protected:
    platform::Database& db() { return run.db(); }

    qint64 addUnit(const QString& unidade)
    {
        return db().insert(u"UNIDADES"_s, u"ID_Unidade"_s, { { u"Unidade"_s, unidade }, { u"EXCLUIDO"_s, false } });
    }

    qint64 liveSteps(qint64 idRoteiro)
    {
        return db()
            .scalar(u"SELECT COUNT(*) FROM ITEM_ROTEIROS_OPERACOES WHERE ID_ITEM_ROTEIRO = ? AND EXCLUIDO = ?"_s, { idRoteiro, false })
            .toLongLong();
    }

    testing_support::TestSession run;
    // Built from run.db(), so it has to stay declared after run. The "ana" given here is what the
    // first test reads back from USUARIO_CADASTRO.
    items::RoteiroProducao data { run.db(), { QDate(2025, 1, 2), QTime(8, 0), u"ana"_s } };
};

TEST_F(Roteiros, AStepKeepsItsUnitAndExactNumbers)
{
    const qint64 item = addItem(db(), u"EIXO"_s);
    const qint64 roteiro = data.salvarRoteiro(0, item, u"Usinagem"_s, {}, {});
    const qint64 mm = addUnit(u"MM"_s);
    items::RoteiroOperacao step;
    step.idItem = item;
    step.idRoteiro = roteiro;
    step.sequencia = u"10"_s;
    step.valor = dec("1.5");
    step.idUnidade = mm;
    step.ultimaEtapa = true;
    // Id 0 makes a new step; the returned id serves the reads and the edit below.
    const qint64 id = data.salvarOperacao(0, step, {});

    const auto stored = data.operacao(id);
    EXPECT_EQ(stored->int64(u"ID_Unidade"_s), mm);
    EXPECT_EQ(stored->decimal(u"Valor"_s), dec("1.5"));
    EXPECT_TRUE(stored->isNull(u"Valor_Min"_s));
    EXPECT_TRUE(stored->flag(u"Ultima_Etapa"_s));
    EXPECT_EQ(stored->text(u"USUARIO_CADASTRO"_s), u"ana"_s);

    // An edit writes the unit it is given, not the one the step had.
    step.idUnidade = addUnit(u"KG"_s);
    data.salvarOperacao(id, step, common::LoadedRecord::of(*data.operacao(id), items::RoteiroProducao::colunasOperacao()));
    EXPECT_EQ(data.operacao(id)->int64(u"ID_Unidade"_s), step.idUnidade);
}

TEST_F(Roteiros, DeletingARoutingDeletesItsStepsAndNoOthers)
{
    const qint64 item = addItem(db(), u"EIXO"_s);
    const qint64 usinagem = data.salvarRoteiro(0, item, u"Usinagem"_s, u"obs"_s, {});
    const qint64 pintura = data.salvarRoteiro(0, item, u"Pintura"_s, {}, {});
    // usinagem is named twice to get two steps and pintura one. All share one item, so a delete
    // that went by item would also take pintura's step.
    for (const qint64 roteiro : { usinagem, usinagem, pintura }) {
        items::RoteiroOperacao step;
        step.idItem = item;
        step.idRoteiro = roteiro;
        data.salvarOperacao(0, step, {});
    }
    // A third usinagem row, deleted beforehand, must not count as live.
    const qint64 alreadyDeleted = data.salvarOperacao(0, { .idItem = item, .idRoteiro = usinagem }, {});
    data.excluirOperacao(alreadyDeleted);
    ASSERT_EQ(liveSteps(usinagem), 2);

    data.excluirRoteiro(usinagem);
    EXPECT_TRUE(data.roteiro(usinagem)->flag(u"EXCLUIDO"_s));
    EXPECT_EQ(liveSteps(usinagem), 0);
    EXPECT_EQ(liveSteps(pintura), 1);
    EXPECT_FALSE(data.roteiro(pintura)->flag(u"EXCLUIDO"_s));

    int listed = 0;
    platform::Query rows = data.roteiros(item);
    while (rows.next())
        ++listed;
    EXPECT_EQ(listed, 1);
}

// Sequencia is free text: step numbers are listed in number order, other texts after them.
TEST_F(Roteiros, StepsAreListedWholeNumbersFirstInNumberOrder)
{
    const qint64 item = addItem(db(), u"EIXO"_s);
    const qint64 roteiro = data.salvarRoteiro(0, item, u"Usinagem"_s, {}, {});
    // As plain text "10" and "100" would come before "2". The 20-digit number is too large for a
    // signed 64-bit integer, so the order can't rest on such a conversion.
    for (const QString& sequencia : { u"10"_s, u"2"_s, u"Solda"_s, u"9"_s, QString(), u"100"_s, u"A"_s, u"12345678901234567890"_s })
        data.salvarOperacao(0, { .idItem = item, .idRoteiro = roteiro, .sequencia = sequencia }, {});

    QStringList order;
    platform::Query rows = data.operacoes(roteiro);
    // The step saved with QString() reads back as null and comes last.
    while (rows.next())
        order << (rows.isNull(u"Sequencia"_s) ? u"(vazio)"_s : rows.text(u"Sequencia"_s));
    EXPECT_EQ(order, (QStringList { u"2"_s, u"9"_s, u"10"_s, u"100"_s, u"12345678901234567890"_s, u"A"_s, u"Solda"_s, u"(vazio)"_s }));
}

} // namespace
