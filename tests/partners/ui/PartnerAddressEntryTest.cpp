// The partner's address entry driven as a clerk drives it: presses and keys through the window
// system, the postcode question shown and answered with the mouse, the places picked through
// their lists; what the entry stores is read back from the database.
#include "PartnerTestSupport.h"
#include "PartnerWindowSupport.h"
#include "ScreenCheck.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "common/ui/desk/SearchWindowRegistry.h"
#include "common/ui/desk/WindowRegistry.h"
#include "partners/ui/Form_ENTIDADE.h"
#include "partners/ui/PartnersWindows.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "shell/ui/MDI.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;
using namespace partners_testing;
using platform::DialogAnswer;

const QString kCepQuestion = u"Deseja pesquisar esse CEP na Internet ?"_s;

class PartnerAddressEntry : public ::testing::Test {
public:
    void SetUp() override
    {
        run.session().login.USUARIO_LOGADO = u"TESTE"_s;
        partners::registerWindows(windows);
        partners::registerSearchWindows(desk::searchWindowRegistry());
        place = ensurePlace(run.db(), u"BRASIL"_s, u"1058"_s, u"SP"_s, u"35"_s, u"São Paulo"_s, u"3550308"_s);
        partner = addPartner(run.db(), u"PARCEIRO DE ENDERECOS"_s);
        // The partner window where the clerk works in it: a window of the main window's area,
        // opened as its menu entry opens it, the main window at the smallest screen supported.
        mainWindow = std::make_unique<shell::MDI>(windows, desk::searchWindowRegistry());
        mainWindow->showLoggedIn();
        mainWindow->showNormal();
        mainWindow->setGeometry(0, 0, testing_support::kScreenWidth, testing_support::kScreenHeight);
        QApplication::processEvents();
        window = qobject_cast<partners::Form_ENTIDADE*>(mainWindow->openWindow(u"Form_ENTIDADE"_s));
        ASSERT_FALSE(window.isNull());
        ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow.get()));
        openAddresses();
    }

    void TearDown() override
    {
        if (window)
            window->closeWindow();
        mainWindow.reset();
    }

    template <typename T> T* find(const QString& name) { return control<T>(window.get(), name); }
    QLineEdit* box(const QString& name) { return find<QLineEdit>(name); }
    platform::ComboBox* combo(const QString& name) { return find<platform::ComboBox>(name); }

    // The partner opened from its list, on its addresses.
    void openAddresses()
    {
        platform::ListView* partners = find<platform::ListView>(u"lstv_Entidades"_s);
        const int row = rowOfKey(partners, partner);
        ASSERT_GE(row, 0);
        testing_support::doubleClickRow(partners, row);
        ASSERT_EQ(window->COD_ENTIDADE(), partner);
        ASSERT_TRUE(testing_support::clickTab(window.get(), u"SSTab1"_s, u"Endereços"_s));
    }

    void press(const QString& button)
    {
        testing_support::click(window.get(), button);
        QApplication::processEvents();
    }

    // A press and release of the hand on the control (an editable combo: on its text), delivered
    // by the window system to whatever lies there.
    void pressOn(QWidget* control)
    {
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(testing_support::reachableOnScreen(control));
        if (auto* chooser = qobject_cast<platform::ComboBox*>(control))
            control = chooser->lineEdit();
        const QPoint at = control->mapTo(control->window(), control->rect().center());
        QTest::mouseClick(control->window()->windowHandle(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }

    // Keys as the keyboard sends them: to the window in front, which hands them to its focus.
    static void typeWhereTheFocusIs(const QString& text)
    {
        for (const QChar c : text) {
            QWindow* front = QGuiApplication::focusWindow();
            ASSERT_NE(front, nullptr) << "no window takes the keys";
            QTest::keyClick(front, c.toLatin1());
        }
        QApplication::processEvents();
    }

    static void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWindow* front = QGuiApplication::focusWindow();
        ASSERT_NE(front, nullptr) << "no window takes the keys";
        QTest::keyClick(front, key, modifiers);
        QApplication::processEvents();
    }

    // A press into the box, then its text replaced by the typing, as a clerk types over it.
    void typeOver(QWidget* control, const QString& text)
    {
        pressOn(control);
        pressKey(Qt::Key_A, Qt::ControlModifier);
        typeWhereTheFocusIs(text);
    }

    // The address's kind picked, the street typed and CONFIRMAR pressed; the stored row.
    std::optional<platform::Row> confirm(const QString& street)
    {
        testing_support::pickFromList(combo(u"cbo_TipoEndereco"_s), u"Entrega"_s);
        if (box(u"txt_Logradouro"_s)->text() != street)
            typeOver(box(u"txt_Logradouro"_s), street);
        press(u"cmd_SalvarEndereco"_s);
        return run.db().selectOne(
            u"SELECT ID_PAIS, Cod_Pais, ID_ESTADO, Cod_Estado, ID_CIDADE, Cod_Cidade FROM ENTIDADE_ENDERECO WHERE Rua = ?"_s, { street });
    }

    qsizetype asked(const QString& text) { return testing_support::messageTexts(*questions).count(text); }

    // The entry left by VOLTAR, its question answered Sim; the window back in front once the
    // question closed, as a window manager gives it.
    void dropTheEntry()
    {
        questions->answerMessage(DialogAnswer::Yes);
        press(u"cmd_fechar_endereco"_s);
        comeBackToTheFront();
    }

    void comeBackToTheFront()
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window->window()));
    }

    testing_support::TestSession run;
    testing_support::QuestionsOnScreen questions;
    FakeHttp http;
    Place place;
    qint64 partner = 0;
    desk::WindowRegistry windows;
    std::unique_ptr<shell::MDI> mainWindow;
    QPointer<partners::Form_ENTIDADE> window;
};

