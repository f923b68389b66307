// What a panel's save stores, against what leaving it asks: a change the save stores asks on every
// way out and is stored as shown by the save; a value the save would refuse is refused, naming its
// box, never stored as none; a panel whose window stores nothing asks nothing; a box typed into
// and set back asks nothing.
#include "MouseWork.h"
#include "ScreenCheck.h"
#include "ScreensDocuments.h"
#include "ScreensFixture.h"
#include "StoredRow.h"
#include "WindowDriver.h"

#include "app/EveryWindow.h"
#include "common/ui/desk/SearchWindowRegistry.h"
#include "common/ui/desk/WindowRegistry.h"
#include "platform/data/Database.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "shell/ui/MDI.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>

namespace {

using namespace Qt::StringLiterals;
using platform::DialogAnswer;
using testing_support::Left;
using testing_support::Screens;
using testing_support::Way;
using testing_support::leaveAnswering;
using testing_support::leftNothing;
using testing_support::ways;

// A click at the box's end and the text typed there, key by key, as a clerk adds to a box.
void typeAtEnd(QWidget* window, const QString& name, const QString& text)
{
    auto* box = testing_support::find<QLineEdit>(window, name);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(testing_support::usableOnScreen(box)) << name.toStdString();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() / 2));
    QTest::keyClick(box, Qt::Key_End);
    testing_support::typeKeys(box, text);
    QApplication::processEvents();
}

// The partner search opened by the window's button, the partner of that name typed and its row
// double-clicked; then the clerk comes back to the panel with a click on its edge.
void pickPartner(QWidget* window, const QString& button, const QString& name, QWidget* panel)
{
    testing_support::click(window, button);
    QApplication::processEvents();
    QWidget* search = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && !search)
            search = top->objectName() == u"Form_ENTIDADE_PESQUISA"_s ? top : top->findChild<QWidget*>(u"Form_ENTIDADE_PESQUISA"_s);
    ASSERT_NE(search, nullptr) << "PESQUISAR opened no search";
    auto* text = testing_support::find<QLineEdit>(search, u"txt_pesquisaentidade"_s);
    ASSERT_NE(text, nullptr);
    QTest::mouseClick(text, Qt::LeftButton, {}, text->rect().center());
    testing_support::typeKeys(text, name);
    auto* rows = testing_support::find<platform::ListView>(search, u"lstv_Entidades_busca"_s);
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([rows, name] { return rows->rowCount() == 1 && testing_support::rowWith(rows, 1, name) == 0; }, 10000))
        << "the search did not find " << name.toStdString();
    testing_support::doubleClickRow(rows, 0);
    QApplication::processEvents();
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(1, 1));
    QApplication::processEvents();
}

// Every way out answered No: one question each, the window and what the change shows kept.
void expectEveryWayAsks(const QPointer<QWidget>& window, QPushButton* own, const QPointer<QWidget>& panel,
    const std::function<QString()>& shown)
{
    testing_support::expectEveryWayAsksAndNoKeeps(window, own, panel, shown);
}

// The title bar's ✕ closes the window and asks nothing; `after` names what the clerk did.
void expectClosesByTitleBarWithoutAsking(QPointer<QWidget> window, const char* after)
{
    testing_support::QuestionsOnScreen questions;
    try {
        testing_support::closeByTitleBar(window);
    } catch (const std::logic_error& asked) {
        ADD_FAILURE() << after << ", it asked " << asked.what();
    }
    QApplication::processEvents();
    EXPECT_TRUE(window.isNull() || !window->isVisible()) << after << ", it stayed open";
}

// Every way out asks nothing and leaves.
void expectLeavesWithoutAsking(QPointer<QWidget> window, QPushButton* own)
{
    // The panel's own way out first, the title bar's ✕ last.
    for (auto way = ways().rbegin(); way != ways().rend(); ++way) {
        SCOPED_TRACE(way->how);
        if (window.isNull() || !window->isVisible())
            break;
        if (way->isOwn() && (!own || !own->isVisible()))
            continue;
        testing_support::QuestionsOnScreen questions;
        try {
            way->leave(window, own);
        } catch (const std::logic_error& asked) {
            ADD_FAILURE() << "asked " << asked.what();
        }
        QApplication::processEvents();
        EXPECT_EQ(testing_support::messageTexts(*questions).count(testing_support::kLeavingQuestion), 0);
    }
}

// The save clicked with its questions answered Yes; what it told.
QStringList save(QWidget* window, const QString& button)
{
    testing_support::QuestionsOnScreen saving;
    for (int i = 0; i < 3; ++i)
        saving->answerMessage(DialogAnswer::Yes);
    testing_support::click(window, button);
    QApplication::processEvents();
    return testing_support::messageTexts(*saving);
}

