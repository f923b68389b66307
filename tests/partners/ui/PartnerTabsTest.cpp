/*
 * Drives one Form_ENTIDADE window as a user would, through its list, buttons, combos and boxes,
 * and checks its address and contact entries in the widgets and in the database. The fixture seeds
 * two partners without an address and one known place, then shows the window. A typical path seeds
 * further rows, opens a partner from the list, adds or picks an entry, saves it and reads the row
 * back. Replies for the fake HTTP and answers for the dialogs are set before the action that needs
 * them, because the question comes up and is answered inside that action. The same window lives
 * through a whole test, so closing one partner and opening another shows what state is carried
 * over.
 */
#include "PartnerTestSupport.h"
#include "PartnerWindowSupport.h"
#include "ScreenCheck.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "partners/ui/Form_ENTIDADE.h"
#include "partners/ui/PartnersWindows.h"
#include "platform/widgets/ScopedDialogs.h"
#include "common/ui/desk/SearchWindowRegistry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace partners_testing;
using platform::DialogAnswer;

// The reply names the city and state but holds no country and no numeric codes, so the codes a
// test finds in the boxes have to come from the place rows seeded in SetUp.
const QString kPaulista = uR"({"cep":"01310-100","logradouro":"Avenida Paulista","complemento":"lado ímpar","bairro":"Bela Vista",
                              "localidade":"São Paulo","uf":"SP"})"_s;

class PartnerTabs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The rows go in before the window is built, because openPartner looks for them in a list
        // that nothing here reloads.
        run.session().login.USUARIO_LOGADO = u"TESTE"_s;
        partners::registerSearchWindows(desk::searchWindowRegistry());
        // Keeps the ids of the seeded country, state and city, which the tests compare with a
        // saved address and with the id chosen in the município combo.
        place = ensurePlace(run.db(), u"BRASIL"_s, u"1058"_s, u"SP"_s, u"35"_s, u"São Paulo"_s, u"3550308"_s);
        partnerA = addPartner(run.db(), u"PARCEIRO A"_s);
        partnerB = addPartner(run.db(), u"PARCEIRO B"_s);
        window = std::make_unique<partners::Form_ENTIDADE>();
        window->show();
    }

    template <typename T> T* find(const QString& name) { return control<T>(window.get(), name); }
    QLineEdit* box(const QString& name) { return find<QLineEdit>(name); }
    platform::ComboBox* combo(const QString& name) { return find<platform::ComboBox>(name); }
    QPushButton* button(const QString& name) { return find<QPushButton>(name); }
    platform::ListView* list(const QString& name) { return find<platform::ListView>(name); }

    // Opens the partner from the list; a partner without a main address is warned about.
    void openPartner(qint64 id)
    {
        // The ASSERT_ macros return from the function they stand in, so this helper has to be
        // void. The last check proves that the double click really loaded this partner, not merely
        // that its row was found.
        platform::ListView* partners = list(u"lstv_Entidades"_s);
        const int row = rowOfKey(partners, id);
        ASSERT_GE(row, 0);
        doubleClickRow(partners, row);
        ASSERT_EQ(window->COD_ENTIDADE(), id);
    }

    void backToList() { button(u"cmd_fechar_registro"_s)->click(); }

    // Writes straight to the database and returns the new row's key. Call it before openPartner,
    // as a window already showing the partner is not told about the row. EXCLUIDO is set to false
    // so that the address counts as live.
    qint64 addAddress(qint64 partner, const QString& tipo, const QString& rua)
    {
        return run.db().insert(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s,
            {{u"ID_ENTIDADE"_s, partner}, {u"TIPO_END"_s, tipo}, {u"Rua"_s, rua}, {u"EXCLUIDO"_s, false}});
    }

    qint64 scalarInt(const QString& sql, const QVariantList& params = {}) { return run.db().scalar(sql, params).toLongLong(); }

    // Members are destroyed in reverse order, so the window goes first, while the session, the
    // scripted dialogs and the fake HTTP it may use still exist. Keep the window last.
    testing_support::TestSession run;
    platform::ScopedDialogs dialogs;
    FakeHttp http;
    Place place;
    qint64 partnerA = 0;
    qint64 partnerB = 0;
    std::unique_ptr<partners::Form_ENTIDADE> window;
};

