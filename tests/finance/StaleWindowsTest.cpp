// A bank slip open on one workstation while another (a second connection) deletes it: the save
// and the delete are refused with the message that names what happened, and nothing is written.
#include "FullSchema.h"
#include "TestDatabase.h"
#include "ChangedMeanwhile.h"

#include "finance/BoletosRegister.h"
#include "finance/Settlements.h"
#include "finance/TitleRoutines.h"
#include "finance/TitleWriter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(StaleWindows, ASlipDeletedElsewhereIsNeitherSavedNorDeletedAgain)
{
    testing_support::TestDatabase database {testing_support::fullSchemaTemplate()};
    platform::Database& db = database.db();
    const common::AuditStamp mine {QDate(2026, 3, 5), QTime(10, 0), u"ANA"_s};
    const common::AuditStamp theirs {QDate(2026, 3, 5), QTime(9, 0), u"BIA"_s};
    finance::BoletosRegister boletos {db, 1};
    enum class Write { Save, Delete };
    for (const Write write : {Write::Save, Write::Delete}) {
        SCOPED_TRACE(write == Write::Save ? "save" : "delete");
        finance::BoletoInput input;
        input.texts.insert(u"NOSSO_NUMERO"_s, write == Write::Save ? u"71"_s : u"72"_s);
        const finance::BoletoSaveResult stored = boletos.save(0, input, mine);
        ASSERT_EQ(stored.refusal, QString());

        auto other = database.openAnother();
        ASSERT_TRUE((finance::BoletosRegister {*other, 1}.remove(stored.id, theirs)));

        if (write == Write::Save) {
            input.texts.insert(u"NUMERO_DOCUMENTO"_s, u"Qz'rWm"_s);
            EXPECT_EQ(boletos.save(stored.id, input, mine).refusal, finance::kSlipDeletedElsewhere);
        } else {
            EXPECT_FALSE(boletos.remove(stored.id, mine));
        }
        const auto row = db.selectOne(u"SELECT NUMERO_DOCUMENTO, USUARIO_ULT_ALT, EXCLUIDO FROM BOLETOS WHERE ID_BOLETO = ?"_s, {stored.id});
        EXPECT_TRUE(row->isNull(u"NUMERO_DOCUMENTO"_s));
        EXPECT_EQ(row->text(u"USUARIO_ULT_ALT"_s), u"BIA"_s);
        EXPECT_TRUE(row->flag(u"EXCLUIDO"_s));
    }
}

// A title open in the title editor while another workstation cancels or deletes its document
// (which marks the document's titles) or deletes the title itself.
TEST(StaleWindows, ATitleWhoseDocumentWentElsewhereIsNeitherSavedNorDeletedAgain)
{
    testing_support::TestDatabase database {testing_support::fullSchemaTemplate()};
    platform::Database& db = database.db();
    const finance::TitleAuthor mine {1, {QDate(2026, 3, 5), QTime(10, 0), u"ANA"_s}};
    const finance::TitleAuthor theirs {1, {QDate(2026, 3, 5), QTime(9, 0), u"BIA"_s}};
    struct Case {
        const char* what;
        bool titleOnly; // the title deleted by itself, not through its document
        QString told;
    };
    const Case cases[] = {
        {"document cancelled or deleted", false, finance::kTitleCancelledElsewhereMessage},
        {"title deleted", true, finance::kTitleDeletedElsewhereMessage},
    };
    int document = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        finance::TitleRow row;
        row.titulo = u"NF-%1"_s.arg(++document);
        row.dataVencimento = QDate(2026, 4, 5);
        row.valor = *platform::Decimal::fromSql(u"100.00"_s);
        row.pagar = true;
        const finance::TitleDocument invoice {finance::TitleDocumentKind::NotaFiscalSaida, 900 + document};
        const qint64 title = finance::insertTitleRow(db, mine, row, &invoice);

        auto other = database.openAnother();
        if (c.titleOnly)
            ASSERT_TRUE(finance::EXCLUIR_TITULOS_MANUALMENTE(*other, theirs, title));
        else
            ASSERT_EQ(finance::cancelDocumentTitles(*other, theirs, invoice), 1);

        row.valor = *platform::Decimal::fromSql(u"250.00"_s);
        try {
            (void)finance::SALVAR_FINANCEIRO(db, mine, title, row, 1, false);
            ADD_FAILURE() << "saved";
        } catch (const finance::TitleError& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), c.told);
        }
        EXPECT_FALSE(finance::EXCLUIR_TITULOS_MANUALMENTE(db, mine, title));
        const auto stored = db.selectOne(u"SELECT Valor, USUARIO_ULT_ALT FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, {title});
        EXPECT_EQ(stored->decimal(u"Valor"_s), *platform::Decimal::fromSql(u"100.00"_s));
        EXPECT_EQ(stored->text(u"USUARIO_ULT_ALT"_s), u"BIA"_s);
    }
}

