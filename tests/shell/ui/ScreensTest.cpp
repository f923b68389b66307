// Every window of the menu opened in the main window at 1366×768, as a user opens it: a
// picture of each under test-artifacts/screens, and every control it shows reachable,
// readable and captioned in words.
#include "ScreenCheck.h"
#include "ScreensFixture.h"
#include "WindowDriver.h"

#include "platform/widgets/ListView.h"
#include "shell/MainMenuEntries.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace Qt::StringLiterals;
using testing_support::addButton;
using testing_support::Screens;
using testing_support::someLetters;
using testing_support::typingBoxes;

TEST_F(Screens, EveryMenuWindowOpensUsableAtTheSmallScreen)
{
    const QStringList names = menuWindows();
    for (const QString& name : names) {
        QWidget* window = open(name);
        if (!window) {
            ADD_FAILURE() << name.toStdString() << " did not open";
            continue;
        }
        testing_support::checkScreen(window, name);
        // The face a new record opens in, where the window has one.
        for (const QString& button : {u"cmd_NovoRegistro"_s, u"cmd_AdicionaManual"_s, u"cmd_Novo"_s}) {
            auto* add = window->findChild<QPushButton*>(button);
            if (add && add->isVisible() && add->isEnabled()) {
                QTest::mouseClick(add, Qt::LeftButton);
                QApplication::processEvents();
                testing_support::checkScreen(window, name + u"-novo"_s);
                break;
            }
        }
        close(window);
    }
    EXPECT_GT(names.size(), 40);
}

// What Esc over typed work does in a window. Most windows edit and ask; lists, searches,
// viewers and a calculator hold no work and close at once; the department and competence
// windows, which save nothing, have no Esc and stay open; a few edit only a stored document
// that this empty database lacks, or hold work picked rather than typed: their Esc is driven by
// the Escape tests and their own window tests.
enum class OnEscape { Asks, HoldsNoWork, StaysOpen, NeedsADocument, PicksItsWork };

// How a window's editing face is reached when its add button is not captioned "ADICIONAR":
// the button to click, or the list whose first row opens it.
struct EscapeCase {
    QString window;
    QString editingButton;
    OnEscape onEscape = OnEscape::Asks;
    QString rowList = {};
};

const std::map<QString, EscapeCase>& escapeCases()
{
    static const std::map<QString, EscapeCase> table = [] {
        std::map<QString, EscapeCase> cases;
        for (const EscapeCase& c : std::initializer_list<EscapeCase> {
                 { u"Form_EMPRESAS"_s, {}, OnEscape::Asks, u"lstv_empresa"_s },
                 { u"Form_ListaPrecos"_s, u"Cmd_ADDLISTA"_s },
                 { u"Form_MaquinasEquipamentos"_s, u"cmd_NovoRegistro"_s },
                 { u"Form_Treinamentos"_s, u"cmd_AdicionarTreinamento"_s, OnEscape::HoldsNoWork },
                 { u"Form_Aliquotas_Simulacao"_s, {}, OnEscape::HoldsNoWork },
                 { u"Form_Consulta_NFe"_s, {}, OnEscape::HoldsNoWork },
                 { u"Form_Estoque"_s, {}, OnEscape::HoldsNoWork },
                 { u"Form_Formacao_Preco"_s, {}, OnEscape::HoldsNoWork },
                 { u"Form_HubTracker"_s, {}, OnEscape::HoldsNoWork },
                 { u"Form_PedidoImportar"_s, {}, OnEscape::HoldsNoWork },
                 { u"Form_Pelmora"_s, {}, OnEscape::HoldsNoWork },
                 { u"Form_Preview_Imagem"_s, {}, OnEscape::HoldsNoWork },
                 { u"Form_Preview_PDF"_s, {}, OnEscape::HoldsNoWork },
                 { u"Form_Departamentos"_s, u"cmd_AdicionarDepartamentos"_s, OnEscape::StaysOpen },
                 { u"Form_MatrizCompetencia"_s, u"cmd_AdicionarAvalicao"_s, OnEscape::StaysOpen },
                 { u"Form_AliquotasEstado"_s, {}, OnEscape::Asks, u"lstv_Aliquotas"_s },
                 { u"Form_Cotacao"_s, {}, OnEscape::NeedsADocument },
                 { u"Form_Financeiro"_s, {}, OnEscape::NeedsADocument },
                 { u"Form_OF"_s, {}, OnEscape::NeedsADocument },
                 { u"Form_PedidoCompras"_s, {}, OnEscape::NeedsADocument },
                 { u"Form_Grupo_Empresas"_s, {}, OnEscape::NeedsADocument },
                 { u"Form_PCP"_s, {}, OnEscape::NeedsADocument },
                 { u"Form_Uusarios_Empresas"_s, {}, OnEscape::NeedsADocument },
                 { u"Form_Mapa_CContabil"_s, {}, OnEscape::PicksItsWork },
                 { u"Form_EstoqueMovimentacaoDepositos"_s, {}, OnEscape::PicksItsWork },
             })
            cases.emplace(c.window, c);
        return cases;
    }();
    return table;
}