// The partner's address and contact entries, opened as a user opens them, pictured at 1366×768
// with no control crushed below its text or off the screen.
TEST_F(PartnerTabs, EveryPanelIsUsableOnTheSmallScreen)
{
    // With a main address present, opening the partner raises no warning to deal with before the
    // panels are pictured.
    addAddress(partnerA, u"PRINCIPAL"_s, u"Rua A"_s);
    window->setGeometry(0, 0, testing_support::kScreenWidth, testing_support::kScreenHeight);
    const struct {
        const char* picture;
        const char16_t* tab;
        const char16_t* button;
    } panels[] = {
        { "Form_ENTIDADE-endereco", u"Endereços", u"cmd_add_endereco" },
        { "Form_ENTIDADE-contato", u"Contatos", u"cmd_AdicionarContatos" },
    };
    // Each round starts from the list and returns to it, so the second panel is pictured on a
    // freshly opened partner instead of on top of the first entry.
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.picture);
        openPartner(partnerA);
        QApplication::processEvents();
        testing_support::clickTab(window.get(), u"SSTab1"_s, QString::fromUtf16(panel.tab));
        testing_support::click(window.get(), QString::fromUtf16(panel.button));
        // Lets pending layout and paint events run, so the check measures the panel as it finally
        // stands.
        QApplication::processEvents();
        testing_support::checkScreen(window.get(), QString::fromLatin1(panel.picture));
        backToList();
    }
}

TEST_F(PartnerTabs, APostcodeFillsCountryStateCityAndTheirCodes)
{
    // Registered before the postcode box is left, since leaving it is what starts the lookup.
    http.answer(u"/ws/01310-100/json/"_s, jsonAnswer(kPaulista));
    openPartner(partnerA);
    EXPECT_EQ(dialogs->messages().back().text, u"Cadastre o Endereço Principal."_s);
    button(u"cmd_add_endereco"_s)->click();
    // The partner cannot be saved while an address is being entered; the button comes back once
    // the address is saved, as checked at the end.
    EXPECT_FALSE(button(u"cmd_SalvarEntidade"_s)->isEnabled());

    typeInto(box(u"txt_CEP"_s), u"01310-100"_s);
    // Queued ahead of time: leave() raises the question about searching the Internet and needs its
    // answer at once.
    dialogs->answerMessage(DialogAnswer::Yes);
    leave(box(u"txt_CEP"_s));

    EXPECT_EQ(dialogs->messages().back().text, u"Deseja pesquisar esse CEP na Internet ?"_s);
    // The country is not in the reply, yet it is filled along with its code.
    EXPECT_EQ(combo(u"cbo_Pais"_s)->currentText(), u"BRASIL"_s);
    EXPECT_EQ(box(u"txt_CodigoPais"_s)->text(), u"1058"_s);
    EXPECT_EQ(combo(u"cbo_UF"_s)->currentText(), u"SP"_s);
    EXPECT_EQ(box(u"txt_CodigoUF"_s)->text(), u"35"_s);
    EXPECT_EQ(combo(u"cbo_Municipio"_s)->currentText(), u"São Paulo"_s);
    EXPECT_EQ(box(u"txt_CodigoMunicipio"_s)->text(), u"3550308"_s);
    EXPECT_EQ(box(u"txt_Logradouro"_s)->text(), u"Avenida Paulista"_s);
    EXPECT_EQ(box(u"txt_Bairro"_s)->text(), u"Bela Vista"_s);

    combo(u"cbo_TipoEndereco"_s)->setEditText(u"Principal"_s);
    button(u"cmd_SalvarEndereco"_s)->click();

    // The row must hold the ids of the seeded place and not just the names seen on screen, so a
    // combo showing the right text with no id behind it would fail here.
    const auto row = run.db().selectOne(u"SELECT * FROM ENTIDADE_ENDERECO WHERE ID_ENTIDADE = ?"_s, {partnerA});
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->int64(u"ID_PAIS"_s), place.idPais);
    EXPECT_EQ(row->int64(u"ID_ESTADO"_s), place.idEstado);
    EXPECT_EQ(row->int64(u"ID_CIDADE"_s), place.idCidade);
    EXPECT_EQ(row->text(u"Cod_Cidade"_s), u"3550308"_s);
    EXPECT_EQ(list(u"lstv_Enderecos"_s)->rowCount(), 1);
    EXPECT_TRUE(button(u"cmd_SalvarEntidade"_s)->isEnabled());
    EXPECT_EQ(dialogs->messages().back().text, u"Deseja pesquisar esse CEP na Internet ?"_s); // no warning any more
}