// The clerk answers the postcode question that leaving the box asks, with the press that left it
// on "Logradouro" (or another box): after "Não" the typing goes to the box pressed, never into the
// country's box, and the address stores no country; after "Sim" the fill-in goes on to "Número",
// as it always has. Typed where Tab went, the text is no country: the save refuses it, naming
// "País", and the address is stored once the box is emptied.
TEST_F(PartnerAddressEntry, AfterThePostcodeQuestionTheBoxTheClerkPressedTakesTheTyping)
{
    const QString paulista = uR"({"logradouro":"Avenida Paulista","bairro":"Bela Vista","localidade":"São Paulo","uf":"SP"})"_s;
    const struct {
        const char* way;
        DialogAnswer answer;
        std::function<void(PartnerAddressEntry&)> leave;
        QString typedInto;
    } ways[] = {
        { "a press on Logradouro", DialogAnswer::No, [](PartnerAddressEntry& t) { t.pressOn(t.box(u"txt_Logradouro"_s)); },
            u"txt_Logradouro"_s },
        { "a press on Bairro", DialogAnswer::No, [](PartnerAddressEntry& t) { t.pressOn(t.box(u"txt_Bairro"_s)); }, u"txt_Bairro"_s },
        { "Tab", DialogAnswer::No, [](PartnerAddressEntry&) { pressKey(Qt::Key_Tab); }, u"cbo_Pais"_s },
        { "a press on Logradouro, answered Sim", DialogAnswer::Yes,
            [](PartnerAddressEntry& t) { t.pressOn(t.box(u"txt_Logradouro"_s)); }, u"txt_Numero"_s },
    };
    int n = 0;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        const QString cep = u"01310-10%1"_s.arg(n);
        http.answer(u"/%1/json/"_s.arg(cep), jsonAnswer(paulista));
        press(u"cmd_add_endereco"_s);
        pressOn(box(u"txt_CEP"_s));
        typeWhereTheFocusIs(cep);
        questions->answerMessage(way.answer);
        const qsizetype before = asked(kCepQuestion);
        way.leave(*this);
        EXPECT_EQ(asked(kCepQuestion), before + 1);
        EXPECT_EQ(questions->pendingAnswers(), 0u);

        QWidget* focused = QApplication::focusWidget();
        QWidget* wanted = find<QWidget>(way.typedInto);
        EXPECT_TRUE(focused && (focused == wanted || wanted->isAncestorOf(focused)))
            << "the focus is in " << (focused ? focused->objectName().toStdString() : "nothing");
        const QString typed = u"AVENIDA INDUSTRIAL %1"_s.arg(n);
        typeWhereTheFocusIs(typed);
        platform::ComboBox* pais = combo(u"cbo_Pais"_s);
        const QString shown = wanted == pais ? pais->currentText() : qobject_cast<QLineEdit*>(wanted)->text();
        EXPECT_EQ(shown, typed);
        const bool filled = way.answer == DialogAnswer::Yes;
        if (wanted == pais) {
            // Typed where Tab went, the text is no country: none is chosen, and none is stored.
            pressOn(box(u"txt_Logradouro"_s));
            EXPECT_EQ(pais->currentText(), typed);
            EXPECT_EQ(box(u"txt_CodigoPais"_s)->text(), QString());
            EXPECT_FALSE(confirm(u"RUA DA ENTRADA %1"_s.arg(n)).has_value()) << "stored as no country";
            EXPECT_EQ(testing_support::messageTexts(*questions).last(),
                u"País: \"%1\" não está cadastrado. Escolha uma opção da lista."_s.arg(typed));
            typeOver(pais, QString());
            pressKey(Qt::Key_Delete);
        } else {
            EXPECT_EQ(pais->currentText(), filled ? u"BRASIL"_s : QString());
            EXPECT_EQ(box(u"txt_CodigoPais"_s)->text(), filled ? u"1058"_s : QString());
        }
        const QString street = u"RUA DA ENTRADA %1"_s.arg(n);
        const auto stored = confirm(street);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->int64(u"ID_PAIS"_s), filled ? place.idPais : 0);
        EXPECT_EQ(stored->text(u"Cod_Pais"_s), filled ? u"1058"_s : QString());
        ++n;
    }
}

