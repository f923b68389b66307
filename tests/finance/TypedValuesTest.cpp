// The ledger's title and settlement saves and the bank slip's save against every hostile text,
// on either engine: each text is stored exactly or refused naming the box by its caption.
#include "FullSchema.h"
#include "TestDatabase.h"
#include "TypedValueTable.h"

#include "finance/BoletosRegister.h"
#include "finance/Settlements.h"
#include "finance/TitleRoutines.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace testing_support;

namespace {

constexpr qint64 kTypedEmpresa = 1;

// The tests share one pattern: put a typed text into one box of an otherwise valid record, save it
// through the real routines, and return either the new key or the refusal text. A second callback
// then reads the column back by that key for comparison.
class TypedValues : public ::testing::Test {
protected:
    platform::Database& db() { return m_database.db(); }
    // Table and column names cannot be bound as parameters, so they are placed into the statement
    // and only the key is bound. The names must come from the tables in this file, not from the
    // typed texts.
    QVariant stored(const QString& table, const QString& key, const TypedBox& box, qint64 id)
    {
        return db().scalar(u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(QString::fromUtf8(box.column), table, key), { id });
    }
    // Counts the whole table, so a row written by a refused save shows up whatever it contains.
    qint64 rows(const QString& table) { return db().scalar(u"SELECT COUNT(*) FROM %1"_s.arg(table)).toLongLong(); }