// The município combo gives the invoice its municipality code: a name typed without accents,
// in any case, finds its city, and the state's names are listed as a Portuguese reader orders
// them (accents and case never send a name to the end), the same on both engines.
TEST_F(PartnerTabs, MunicipioTypedWithoutAccentsFindsItsCityListedAmongItsLetters)
{
    // The names are chosen to tell reader's order from plain character codes. By code, the
    // lower-case "sarapuí" would come after "Suzanápolis" and "Óleo" after every name in S; the
    // order expected is Óleo, Sabino, Santos, São Paulo, sarapuí, Suzanápolis.
    for (const auto& [name, code] : {std::pair{u"Sabino"_s, u"3544905"_s}, std::pair{u"Suzanápolis"_s, u"3552551"_s},
             std::pair{u"Santos"_s, u"3548500"_s}, std::pair{u"sarapuí"_s, u"3552007"_s}, std::pair{u"Óleo"_s, u"3533809"_s}})
        ensurePlace(run.db(), u"BRASIL"_s, u"1058"_s, u"SP"_s, u"35"_s, name, code);
    openPartner(partnerA);
    button(u"cmd_add_endereco"_s)->click();
    // The state comes first, because the município combo lists the cities of the chosen state.
    testing_support::pick(combo(u"cbo_UF"_s), u"SP"_s);
    platform::ComboBox* municipio = combo(u"cbo_Municipio"_s);
    QStringList names;
    for (int i = 0; i < municipio->count(); ++i)
        names << municipio->itemText(i);
    // indexOf gives -1 for a name that is not listed, so the presence of São Paulo, the city
    // picked below, is settled before positions are compared.
    const auto at = [&names](const QString& name) { return names.indexOf(name); };
    ASSERT_GE(at(u"São Paulo"_s), 0);
    EXPECT_LT(at(u"Sabino"_s), at(u"Santos"_s));
    EXPECT_LT(at(u"Santos"_s), at(u"São Paulo"_s));
    EXPECT_LT(at(u"São Paulo"_s), at(u"sarapuí"_s));
    EXPECT_LT(at(u"sarapuí"_s), at(u"Suzanápolis"_s));
    EXPECT_LT(at(u"Óleo"_s), at(u"Sabino"_s));

    // Typed and confirmed with Enter, or typed and left with Tab.
    const struct {
        QString typed;
        bool enter;
    } cases[] = {{u"SAO PAULO"_s, true}, {u"sao paulo"_s, false}, {u"SÃO paulo"_s, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Both the name and its code are emptied, so the result of the case before cannot pass for
        // this one.
        municipio->setEditText(QString());
        box(u"txt_CodigoMunicipio"_s)->clear();
        // Tab only counts as leaving the field if the field had the focus.
        municipio->lineEdit()->setFocus();
        testing_support::typeKeys(municipio->lineEdit(), c.typed);
        if (c.enter)
            QTest::keyClick(municipio->lineEdit(), Qt::Key_Return);
        else
            QTest::keyClick(municipio->lineEdit(), Qt::Key_Tab);
        // The typed text gives way to the city's own spelling, and the id and code follow it: "SAO
        // PAULO" ends as "São Paulo" with 3550308.
        EXPECT_EQ(municipio->currentText(), u"São Paulo"_s);
        EXPECT_EQ(municipio->currentId(), place.idCidade);
        EXPECT_EQ(box(u"txt_CodigoMunicipio"_s)->text(), u"3550308"_s);
    }
    // A name found nowhere stays as typed.
    municipio->setEditText(QString());
    // This shares "sao paul" with São Paulo, so it also shows that a common beginning is not
    // enough to choose a city.
    testing_support::typeKeys(municipio->lineEdit(), u"SAO PAULINHO"_s);
    QTest::keyClick(municipio->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(municipio->currentText(), u"SAO PAULINHO"_s);

    // Letters typed over the open list reach the name past "Sabino".
    municipio->view()->keyboardSearch(u"sao p"_s);
    // "Sabino" and "Santos" match only the "sa" of "sao p"; landing on São Paulo needs the whole
    // text to be compared, with the accent ignored.
    EXPECT_EQ(municipio->view()->currentIndex().data().toString(), u"São Paulo"_s);
}

TEST_F(PartnerTabs, BadPostcodeAnswersGiveTheirMessageAndKeepWhatWasTyped)
{
    struct Case {
        platform::HttpResponse answer;
        QString message;
    };
    // Three ways to fail: a well-formed reply that reports an error, a body that is not JSON, and
    // no reply at all, where the status is 0 and the message is the transport's own error text.
    const Case cases[] = {
        {jsonAnswer(uR"({"erro":true})"_s), u"CEP NÃO ENCONTRADO"_s},
        {jsonAnswer(u"<html>Bad Request</html>"_s), u"CEP INVÁLIDO"_s},
        {{.status = 0, .body = {}, .contentType = {}, .errorText = u"Tempo esgotado."_s}, u"Tempo esgotado."_s},
    };
    openPartner(partnerA);
    button(u"cmd_add_endereco"_s)->click();
    for (const Case& c : cases) {
        // The key is just the end of the lookup path, without a postcode, and each round replaces
        // the answer of the one before.
        http.answer(u"/json/"_s, c.answer);
        // Street and state are filled in again each round, before the lookup, so that a failed
        // reply which cleared or overwrote them would show.
        typeInto(box(u"txt_Logradouro"_s), u"Rua Digitada"_s);
        combo(u"cbo_UF"_s)->setEditText(u"RJ"_s);
        typeInto(box(u"txt_CEP"_s), u"99999-999"_s);
        dialogs->answerMessage(DialogAnswer::Yes);
        leave(box(u"txt_CEP"_s));
        EXPECT_TRUE(dialogs->messages().back().text.contains(c.message)) << c.message.toStdString();
        EXPECT_EQ(dialogs->messages().back().title, u"ERRO."_s);
        EXPECT_EQ(box(u"txt_Logradouro"_s)->text(), u"Rua Digitada"_s);
        EXPECT_EQ(combo(u"cbo_UF"_s)->currentText(), u"RJ"_s);
    }
}

TEST_F(PartnerTabs, OpeningAnotherPartnerForgetsTheAddressPickedBefore)
{
    const qint64 address = addAddress(partnerA, u"Principal"_s, u"Rua A"_s);
    openPartner(partnerA);
    platform::ListView* addresses = list(u"lstv_Enderecos"_s);
    ASSERT_EQ(addresses->rowCount(), 1);
    doubleClickRow(addresses, 0);
    EXPECT_EQ(box(u"txt_Logradouro"_s)->text(), u"Rua A"_s);
    backToList();

    openPartner(partnerB);
    // The list widget is the same one as for the first partner, so its rows must have been
    // replaced and not just hidden.
    EXPECT_EQ(addresses->rowCount(), 0);
    EXPECT_TRUE(box(u"txt_Logradouro"_s)->text().isEmpty());
    EXPECT_FALSE(find<QGroupBox>(u"Frame_Enderecos"_s)->isVisible());
    // Opening a partner without a main address already left messages, so the test compares counts
    // instead of expecting none.
    const std::size_t asked = dialogs->messages().size();
    button(u"cmd_exlcuir_end"_s)->click(); // nothing picked in this partner's list: nothing is asked

    EXPECT_EQ(dialogs->messages().size(), asked);
    EXPECT_FALSE(run.db().scalar(u"SELECT EXCLUIDO FROM ENTIDADE_ENDERECO WHERE ID_ENTIDADE_END = ?"_s, {address}).toBool());
}

TEST_F(PartnerTabs, SavingAnAddressDeletedMeanwhileDoesNotReviveIt)
{
    const qint64 address = addAddress(partnerA, u"Principal"_s, u"Rua A"_s);
    openPartner(partnerA);
    doubleClickRow(list(u"lstv_Enderecos"_s), 0);
    // Marks the row deleted behind the window's back, after the address was loaded into the boxes,
    // as another user could.
    run.db().update(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s, address, {{u"EXCLUIDO"_s, true}});

    typeInto(box(u"txt_Logradouro"_s), u"Rua Nova"_s);
    button(u"cmd_SalvarEndereco"_s)->click();

    EXPECT_TRUE(dialogs->messages().back().text.startsWith(u"O endereço NÃO foi salvo."_s));
    const auto row = run.db().selectOne(u"SELECT * FROM ENTIDADE_ENDERECO WHERE ID_ENTIDADE_END = ?"_s, {address});
    // The refused save must leave the row entirely alone: still deleted, and still "Rua A" instead
    // of the typed "Rua Nova". The frame stays open as well.
    EXPECT_TRUE(row->flag(u"EXCLUIDO"_s));
    EXPECT_EQ(row->text(u"Rua"_s), u"Rua A"_s);
    EXPECT_TRUE(find<QGroupBox>(u"Frame_Enderecos"_s)->isVisible());
}

TEST_F(PartnerTabs, ContactsAreAddedEditedAndLoadedIntoEmptiedBoxes)
{
    addAddress(partnerA, u"PRINCIPAL"_s, u"Rua A"_s); // any letter case is a main address
    openPartner(partnerA);
    auto* tabs = find<QTabWidget>(u"SSTab1"_s);
    tabs->setCurrentIndex(1);
    const std::size_t warnings = dialogs->messages().size();
    EXPECT_EQ(warnings, 0u);

    button(u"cmd_AdicionarContatos"_s)->click();
    // Saving without a name is refused and the entry stays open, so Maria is typed into it without
    // pressing the add button again.
    button(u"cmd_SalvarContato"_s)->click();
    EXPECT_EQ(dialogs->messages().back().text, u"Preencha o campo Nome."_s);

    typeInto(box(u"txt_NomeContato"_s), u"Maria"_s);
    typeInto(box(u"txt_CargoContato"_s), u"Compradora"_s);
    button(u"cmd_SalvarContato"_s)->click();
    // João gets a name only. His empty job title later shows whether "Compradora", loaded from
    // Maria's row, was cleared from the box.
    button(u"cmd_AdicionarContatos"_s)->click();
    typeInto(box(u"txt_NomeContato"_s), u"João"_s);
    button(u"cmd_SalvarContato"_s)->click();

    platform::ListView* contacts = list(u"lstv_Contatos"_s);
    ASSERT_EQ(contacts->rowCount(), 2);
    doubleClickRow(contacts, 0);
    EXPECT_EQ(box(u"txt_CargoContato"_s)->text(), u"Compradora"_s);
    backToList(); // hides the frame as it stands
    openPartner(partnerA);
    tabs->setCurrentIndex(1);
    doubleClickRow(contacts, 1);
    EXPECT_EQ(box(u"txt_NomeContato"_s)->text(), u"João"_s);
    EXPECT_TRUE(box(u"txt_CargoContato"_s)->text().isEmpty());

    typeInto(box(u"txt_TelefoenContato"_s), u"11 5555-0000"_s);
    button(u"cmd_SalvarContato"_s)->click();
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM ENTIDADE_CONTATO WHERE ID_ENTIDADE = ? AND Telefone = ?"_s, {partnerA, u"11 5555-0000"_s}), 1);
    // Two contacts were added and one edited, so a count of 2 proves that the last save updated
    // João's row instead of inserting a third.
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM ENTIDADE_CONTATO"_s), 2);
}

} // namespace