class SaveAgainstLeaving : public Screens {
protected:
    void SetUp() override
    {
        Screens::SetUp();
        // The windows' search buttons open the program's search windows, as at login.
        app::registerEveryWindow(m_unused, desk::searchWindowRegistry());
        desk::searchWindowRegistry().preload(m_mdi.get());
    }

    platform::Database& db() { return m_run.db(); }
    [[nodiscard]] qint64 company() { return m_run.session().login.ID_EMPRESA_LOGADA; }
    // The quotation window opened on a stored quotation, its stored line opened from the list;
    // null (and a failure) when one of the steps could not be taken.
    [[nodiscard]] QPointer<QWidget> openStoredQuotationLine()
    {
        const qint64 quotation = testing_support::storedQuotation(db(), company());
        const qint64 line = testing_support::storedQuotationLine(db(), quotation);
        QPointer<QWidget> window = open(u"Form_Orcamento"_s);
        const bool opened = !window.isNull() && testing_support::openQuotation(window, quotation)
            && testing_support::openListed(window, u"lstv_Orcamento_Itens"_s, line);
        EXPECT_TRUE(opened) << "the stored quotation line did not open";
        return opened ? window : QPointer<QWidget>();
    }
    [[nodiscard]] qint64 partner(const QString& name)
    {
        return db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
            { { u"RazaoSocial"_s, name }, { u"Fantasia"_s, name }, { u"Tipo_Cliente"_s, true }, { u"EXCLUIDO"_s, false } });
    }

    desk::WindowRegistry m_unused;
};

// The quotation header's freight and a customer picked through the search: both ask on every
// way out, and the header's CONFIRMAR stores both as shown.
TEST_F(SaveAgainstLeaving, TheQuotationHeadersFreightAndPickedCustomerAskAndItsConfirmarStoresThem)
{
    const qint64 quotation = testing_support::storedQuotation(db(), company());
    const qint64 other = partner(u"Gama Fundição qsal"_s);
    QPointer<QWidget> window = open(u"Form_Orcamento"_s);
    ASSERT_FALSE(window.isNull());
    ASSERT_TRUE(testing_support::openQuotation(window, quotation));
    QPointer<QWidget> header = testing_support::find<QWidget>(window, u"frm_Cabecalho"_s);
    auto* freight = testing_support::find<platform::ComboBox>(window, u"cbo_TipoFrete"_s);
    const QString cif = u"CIF - por conta do Fornecedor"_s;
    testing_support::pickFromList(freight, cif);
    ASSERT_EQ(freight->currentText(), cif);
    pickPartner(window, u"cmd_Busca_entidade"_s, u"Gama Fundição qsal"_s, header);
    ASSERT_FALSE(HasFatalFailure());
    auto* customer = testing_support::find<QLineEdit>(window, u"txt_cliente"_s);
    ASSERT_EQ(customer->text(), u"Gama Fundição qsal"_s);
    QPointer<QPushButton> back = testing_support::find<QPushButton>(window, u"cmd_fechar_registro"_s);
    expectEveryWayAsks(window, back, header, [freight, customer] { return freight->currentText() + u'|' + customer->text(); });
    ASSERT_FALSE(window.isNull());

    const QStringList told = save(window, u"cmd_SalvarOrcamento"_s);
    EXPECT_TRUE(told.contains(u"Salvo com Sucesso."_s)) << told.join(u" | "_s).toStdString();
    const auto stored = db().selectOne(u"SELECT Tipo_Frete, ID_ENTIDADE FROM ORCAMENTO WHERE ID_ORCAMENTO = ?"_s, { quotation });
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->text(u"Tipo_Frete"_s), cif);
    EXPECT_EQ(stored->int64(u"ID_ENTIDADE"_s), other);
    expectLeavesWithoutAsking(window, back);
}