    TestDatabase m_database { fullSchemaTemplate() };
    const common::AuditStamp m_stamp { QDate(2026, 3, 2), QTime(10, 30), u"ANA"_s };
    // Built from m_stamp, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    const finance::TitleAuthor m_author { kTypedEmpresa, m_stamp };
};

// The required boxes hold valid values, so a refusal comes from the one box that a run overwrites.
finance::TitleFormTexts titleTexts()
{
    finance::TitleFormTexts texts;
    texts.receber = true;
    texts.titulo = u"77-1"_s;
    texts.vencimento = u"31/01/2024"_s;
    texts.valor = u"100,00"_s;
    texts.valorPago = u"0,00"_s;
    texts.idEntidade = 5;
    return texts;
}

TEST_F(TypedValues, TitleBoxesStoreExactlyOrRefuseNamingTheBox)
{
    using finance::TitleFormTexts;
    // The blank-box message names the title number "Título"; an empty NF-e box stores the number 0.
    const std::vector<RecordBox<TitleFormTexts>> table {
        { { "NF-e", "NotaFiscal", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &TitleFormTexts::nfe },
        { { "Dt. Lanç", "Data_Lancamento", BoxKind::Date, "SRRRRRRRRRRRRRR" }, &TitleFormTexts::dataLancamento },
        { { "Dt. Emissão", "Data_Emissao", BoxKind::Date, "SRRRRRRRRRRRRRR" }, &TitleFormTexts::dataEmissao },
        { { "Titulo", "Titulo", BoxKind::Text, "RSSSSSSSSSSRSRS", false, "Título" }, &TitleFormTexts::titulo },
        { { "Vencimento", "Data_Vencimento", BoxKind::Date, "RRRRRRRRRRRRRRR" }, &TitleFormTexts::vencimento },
        { { "Parcela", "Parcela_Atual", BoxKind::Whole, "SRRRRRSRRRRRRRR", true }, &TitleFormTexts::parcelaAtual },
        { { "Total Parcelas", "Parcelas_Totais", BoxKind::Whole, "SRRRRRSRRRRRRRR", true }, &TitleFormTexts::parcelasTotais },
        { { "Valor do Título", "Valor", BoxKind::Number, "RRRRRRSRRRSRRRR" }, &TitleFormTexts::valor },
        { { "Desconto (-)", "Valor_Desconto", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &TitleFormTexts::desconto },
        { { "Acréscimo (+)", "Valor_Acrescimo", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &TitleFormTexts::acrescimo },
        { { "Meio de Pagamento", "MODO_PAGAMENTO", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &TitleFormTexts::modoPagamento },
        { { "Observações", "OBS", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &TitleFormTexts::obs },
    };
    // Shared by both callbacks: the save notes which NF-e text was typed, and the read needs it to
    // tell an empty box from a typed 0. Each read must therefore follow its own save.
    QString typedNfe;
    runTypedRecordTable<TitleFormTexts>(
        table,
        [&](const TypedBox& box, QString TitleFormTexts::*member, const QString& typed) {
            TitleFormTexts texts = titleTexts();
            texts.*member = typed;
            typedNfe = texts.nfe;
            // Taken before the check, so a refused form can be shown to have added no title.
            const qint64 before = rows(u"C_PAGAR_RECEBER"_s);
            const auto checked = finance::checkTitleForm(db(), texts);
            if (const auto* refusal = std::get_if<finance::TitleFormRefusal>(&checked)) {
                EXPECT_EQ(rows(u"C_PAGAR_RECEBER"_s), before) << box.caption;
                return SaveOutcome { 0, refusal->text };
            }
            try {
                // A text can be refused at two stages: by the form check, as a value, or by the
                // save, as a TitleError. Both end up as an outcome with key 0 and the message, so
                // the table need not know which stage refused. Other exceptions are not caught and
                // fail the test.
                return SaveOutcome { finance::SALVAR_FINANCEIRO(db(), m_author, 0, std::get<finance::TitleRow>(checked), 1, false), {} };
            } catch (const finance::TitleError& error) {
                return SaveOutcome { 0, QString::fromUtf8(error.what()) };
            }
        },
        [&](const TypedBox& box, qint64 id) {
            const QVariant value = stored(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, box, id);
            // The column name is a C string, so qstrcmp compares its characters; a plain
            // comparison would compare addresses.
            if (qstrcmp(box.column, "NotaFiscal") != 0 || !typedNfe.isEmpty())
                return value;
            EXPECT_EQ(value.toString(), u"0"_s) << "an empty NF-e box";
            // The stored 0 has been checked just above. A null value is handed back in its place,
            // so the comparison sees an empty box as empty.
            return QVariant();
        });
}

TEST_F(TypedValues, SettlementBoxesStoreExactlyOrRefuseNamingTheBox)
{
    finance::TitleFormTexts texts = titleTexts();
    // The settlements stored by this test all go to this one title. The large value leaves room
    // for many of 1,00 without using up the balance.
    texts.valor = u"1.000.000,00"_s;
    const qint64 title = finance::SALVAR_FINANCEIRO(db(), m_author, 0, std::get<finance::TitleRow>(finance::checkTitleForm(db(), texts)), 1, false);
    using finance::SettlementTexts;
    // A settlement needs its date and an amount above 0.
    const std::vector<RecordBox<SettlementTexts>> table {
        { { "Data Baixa", "Data_Baixa", BoxKind::Date, "RRRRRRRRRRRRRRR" }, &SettlementTexts::dataBaixa },
        { { "Valor", "Valor_Baixa", BoxKind::Number, "RRRRRRRRRRSRRRR" }, &SettlementTexts::valor },
        { { "Meio de Pagamento", "MODO_PAGAMENTO", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &SettlementTexts::meioPagamento },
        { { "Observações da Baixa", "OBS", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &SettlementTexts::obs },
    };
    runTypedRecordTable<SettlementTexts>(
        table,
        [&](const TypedBox& box, QString SettlementTexts::*member, const QString& typed) {
            // Starts from a valid date and amount for each text, then overwrites the box under
            // test, which may be one of those two.
            SettlementTexts boxes { u"02/03/2026"_s, u"1,00"_s, {}, {} };
            boxes.*member = typed;
            const qint64 before = rows(u"C_PAGAR_RECEBER_MOV"_s);
            finance::SettlementEntry entry;
            // An empty string means the texts were accepted and entry has been filled. Otherwise
            // entry must not be used, and the movement table must still have the same number of
            // rows.
            if (QString refusal = finance::readSettlementTexts(db(), boxes, entry); !refusal.isEmpty()) {
                EXPECT_EQ(rows(u"C_PAGAR_RECEBER_MOV"_s), before) << box.caption;
                return SaveOutcome { 0, refusal };
            }
            const finance::SettlementResult result = finance::LANCAR_BAIXA(db(), m_stamp, kTypedEmpresa, title, entry);
            // The second stage refuses with a code instead of a text, so it is translated here
            // before the caption can be looked for.
            if (!result.written())
                return SaveOutcome { 0, finance::settlementRefusalText(result.refusal) };
            // This is the key of the settlement row, not of the title, because the typed values
            // are read back from the movement table.
            return SaveOutcome { result.ID_C_PAGAR_RECEBER_MOV, {} };
        },
        [&](const TypedBox& box, qint64 id) { return stored(u"C_PAGAR_RECEBER_MOV"_s, u"ID_C_PAGAR_RECEBER_MOV"_s, box, id); });
}

TEST_F(TypedValues, SlipBoxesStoreExactlyOrRefuseNamingTheBox)
{
    using finance::BoletosRegister;
    // Slip amounts are never negative; an empty one is 0.
    std::vector<TypedBox> boxes {
        { "Nosso Número", "NOSSO_NUMERO", BoxKind::Text, "SSSSSSSSSSSRSRS" },
        { "Documento", "NUMERO_DOCUMENTO", BoxKind::Text, "SSSSSSSSSSSSSRS" },
        { "Espécie", "DOC_ESPECIE", BoxKind::Text, "SSSSSSSSSSSSSRS" },
        { "Local de Pagamento", "LOCAL_PAGAMENTO", BoxKind::Text, "SSSSSSSSSSSRSRS" },
        { "Cód.Multa", "CODIGO_MULTA", BoxKind::Text, "SSSSSSSSSSSSSRS" },
    };
    // Every amount and date box, named as the register names it (kept alive here).
    const QStringList columns = BoletosRegister::amountColumns() + BoletosRegister::dateColumns();
    // The boxes keep bare pointers into these byte arrays, so the arrays must outlive the run.
    // Each column adds exactly two entries, caption and name, and the space is reserved up front
    // so the vector does not grow while pointers are held.
    std::vector<QByteArray> names;
    names.reserve(2 * std::size_t(columns.size()));
    for (const QString& column : columns) {
        names.push_back(BoletosRegister::caption(column).toUtf8());
        names.push_back(column.toUtf8());
        // The caption was pushed before the column name, so it is the last entry but one. Changing
        // the order of those two pushes would swap caption and column in the box.
        if (BoletosRegister::amountColumns().contains(column))
            boxes.push_back({ names[names.size() - 2].constData(), names.back().constData(), BoxKind::Number, "SRRRRRSRRRSRRRR", true });
        else
            boxes.push_back({ names[names.size() - 2].constData(), names.back().constData(), BoxKind::Date, "SRRRRRRRRRRRRRR" });
    }
    // The trailing underscore is needed because register is a reserved word in C++.
    BoletosRegister register_ { db(), kTypedEmpresa };
    runTypedBoxTable(
        boxes,
        [&](const TypedBox& box, const QString& typed) {
            finance::BoletoInput input;
            // Texts are keyed by column name, so the same name leads to the box on the way in and
            // to the stored value on the way back. The other boxes are left out of the input.
            input.texts.insert(QString::fromUtf8(box.column), typed);
            const qint64 before = rows(u"BOLETOS"_s);
            const finance::BoletoSaveResult saved = register_.save(0, input, m_stamp, {});
            // The register reports a refusal in its result instead of throwing, so the row count
            // is compared only when there is a refusal text.
            if (!saved.refusal.isEmpty()) {
                EXPECT_EQ(rows(u"BOLETOS"_s), before) << box.caption;
            }
            return SaveOutcome { saved.id, saved.refusal };
        },
        [&](const TypedBox& box, qint64 id) { return stored(u"BOLETOS"_s, u"ID_BOLETO"_s, box, id); });
}

} // namespace
