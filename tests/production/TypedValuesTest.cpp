// The machine editor's save against every hostile text, on either engine.
#include "ProductionFixture.h"
#include "TypedValueTable.h"

#include "production/MachineRecords.h"

namespace {

using namespace production_test;
using namespace testing_support;
using production::MachineInput;

class TypedValues : public ProductionFixture { };

TEST_F(TypedValues, MachineBoxesStoreExactlyOrRefuseNamingTheBox)
{
    using Text = QString MachineInput::*;
    const std::vector<std::pair<TypedBox, Text>> table {
        // The description (an indexed text) waits for its declared length: PostgreSQL's index
        // cannot hold 10,000 letters, so its table row comes with that length.
        { { "Vida Útil  Horas", "Vida_Util", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &MachineInput::vidaUtil },
        { { "Periodicidade Manut. Preventiva por Ciclo de Peças", "Periodicidade_Manutencao", BoxKind::Whole, "SRRRRRSRRRRRRRR", true },
            &MachineInput::periodicidade },
        { { "Período Dias", "Preventiva_Periodo_Dia", BoxKind::Whole, "SRRRRRSRRRRRRRR", true }, &MachineInput::periodoDias },
        { { "Ativo/Revanda", "Ativo_Revenda", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &MachineInput::ativoRevenda },
        { { "Status do Item", "Status", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &MachineInput::status },
        { { "Ano Fabricação", "Ano_Fabricacao", BoxKind::Whole, "SRRRRRSRRRRRRRR" }, &MachineInput::anoFabricacao },
        { { "Alt.mm", "Altura", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &MachineInput::altura },
        { { "Peso", "Peso", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &MachineInput::peso },
    };
    std::vector<TypedBox> boxes;
    for (const auto& [box, text] : table)
        boxes.push_back(box);
    const auto textOf = [&table](const TypedBox& box) {
        for (const auto& [candidate, text] : table) {
            if (qstrcmp(candidate.column, box.column) == 0)
                return text;
        }
        return Text {};
    };
    runTypedBoxTable(
        boxes,
        [&](const TypedBox& box, const QString& typed) {
            MachineInput input;
            input.descricao = u"Torno"_s;
            input.*textOf(box) = typed;
            const qint64 before = db().scalar(u"SELECT COUNT(*) FROM MAQUINAS_EQUIPAMENTOS"_s).toLongLong();
            const production::RecordSave saved = production::saveMachine(db(), stamp, 1, 0, input);
            if (saved.refused()) {
                EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM MAQUINAS_EQUIPAMENTOS"_s).toLongLong(), before) << box.caption;
            }
            return SaveOutcome { saved.id, saved.refusal };
        },
        [&](const TypedBox& box, qint64 id) {
            return db().scalar(
                u"SELECT %1 FROM MAQUINAS_EQUIPAMENTOS WHERE ID_MAQUINA_EQUIPAMENTO = ?"_s.arg(QString::fromUtf8(box.column)), { id });
        });
}

} // namespace