// A stored voucher's number, freight, notes and a customer picked through the search: each asks
// on every way out, and the voucher's CONFIRMAR stores them as shown.
TEST_F(SaveAgainstLeaving, AStoredVouchersBoxesAndPickedCustomerAskAndItsConfirmarStoresThem)
{
    const qint64 voucher = testing_support::storedVoucher(db(), company(), m_run.session().DATA_SERVIDOR);
    const qint64 other = partner(u"Areal Epsilon qsal"_s);
    QPointer<QWidget> window = open(u"Form_VALES"_s);
    ASSERT_FALSE(window.isNull());
    ASSERT_TRUE(testing_support::openListed(window, u"lstV_Vales"_s, voucher));
    QPointer<QWidget> panel = testing_support::find<QWidget>(window, u"frame_AdicionarVales"_s);
    ASSERT_TRUE(panel && panel->isVisible());
    QPointer<QPushButton> back = testing_support::find<QPushButton>(window, u"cmd_FECHAR"_s);
    const auto shown = [window] {
        QStringList texts;
        for (const QString& name : { u"txt_Num_Vale"_s, u"txt_ValorFrete"_s, u"txt_Observacoes"_s, u"cbo_Entidade"_s })
            texts << window->findChild<QLineEdit*>(name)->text();
        return texts.join(u'|');
    };
    // Each change alone asks.
    const std::pair<const char*, std::function<void()>> changes[] = {
        { "txt_Num_Vale", [&] { typeAtEnd(window, u"txt_Num_Vale"_s, u"7"_s); } },
        { "txt_ValorFrete", [&] { typeAtEnd(window, u"txt_ValorFrete"_s, u"7"_s); } },
        { "txt_Observacoes", [&] { typeAtEnd(window, u"txt_Observacoes"_s, u"7"_s); } },
        { "the customer", [&] { pickPartner(window, u"cmd_Busca_entidade"_s, u"Areal Epsilon qsal"_s, panel); } },
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        const QString before = shown();
        change();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(shown(), before) << "the change showed nothing";
        expectEveryWayAsks(window, back, panel, shown);
        ASSERT_FALSE(window.isNull());
    }
    const QStringList told = save(window, u"cmd_Salvar"_s);
    EXPECT_TRUE(told.contains(u"Vale Salvo com Exito!"_s)) << told.join(u" | "_s).toStdString();
    const auto stored
        = db().selectOne(u"SELECT NUMERO_VALE, Valor_Frete, OBS, ID_ENTIDADE FROM VALES WHERE ID_VALE = ?"_s, { voucher });
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->int64(u"NUMERO_VALE"_s), 5007);
    EXPECT_EQ(stored->decimal(u"Valor_Frete"_s), *platform::Decimal::fromSql(u"7"_s));
    EXPECT_EQ(stored->text(u"OBS"_s), u"7"_s);
    EXPECT_EQ(stored->int64(u"ID_ENTIDADE"_s), other);
    // The save opens the voucher's item entry, untouched.
    expectLeavesWithoutAsking(window, testing_support::find<QPushButton>(window, u"cmd_FecharItem"_s));
}

// A new certificate: its proposed number typed over asks on every way out, and CONFIRMAR stores
// the number as shown (two saves of an untouched new certificate store two numbers handed out,
// so only the typed number tells the change apart).
TEST_F(SaveAgainstLeaving, ANewCertificatesNumberTypedAsksAndItsConfirmarStoresIt)
{
    QPointer<QWidget> window = open(u"Form_Certificado_Qualidade"_s);
    ASSERT_FALSE(window.isNull());
    testing_support::click(window, u"cmd_NovoRegistro"_s);
    QPointer<QWidget> panel = testing_support::find<QWidget>(window, u"frame_Adiciona_Certificado"_s);
    ASSERT_TRUE(panel && panel->isVisible());
    auto* number = testing_support::find<QLineEdit>(window, u"txt_Numero_Certificado"_s);
    typeAtEnd(window, u"txt_Numero_Certificado"_s, u"7"_s);
    const QString typed = number->text();
    ASSERT_TRUE(typed.endsWith(u'7'));
    QPointer<QPushButton> back = testing_support::find<QPushButton>(window, u"cmd_FecharItem"_s);
    expectEveryWayAsks(window, back, panel, [number] { return number->text(); });
    ASSERT_FALSE(window.isNull());
    const QStringList told = save(window, u"cmd_Salvar_Certificado"_s);
    EXPECT_TRUE(told.contains(u"Certificado Salvo com Exito!"_s)) << told.join(u" | "_s).toStdString();
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM CERTIFICADO_MATERIAL WHERE Numero_Certificado = ?"_s, { typed }).toInt(), 1);
    expectLeavesWithoutAsking(window, back);
}