// Text typed into a place chooser that is none of its entries chooses none: no other entry is
// completed or kept from a pick before it, the code box stays empty, and the save refuses the
// text naming the chooser, storing nothing while the box still shows it; a name typed without
// its accents still finds its entry and is stored.
class ChooserShowsWhatItStores : public PartnerAddressEntry {
public:
    // Every chooser of the address entry, in the order the clerk reads them.
    QList<platform::ComboBox*> choosersOfTheEntry()
    {
        QList<platform::ComboBox*> choosers;
        for (platform::ComboBox* chooser : find<QWidget>(u"Frame_Enderecos"_s)->findChildren<platform::ComboBox*>())
            if (chooser->isVisible())
                choosers << chooser;
        std::sort(choosers.begin(), choosers.end(), [](const QWidget* a, const QWidget* b) {
            const QPoint pa = a->mapToGlobal(QPoint()), pb = b->mapToGlobal(QPoint());
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        return choosers;
    }
};

TEST_F(ChooserShowsWhatItStores, APlaceTypedThatIsNoEntryIsRefusedNamingItsChooserAndNothingIsStored)
{
    const struct {
        const char* chooser;
        const char* caption;
        const char* codeBox;
        const char* idColumn;
        const char* codeColumn;
        const char16_t* entry;    // picked first, then typed over
        const char16_t* typed;
        const char16_t* found;    // what the typed text finds; empty: nothing
        const char16_t* foundCode;
    } cases[] = {
        { "cbo_Pais", "País", "txt_CodigoPais", "ID_PAIS", "Cod_Pais", u"BRASIL", u"AVENIDA INDUSTRIAL", u"", u"" },
        { "cbo_Pais", "País", "txt_CodigoPais", "ID_PAIS", "Cod_Pais", u"BRASIL", u"BO", u"", u"" },
        { "cbo_Pais", "País", "txt_CodigoPais", "ID_PAIS", "Cod_Pais", u"", u"brasil", u"BRASIL", u"1058" },
        { "cbo_UF", "UF", "txt_CodigoUF", "ID_ESTADO", "Cod_Estado", u"SP", u"XX", u"", u"" },
        { "cbo_UF", "UF", "txt_CodigoUF", "ID_ESTADO", "Cod_Estado", u"", u"sp", u"SP", u"35" },
        { "cbo_Municipio", "Município", "txt_CodigoMunicipio", "ID_CIDADE", "Cod_Cidade", u"São Paulo", u"SAO PAULINHO", u"", u"" },
        { "cbo_Municipio", "Município", "txt_CodigoMunicipio", "ID_CIDADE", "Cod_Cidade", u"", u"SAO PAULO", u"São Paulo", u"3550308" },
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(std::string(c.chooser) + " typed " + typed.toStdString());
        press(u"cmd_add_endereco"_s);
        platform::ComboBox* chooser = combo(QString::fromLatin1(c.chooser));
        QLineEdit* code = box(QString::fromLatin1(c.codeBox));
        // The cities are those of the state picked.
        if (chooser == combo(u"cbo_Municipio"_s))
            testing_support::pickFromList(combo(u"cbo_UF"_s), u"SP"_s);
        if (const QString entry = QString::fromUtf16(c.entry); !entry.isEmpty()) {
            testing_support::pickFromList(chooser, entry);
            ASSERT_FALSE(code->text().isEmpty()) << "the pick gave no code";
        }
        typeOver(chooser, typed);
        EXPECT_EQ(chooser->currentText(), typed) << "the typing was completed";
        pressOn(box(u"txt_Numero"_s));

        const QString found = QString::fromUtf16(c.found);
        EXPECT_EQ(chooser->currentText(), found.isEmpty() ? typed : found);
        EXPECT_EQ(code->text(), QString::fromUtf16(c.foundCode));
        const QString street = u"RUA DIGITADA %1"_s.arg(++n);
        const auto stored = confirm(street);
        if (found.isEmpty()) {
            EXPECT_FALSE(stored.has_value()) << "stored as no place while the box shows " << typed.toStdString();
            EXPECT_EQ(testing_support::messageTexts(*questions).last(),
                u"%1: \"%2\" não está cadastrado. Escolha uma opção da lista."_s.arg(QString::fromUtf8(c.caption), typed));
            EXPECT_EQ(chooser->currentText(), typed);
            // Nothing to keep: the entry is left as it is.
            dropTheEntry();
            continue;
        }
        ASSERT_TRUE(stored.has_value());
        EXPECT_NE(stored->int64(QString::fromLatin1(c.idColumn)), 0);
        EXPECT_EQ(stored->text(QString::fromLatin1(c.codeColumn)), QString::fromUtf16(c.foundCode));
    }
}

// An address entered after another opens with nothing of it: no country, state or city shown
// without the codes the entry holds, after a save, after VOLTAR and after a stored address opened;
// an address saved from it stores no place of the one before.
TEST_F(PartnerAddressEntry, ANewAddressEntryShowsNothingOfTheOneBefore)
{
    const auto pickPlaces = [this] {
        testing_support::pickFromList(combo(u"cbo_Pais"_s), u"BRASIL"_s);
        testing_support::pickFromList(combo(u"cbo_UF"_s), u"SP"_s);
        testing_support::pickFromList(combo(u"cbo_Municipio"_s), u"São Paulo"_s);
        ASSERT_EQ(box(u"txt_CodigoMunicipio"_s)->text(), u"3550308"_s);
    };
    const struct {
        const char* before;
        std::function<void(PartnerAddressEntry&)> act;
    } befores[] = {
        { "an address saved",
            [&pickPlaces](PartnerAddressEntry& t) {
                t.press(u"cmd_add_endereco"_s);
                pickPlaces();
                const auto stored = t.confirm(u"RUA SALVA"_s);
                ASSERT_TRUE(stored.has_value());
                EXPECT_EQ(stored->int64(u"ID_CIDADE"_s), t.place.idCidade);
            } },
        { "an address left by VOLTAR",
            [&pickPlaces](PartnerAddressEntry& t) {
                t.press(u"cmd_add_endereco"_s);
                pickPlaces();
                t.questions->answerMessage(DialogAnswer::Yes);
                t.press(u"cmd_fechar_endereco"_s);
                EXPECT_EQ(t.asked(u"Deseja sair sem salvar?"_s), 1);
                // The window back in front once the question closed, as a window manager gives it.
                t.comeBackToTheFront();
            } },
        { "a stored address opened and left",
            [](PartnerAddressEntry& t) {
                platform::ListView* addresses = t.find<platform::ListView>(u"lstv_Enderecos"_s);
                const int row = testing_support::rowWith(addresses, 6, u"RUA SALVA"_s);
                ASSERT_GE(row, 0);
                testing_support::doubleClickRow(addresses, row);
                ASSERT_EQ(t.combo(u"cbo_Municipio"_s)->currentText(), u"São Paulo"_s);
                t.press(u"cmd_fechar_endereco"_s);
            } },
    };
    int n = 0;
    for (const auto& before : befores) {
        SCOPED_TRACE(before.before);
        before.act(*this);
        if (HasFatalFailure())
            return;
        press(u"cmd_add_endereco"_s);
        for (const char* name : { "cbo_Pais", "cbo_UF", "cbo_Municipio" })
            EXPECT_EQ(combo(QString::fromLatin1(name))->currentText(), QString()) << name;
        for (const char* name : { "txt_CodigoPais", "txt_CodigoUF", "txt_CodigoMunicipio" })
            EXPECT_EQ(box(QString::fromLatin1(name))->text(), QString()) << name;
        const auto stored = confirm(u"RUA SEGUINTE %1"_s.arg(++n));
        ASSERT_TRUE(stored.has_value()) << testing_support::messageTexts(*questions).join(u" | "_s).toStdString();
        EXPECT_EQ(stored->int64(u"ID_PAIS"_s), 0);
        EXPECT_EQ(stored->int64(u"ID_ESTADO"_s), 0);
        EXPECT_EQ(stored->int64(u"ID_CIDADE"_s), 0);
        EXPECT_EQ(stored->text(u"Cod_Cidade"_s), QString());
    }
    EXPECT_EQ(questions->pendingAnswers(), 0u);
}

// A postcode typed and the clerk gone without saving, answering Sim: the entry's VOLTAR, the
// window's ✕, the log-off. The postcode box goes with what holds it and asks nothing more: its
// question would come over a window the clerk has already left.
TEST_F(PartnerAddressEntry, APostcodeLeftWithItsWindowAsksNothing)
{
    const struct {
        const char* way;
        std::function<void(PartnerAddressEntry&)> leave;
        qsizetype leavingAsked;
    } ways[] = {
        { "the entry's VOLTAR",
            [](PartnerAddressEntry& t) {
                t.questions->answerMessage(DialogAnswer::Yes);
                t.pressOn(t.find<QPushButton>(u"cmd_fechar_endereco"_s));
                EXPECT_FALSE(t.box(u"txt_CEP"_s)->isVisible());
            },
            1 },
        { "the window's ✕",
            [](PartnerAddressEntry& t) {
                t.questions->answerMessage(DialogAnswer::Yes);
                testing_support::clickTitleBarClose(qobject_cast<QMdiSubWindow*>(t.window->parentWidget()));
                QApplication::processEvents();
                EXPECT_TRUE(t.window.isNull() || !t.window->isVisible());
            },
            1 },
        { "the log-off",
            [](PartnerAddressEntry& t) {
                // The log-off asks once over the work the windows hold, naming them; Sim drops it.
                const qsizetype before = testing_support::messageTexts(*t.questions).size();
                t.questions->answerMessage(DialogAnswer::Yes);
                t.mainWindow->Login_Click();
                QApplication::processEvents();
                EXPECT_TRUE(t.window.isNull() || !t.window->isVisible());
                const QStringList told = testing_support::messageTexts(*t.questions).mid(before);
                ASSERT_EQ(told.size(), 1) << told.join(u" | "_s).toStdString();
                EXPECT_TRUE(told.front().startsWith(u"Deseja sair sem salvar?\n\nJanelas com alterações não salvas:\n- "_s))
                    << told.front().toStdString();
            },
            0 },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        if (window.isNull() || !window->isVisible()) {
            window = qobject_cast<partners::Form_ENTIDADE*>(mainWindow->openWindow(u"Form_ENTIDADE"_s));
            ASSERT_FALSE(window.isNull());
            openAddresses();
        }
        // In front again, as the window manager gives it once the last question closed.
        comeBackToTheFront();
        const qsizetype leavingBefore = asked(u"Deseja sair sem salvar?"_s);
        press(u"cmd_add_endereco"_s);
        pressOn(box(u"txt_CEP"_s));
        typeWhereTheFocusIs(u"01001000"_s);
        ASSERT_TRUE(box(u"txt_CEP"_s)->hasFocus());
        way.leave(*this);
        EXPECT_EQ(asked(kCepQuestion), 0);
        EXPECT_EQ(asked(u"Deseja sair sem salvar?"_s) - leavingBefore, way.leavingAsked);
        EXPECT_EQ(questions->pendingAnswers(), 0u);
    }
}

} // namespace

namespace {

// Each chooser of the address entry opens its list at the first press on its arrow, the partner
// window being one of the main window's: on a fresh entry, from the box the entry opened with,
// from the chooser pressed before it and from a box typed into; and when a press on it leaves the
// postcode box, at the first press after the postcode question it asks is answered with the
// mouse (Não, or Sim and the places filled in): the press that asked is spent on the question. "Município" takes the cities of the state chosen: it waits, disabled, for a state
// (an arrow over no entry would never open), and opens once one is.
TEST_F(ChooserShowsWhatItStores, EveryChooserOfTheAddressEntryOpensAtTheFirstPressOnItsArrow)
{
    using testing_support::opensAtOnePressOnItsArrow;
    press(u"cmd_add_endereco"_s);
    const QList<platform::ComboBox*> choosers = choosersOfTheEntry();
    platform::ComboBox* const city = combo(u"cbo_Municipio"_s);
    ASSERT_EQ(choosers.size(), 4);
    EXPECT_FALSE(city->isEnabled()) << "a city is offered before a state is chosen";
    for (platform::ComboBox* chooser : choosers) {
        SCOPED_TRACE("a fresh entry, " + chooser->objectName().toStdString());
        if (chooser == city)
            continue;
        const QWidget* before = QApplication::focusWidget();
        EXPECT_TRUE(opensAtOnePressOnItsArrow(chooser)) << "with the focus in " << (before ? before->objectName().toStdString() : "nothing");
        pressOn(box(u"txt_Logradouro"_s));
        EXPECT_TRUE(opensAtOnePressOnItsArrow(chooser)) << "from Logradouro";
    }
    testing_support::pickFromList(combo(u"cbo_UF"_s), u"SP"_s);
    EXPECT_TRUE(opensAtOnePressOnItsArrow(city)) << "once a state was chosen";
    dropTheEntry();

    const QString paulista = uR"({"logradouro":"Avenida Paulista","bairro":"Bela Vista","localidade":"São Paulo","uf":"SP"})"_s;
    int n = 0;
    for (const DialogAnswer answer : { DialogAnswer::No, DialogAnswer::Yes }) {
        for (platform::ComboBox* chooser : choosers) {
            SCOPED_TRACE(std::string("after the postcode question answered ") + (answer == DialogAnswer::Yes ? "Sim, " : "Não, ")
                + chooser->objectName().toStdString());
            const QString cep = u"01310-20%1"_s.arg(n++);
            http.answer(u"/%1/json/"_s.arg(cep), jsonAnswer(paulista));
            press(u"cmd_add_endereco"_s);
            pressOn(box(u"txt_CEP"_s));
            typeWhereTheFocusIs(cep);
            questions->answerMessage(answer);
            const qsizetype before = asked(kCepQuestion);
            // The cities come with the state the postcode fills in: the clerk leaves the postcode
            // for the street first, and with no state there is no city to choose.
            if (chooser == city) {
                pressOn(box(u"txt_Logradouro"_s));
                EXPECT_EQ(city->isEnabled(), answer == DialogAnswer::Yes);
            }
            if (chooser->isEnabled() && chooser != city) {
                // The press that leaves the postcode box is spent on its question: answered, the
                // list does not open under a hand that is on the answer by then, and the clerk's
                // next press on the arrow opens it (not closes it).
                ASSERT_TRUE(testing_support::pressAndReleaseOnArrow(chooser));
                EXPECT_FALSE(chooser->view()->isVisible()) << "the list opened after the question, for the next press to close";
            }
            if (chooser->isEnabled()) {
                EXPECT_TRUE(opensAtOnePressOnItsArrow(chooser));
            }
            EXPECT_EQ(asked(kCepQuestion), before + 1) << "the postcode box was not left";
            dropTheEntry();
        }
    }
    EXPECT_EQ(questions->pendingAnswers(), 0u);
}

} // namespace