// Typed work is never dropped by Esc, in every window that edits: in the face a new record
// opens in, the window asks, No is the default, and No keeps the window open with what was
// typed; Yes closes it.
TEST_F(Screens, EscapeOnTypedWorkAsksBeforeClosing)
{
    QStringList silent;
    QStringList untyped;
    int asked = 0;
    QStringList windows = m_windows.windowNames();
    windows.sort();
    for (const QString& name : windows) {
        SCOPED_TRACE(name.toStdString());
        const auto found = escapeCases().find(name);
        const EscapeCase face = found != escapeCases().end() ? found->second : EscapeCase { name, {} };
        platform::ScopedDialogs dialogs;
        QPointer<QWidget> window = open(name);
        if (!window) {
            ADD_FAILURE() << name.toStdString() << " did not open";
            continue;
        }
        // The box to type into is the first one the editing face shows (a search or a
        // filter above it keeps no work).
        const QList<QLineEdit*> before = typingBoxes(window);
        if (face.onEscape == OnEscape::NeedsADocument || face.onEscape == OnEscape::PicksItsWork) {
            close(window);
            continue;
        }
        // A window holding no work is typed into where it opens, or in the face its button names.
        if (face.onEscape != OnEscape::HoldsNoWork || !face.editingButton.isEmpty()) {
            if (!face.rowList.isEmpty())
                testing_support::doubleClickRow(testing_support::find<platform::ListView>(window, face.rowList), 0);
            else if (!face.editingButton.isEmpty())
                testing_support::click(window, face.editingButton);
            else if (QPushButton* add = addButton(window))
                QTest::mouseClick(add, Qt::LeftButton);
            QApplication::processEvents();
        }
        QLineEdit* box = nullptr;
        for (QLineEdit* shown : typingBoxes(window))
            if (!box && !before.contains(shown))
                box = shown;
        if (!box)
            box = typingBoxes(window).value(0);
        if (!box) {
            if (face.onEscape == OnEscape::Asks)
                untyped << name;
            close(window);
            continue;
        }
        box->setFocus();
        const QString typed = someLetters();
        testing_support::typeKeys(box, typed);
        dialogs->answerMessage(platform::DialogAnswer::No);
        QTest::keyClick(box, Qt::Key_Escape);
        QApplication::processEvents();
        const auto& messages = dialogs->messages();
        const bool question = !messages.empty() && messages.back().text == u"Deseja sair sem salvar?"_s;
        if (face.onEscape == OnEscape::HoldsNoWork) {
            EXPECT_FALSE(question) << name.toStdString() << " asked although it holds no work";
            close(window);
            continue;
        }
        ASSERT_FALSE(window.isNull()) << name.toStdString() << " closed on Esc over typed work";
        EXPECT_TRUE(window->isVisible()) << name.toStdString() << " closed on Esc over typed work";
        if (face.onEscape == OnEscape::StaysOpen) {
            EXPECT_FALSE(question) << name.toStdString();
            EXPECT_TRUE(box->text().contains(typed)) << name.toStdString();
            close(window);
            continue;
        }
        if (!question) {
            silent << name + u" ("_s + box->objectName() + u")"_s;
            close(window);
            continue;
        }
        ++asked;
        EXPECT_EQ(messages.back().buttons, platform::MessageButtons::YesNo) << name.toStdString();
        EXPECT_EQ(messages.back().defaultButton, 2) << name.toStdString() << ": No is the default";
        EXPECT_TRUE(box->text().contains(typed)) << name.toStdString();
        // Yes leaves the typed work and closes the window.
        dialogs->answerMessage(platform::DialogAnswer::Yes);
        QTest::keyClick(box, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(window.isNull() || !window->isVisible()) << name.toStdString() << " stayed open after Yes";
        close(window);
    }
    EXPECT_TRUE(silent.isEmpty()) << "Esc over typed work asked nothing in: " << silent.join(u", "_s).toStdString();
    EXPECT_TRUE(untyped.isEmpty()) << "No box to type into in: " << untyped.join(u", "_s).toStdString();
    // Every window of the table's Asks that opened asked; the stock move's quantity is typed only
    // after a picked line, so it is one of those that pick their work, and the training window,
    // which stores nothing, holds none.
    EXPECT_GE(asked, 37);
}

// Work saved, or dropped with the panel's own VOLTAR (which asks first, Yes leaving it), leaves
// nothing to ask about: Esc then closes the window at once.
TEST_F(Screens, ASavedOrDroppedRecordClosesWithoutAQuestion)
{
    struct Case {
        const char* window;
        std::vector<const char*> boxes;
        const char* button;
        // The editing face stays after the save: typing there again is new work.
        bool staysEditing = false;
        // A way out over typed work: it asks before it drops the work.
        bool asks = false;
    };
    const Case cases[] = {
        { "Form_UnidadeMedida", { "txt_DescriUnidadeMedida", "txt_SiglaUnidadeMedida" }, "cmd_SalvarUnidadeMedida" },
        { "Form_UnidadeMedida", { "txt_DescriUnidadeMedida" }, "cmd_fechar_registro", false, true },
        { "Form_Certificado_Qualidade", { "txt_Lote", "txt_Cor" }, "cmd_Salvar_Certificado", true },
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.window);
        SCOPED_TRACE(std::string(c.window) + " " + c.button);
        platform::ScopedDialogs dialogs;
        QPointer<QWidget> window = open(name);
        ASSERT_FALSE(window.isNull());
        QPushButton* add = addButton(window);
        ASSERT_NE(add, nullptr);
        QTest::mouseClick(add, Qt::LeftButton);
        QLineEdit* first = nullptr;
        for (const char* boxName : c.boxes) {
            auto* box = testing_support::find<QLineEdit>(window, QString::fromLatin1(boxName));
            ASSERT_NE(box, nullptr);
            first = first ? first : box;
            box->setFocus();
            testing_support::typeKeys(box, someLetters().left(2).toUpper());
        }
        if (c.asks)
            dialogs->answerMessage(platform::DialogAnswer::Yes);
        testing_support::click(window, QString::fromLatin1(c.button));
        QApplication::processEvents();
        if (c.asks) {
            ASSERT_EQ(dialogs->messages().size(), 1u) << c.button << " dropped typed work without asking";
            EXPECT_EQ(dialogs->messages().back().text, u"Deseja sair sem salvar?"_s);
        }
        if (c.staysEditing) {
            // Typing after the save asks again; No keeps the window.
            first->setFocus();
            testing_support::typeKeys(first, someLetters().left(2).toUpper());
            dialogs->answerMessage(platform::DialogAnswer::No);
            QTest::keyClick(first, Qt::Key_Escape);
            QApplication::processEvents();
            ASSERT_FALSE(dialogs->messages().empty());
            EXPECT_EQ(dialogs->messages().back().text, u"Deseja sair sem salvar?"_s) << "typed after " << c.button;
            ASSERT_FALSE(window.isNull());
            EXPECT_TRUE(window->isVisible());
            testing_support::click(window, QString::fromLatin1(c.button));
            QApplication::processEvents();
        }
        const std::size_t told = dialogs->messages().size();
        // Esc where the user left off: in the box, for a face that stays.
        if (c.staysEditing)
            first->setFocus();
        QTest::keyClick(c.staysEditing ? static_cast<QWidget*>(first) : window.data(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(dialogs->messages().size(), told) << "asked after " << c.button;
        EXPECT_TRUE(window.isNull() || !window->isVisible()) << "stayed open after " << c.button;
        close(window);
    }
    EXPECT_EQ(m_run.db().scalar(u"SELECT COUNT(*) FROM UNIDADES"_s).toLongLong(), 1);
    EXPECT_EQ(m_run.db().scalar(u"SELECT COUNT(*) FROM CERTIFICADO_MATERIAL"_s).toLongLong(), 1);
}

// A list's period or search text is no work: Esc closes the window at once.
TEST_F(Screens, TypingIntoAListFilterIsNoWork)
{
    const struct {
        const char* window;
        const char* box;
        const char* text;
    } cases[] = {
        { "Form_Financeiro", "txt_DataIinicial", "01/02/2025" },
        { "Form_Financeiro", "txt_DataFinal", "28/02/2025" },
        { "Form_Financeiro", "txt_titulo_pesquisa", "12" },
        { "Form_OF", "txt_DataInicial", "01/02/2025" },
        { "Form_PedidoCompras", "txt_DataFinal", "28/02/2025" },
        { "Form_PedidoCompras", "txt_num_ped_pesquisa", "7" },
        { "Form_Mapa_CContabil", "txt_Entidade_Pesquisa", "Alf" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.box);
        platform::ScopedDialogs dialogs;
        QPointer<QWidget> window = open(QString::fromLatin1(c.window));
        ASSERT_FALSE(window.isNull());
        auto* box = testing_support::find<QLineEdit>(window, QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible());
        box->setFocus();
        box->selectAll();
        testing_support::typeKeys(box, QString::fromLatin1(c.text));
        QTest::keyClick(box, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(dialogs->messages().empty()) << dialogs->messages().front().text.toStdString();
        EXPECT_TRUE(window.isNull() || !window->isVisible()) << "stayed open";
        close(window);
    }
}

} // namespace