// The price formation's entry works out a price and stores nothing (the window writes nothing):
// typed into, it asks on no way out.
TEST_F(SaveAgainstLeaving, ThePriceFormationsEntryStoresNothingAndAsksNothing)
{
    static_cast<void>(testing_support::storedItem(db()));
    QPointer<QWidget> window = open(u"Form_Formacao_Preco"_s);
    ASSERT_FALSE(window.isNull());
    auto* items = testing_support::find<platform::ListView>(window, u"lstv_Item"_s);
    ASSERT_GT(items->rowCount(), 0);
    testing_support::clickRow(items, 0);
    testing_support::doubleClickRow(items, 0);
    testing_support::click(window, u"cmd_Novo_Preco_Item"_s);
    QPointer<QWidget> entry = testing_support::find<QWidget>(window, u"frame_AdicionandoLista"_s);
    ASSERT_TRUE(entry && entry->isVisible());
    const QStringList stored = testing_support::everyStoredRow(db());
    typeAtEnd(window, u"txt_PesoUnitario"_s, u"12"_s);
    typeAtEnd(window, u"txt_PercenteMarkup"_s, u"7"_s);
    QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(1, 1));
    expectLeavesWithoutAsking(window, testing_support::find<QPushButton>(window, u"cmd_FECHAR"_s));
    EXPECT_EQ(testing_support::everyStoredRow(db()), stored);
}

// The training window stores nothing yet: a course typed into asks on no way out.
TEST_F(SaveAgainstLeaving, TheTrainingWindowStoresNothingAndAsksNothing)
{
    QPointer<QWidget> window = open(u"Form_Treinamentos"_s);
    ASSERT_FALSE(window.isNull());
    testing_support::click(window, u"cmd_AdicionarTreinamento"_s);
    QPointer<QWidget> course = testing_support::find<QWidget>(window, u"Frame_Treinamentos"_s);
    ASSERT_TRUE(course && course->isVisible());
    const QList<QLineEdit*> boxes = course->findChildren<QLineEdit*>();
    ASSERT_FALSE(boxes.isEmpty());
    QTest::mouseClick(boxes.front(), Qt::LeftButton, {}, boxes.front()->rect().center());
    testing_support::typeKeys(boxes.front(), u"NR-12 qsal"_s);
    testing_support::click(window, u"cmd_AdicionarColaborador"_s);
    typeAtEnd(window, u"txt_Observacoes"_s, u"7"_s);
    const QStringList stored = testing_support::everyStoredRow(db());
    expectLeavesWithoutAsking(window, testing_support::find<QPushButton>(window, u"cmd_FecharTreinamento"_s));
    EXPECT_EQ(testing_support::everyStoredRow(db()), stored);
}

// A date typed into a box that is no date: the save refuses it naming the box and stores nothing,
// and the change still asks on every way out; a date the box then holds is stored.
struct DateCase {
    const char* window;
    // From the opened window to the panel holding the box.
    std::function<bool(SaveAgainstLeaving&, QWidget*)> reach;
    const char* panel;
    const char* box;
    const char* save;
    const char* back;
    const char* refusal;
    const char* table;
    const char* column;
};