// A settlement open for correction while another workstation cancels the title with its
// document or deletes the title by hand: the correction is refused as every title write is, and
// the settlement and the title's totals stay as they were (paid 10, not 20).
TEST(StaleWindows, LeanedOnTitleASettlementCorrectionIntoACancelledOrDeletedTitleIsRefused)
{
    testing_support::TestDatabase database {testing_support::fullSchemaTemplate()};
    platform::Database& db = database.db();
    const finance::TitleAuthor mine {1, {QDate(2026, 3, 5), QTime(10, 0), u"ANA"_s}};
    const finance::TitleAuthor theirs {1, {QDate(2026, 3, 5), QTime(9, 0), u"BIA"_s}};
    const auto money = [](const char* text) { return *platform::Decimal::fromSql(QString::fromLatin1(text)); };
    struct Case {
        const char* what;
        bool titleOnly;
        finance::SettlementRefusal refusal;
        QString told;
    };
    const Case cases[] = {
        {"title cancelled with its invoice", false, finance::SettlementRefusal::TitleCancelledElsewhere,
         u"Este título foi cancelado em outra estação."_s},
        {"title deleted by hand", true, finance::SettlementRefusal::TitleDeletedElsewhere, u"Este título foi excluído em outra estação."_s},
    };
    int document = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        finance::TitleRow row;
        row.titulo = u"NF-%1"_s.arg(++document);
        row.dataVencimento = QDate(2026, 4, 5);
        row.valor = money("100.00");
        row.receber = true;
        const finance::TitleDocument invoice {finance::TitleDocumentKind::NotaFiscalSaida, 700 + document};
        const qint64 title = finance::insertTitleRow(db, mine, row, &invoice);
        finance::SettlementEntry entry;
        entry.Data_Baixa = QDate(2026, 3, 5);
        entry.Valor_Baixa = money("10.00");
        entry.OBS = u"pRx parcial"_s;
        const finance::SettlementResult paid = finance::LANCAR_BAIXA(db, mine.stamp, 1, title, entry);
        ASSERT_TRUE(paid.written()) << finance::settlementRefusalText(paid.refusal).toStdString();
        const auto stored = [&] {
            const auto settlement = db.selectOne(u"SELECT Valor_Baixa, OBS, USUARIO_ULT_ALT FROM C_PAGAR_RECEBER_MOV "
                                                 u"WHERE ID_C_PAGAR_RECEBER_MOV = ?"_s,
                {paid.ID_C_PAGAR_RECEBER_MOV});
            const auto totals = db.selectOne(u"SELECT Valor_Pago, Valor_Saldo FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, {title});
            return QStringList {settlement->text(u"Valor_Baixa"_s), settlement->text(u"OBS"_s), settlement->text(u"USUARIO_ULT_ALT"_s),
                                totals->text(u"Valor_Pago"_s), totals->text(u"Valor_Saldo"_s)};
        };
        const QStringList before = stored();

        auto other = database.openAnother();
        if (c.titleOnly)
            ASSERT_TRUE(finance::EXCLUIR_TITULOS_MANUALMENTE(*other, theirs, title));
        else
            ASSERT_EQ(finance::cancelDocumentTitles(*other, theirs, invoice), 1);

        entry.Valor_Baixa = money("20.00");
        const finance::SettlementResult corrected = finance::CORRIGE_BAIXA(db, mine.stamp, 1, paid.ID_C_PAGAR_RECEBER_MOV, entry);
        EXPECT_FALSE(corrected.written());
        EXPECT_EQ(corrected.refusal, c.refusal);
        EXPECT_EQ(finance::settlementRefusalText(corrected.refusal), c.told);
        EXPECT_EQ(stored(), before);
    }
}

// The ledger's title window saving a title another workstation saved since it was opened.
TEST(StaleWindows, ChangedMeanwhileTheTitleWindowsLaterSaveIsRefused)
{
    testing_support::TestDatabase database {testing_support::fullSchemaTemplate()};
    platform::Database& db = database.db();
    const finance::TitleAuthor mine {1, {QDate(2026, 3, 5), QTime(10, 0), u"ANA"_s}};
    finance::TitleRow row;
    row.titulo = u"AV-1"_s;
    row.dataVencimento = QDate(2026, 4, 5);
    row.valor = *platform::Decimal::fromSql(u"100.00"_s);
    row.pagar = true;
    const qint64 title = finance::insertTitleRow(db, mine, row);

    const testing_support::SavedBackEditor<qint64> editor {"title window", u"O Título foi alterado em outra estação."_s,
        [](platform::Database& db, const qint64& id) { return finance::CARREGA_FINANCEIRO_EDITANDO(db, 1, id)->loaded; },
        [&](platform::Database& db, const qint64& id, const common::LoadedRecord& loaded, bool first) {
            // A types the value, B the notes.
            finance::TitleRow typed = finance::CARREGA_FINANCEIRO_EDITANDO(db, 1, id)->row;
            if (first)
                typed.valor = *platform::Decimal::fromSql(u"180.00"_s);
            else
                typed.obs = u"Pago em duas vezes, qRz"_s;
            return testing_support::refusalOf<finance::TitleError>(
                [&] { (void)finance::SALVAR_FINANCEIRO(db, mine, id, typed, 1, false, loaded); });
        },
        [](platform::Database& db, const qint64& id) {
            const auto stored = db.selectOne(u"SELECT Valor, OBS FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, {id});
            return stored->text(u"Valor"_s) + u" | "_s + stored->text(u"OBS"_s);
        }};
    const auto other = database.openAnother();
    testing_support::expectTheLaterSaveRefused(db, *other, editor, title);
}

} // namespace