TEST_F(SaveAgainstLeaving, ADateThatIsNoDateIsRefusedByTheSaveAndStillAsks)
{
    const qint64 quotation = testing_support::storedQuotation(db(), company());
    const qint64 machine = testing_support::storedMachine(db(), company());
    const qint64 maintenance
        = db().scalar(u"SELECT ID_MAQUINA_EQUIPAMENTO_MANUTENCAO FROM MAQUINAS_EQUIPAMENTOS_MANUTENCAO WHERE ID_MAQUINA_EQUIPAMENTO = ?"_s,
                  { machine })
              .toLongLong();
    static_cast<void>(testing_support::storedItem(db()));
    const DateCase cases[] = {
        { "Form_FollowUp",
            [quotation](SaveAgainstLeaving&, QWidget* w) {
                testing_support::click(w, u"cmd_add_Followup"_s);
                testing_support::pickFromList(testing_support::find<platform::ComboBox>(w, u"cbo_orcamento"_s), QString::number(quotation));
                auto* note = testing_support::find<QWidget>(w, u"txt_FollowUp"_s);
                QWidget* viewport = note->findChild<QWidget*>(u"qt_scrollarea_viewport"_s);
                QTest::mouseClick(viewport ? viewport : note, Qt::LeftButton);
                testing_support::typeKeys(note, u"ligar na segunda"_s);
                return !::testing::Test::HasFatalFailure();
            },
            "Frame_FollowUp", "txt_data_prox_contato", "cmd_SalvarFollowUp", "cmd_FecharFollowup",
            "A data informada em Dt.Próximo Contato não é válida (use dd/mm/aaaa).", "ORCAMENTO_FOLLOWUP", "DATA_PROX_CONTATO" },
        { "Form_MaquinasEquipamentos",
            [machine, maintenance](SaveAgainstLeaving&, QWidget* w) {
                return testing_support::openListed(w, u"lstv_MaquinasEquipamentos"_s, machine)
                    && testing_support::clickTab(w, u"SSTab1"_s, u"Histórico de Manutenções"_s)
                    && testing_support::openListed(w, u"LstV_Historico"_s, maintenance)
                    && (testing_support::click(w, u"cmd_AdicionarMateriais"_s), !::testing::Test::HasFatalFailure());
            },
            "Frame_AdicinandoProdutos", "txt_Data_Uso_Item", "cmd_salvar_Itens", "cmd_Fechar_Add_Itens",
            "A data informada em Data Uso não é válida (use dd/mm/aaaa).", "MAQUINAS_EQUIPAMENTOS_MANUTENCAO_ITENS", "Data_Uso" },
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.window);
        QPointer<QWidget> window = open(QString::fromLatin1(c.window));
        ASSERT_FALSE(window.isNull());
        ASSERT_TRUE(c.reach(*this, window));
        QPointer<QWidget> panel = testing_support::find<QWidget>(window, QString::fromLatin1(c.panel));
        ASSERT_TRUE(panel && panel->isVisible());
        const QString box = QString::fromLatin1(c.box);
        typeAtEnd(window, box, u"7"_s);
        const QStringList rows = testing_support::storedRows(db(), QString::fromLatin1(c.table));
        const QStringList told = save(window, QString::fromLatin1(c.save));
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.refusal))) << told.join(u" | "_s).toStdString();
        EXPECT_EQ(testing_support::storedRows(db(), QString::fromLatin1(c.table)), rows) << "the save stored the date as none";
        ASSERT_FALSE(window.isNull());
        auto* dateBox = testing_support::find<QLineEdit>(window, box);
        EXPECT_EQ(dateBox->text(), u"7"_s);
        QPointer<QPushButton> back = testing_support::find<QPushButton>(window, QString::fromLatin1(c.back));
        expectEveryWayAsks(window, back, panel, [dateBox] { return dateBox->text(); });
        ASSERT_FALSE(window.isNull());
        // The date typed over it is stored.
        QTest::mouseClick(dateBox, Qt::LeftButton, {}, dateBox->rect().center());
        QTest::keyClick(dateBox, Qt::Key_A, Qt::ControlModifier);
        testing_support::typeKeys(dateBox, u"20/03/2025"_s);
        static_cast<void>(save(window, QString::fromLatin1(c.save)));
        const QVariant stored = db().scalar(u"SELECT MAX(%1) FROM %2"_s.arg(QString::fromLatin1(c.column), QString::fromLatin1(c.table)));
        EXPECT_EQ(stored.toDate(), QDate(2025, 3, 20)) << stored.toString().toStdString();
        close(window);
    }
}

// A stored line's price boxes entered and left as they were: nothing is worked out again, and
// leaving the window asks nothing.
TEST_F(SaveAgainstLeaving, AStoredLinesPriceBoxesPassedThroughAskNothing)
{
    QPointer<QWidget> window = openStoredQuotationLine();
    ASSERT_FALSE(window.isNull());
    for (const QString& name : { u"txt_Quantidade"_s, u"txt_vl_Unitario_Original"_s, u"txt_PercentualDesconto"_s, u"txt_RevisaoDesenho"_s }) {
        auto* box = testing_support::find<QLineEdit>(window, name);
        ASSERT_TRUE(box && box->isVisible()) << name.toStdString();
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QApplication::processEvents();
    }
    expectClosesByTitleBarWithoutAsking(window, "passed through");
}

// A new component of a quotation line's structure: its quantity typed into and set back leaves
// the panel as it opened, so leaving asks nothing.
TEST_F(SaveAgainstLeaving, AStructureQuantitySetBackAsksNothing)
{
    QPointer<QWidget> window = openStoredQuotationLine();
    ASSERT_FALSE(window.isNull());
    ASSERT_TRUE(testing_support::clickTab(window, u"SSTab_Itens"_s, u"Estrutura do Item"_s));
    testing_support::click(window, u"cmd_AddEstruturaOrcamento"_s);
    QApplication::processEvents();
    auto* quantity = testing_support::find<QLineEdit>(window, u"txt_Qtde_Estrutura"_s);
    ASSERT_TRUE(quantity && quantity->isVisible());
    const QString shown = quantity->text();
    typeAtEnd(window, u"txt_Qtde_Estrutura"_s, u"7"_s);
    QTest::keyClick(quantity, Qt::Key_Backspace);
    ASSERT_EQ(quantity->text(), shown);
    // The clerk leaves the box for the title bar's ✕.
    expectClosesByTitleBarWithoutAsking(window, "set back");
}

} // namespace
