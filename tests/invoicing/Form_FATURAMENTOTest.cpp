// The invoice window driven as a user would, on both engines: load, browse and search, new
// invoices and their numbers, the header save, creation from a model, the customer pick and
// the header choices, the closing rule.
#include "TestSession.h"
#include "WindowDriver.h"

#include "common/SearchCallbackProtocol.h"
#include "invoicing/ui/Form_FATURAMENTO.h"
#include "partners/ui/Form_ENTIDADE_PESQUISA.h"
#include "platform/data/Query.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using testing_support::click;
using testing_support::find;
using testing_support::pick;

namespace {

// Drives the invoice window through its widgets, found by object name, and checks both what it
// shows and what the database then holds. The constructor seeds the logged session, two companies
// and a customer; a test adds its own rows with storedInvoice or direct inserts before open()
// builds the window, so that the window's first load finds them. Input goes through type, choose,
// press and pickCustomer, and text and enabled read the result back. Messages collect in
// m_dialogs, and an answer to a question or file dialog is queued there before the press that
// raises it.
class Form_FATURAMENTOTest : public ::testing::Test {
protected:
    Form_FATURAMENTOTest()
    {
        auto& session = m_session.session();
        // The fixed server date makes date checks repeatable: a new invoice proposes 15/03/2024
        // whatever day the tests run.
        session.DATA_SERVIDOR = QDate(2024, 3, 15);
        const qint64 companyPartner
            = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Quintara Indústria Ltda"_s }, { u"ID_CRT"_s, 3 } });
        m_empresa = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, companyPartner } });
        // Both companies hang on the same partner row, so they differ by ID_EMPRESA alone. A row
        // stored under this one must stay out of the window's browsing, numbering and model list.
        m_otherEmpresa = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, companyPartner } });
        session.login.ID_EMPRESA_LOGADA = m_empresa;
        session.login.ID_ENTIDADE_EMPRESA_LOGADA = companyPartner;
        session.login.USUARIO_LOGADO = u"demo"_s;
        // The city comes from the rows already in CIDADES, the lowest id for SP, and its name is
        // kept in m_cityName. Address checks are built from that name, so they hold whichever city
        // comes first.
        const auto city = db().selectOne(u"SELECT ID_CIDADE, Cidade FROM CIDADES WHERE UF = ? ORDER BY ID_CIDADE"_s, { u"SP"_s });
        m_cityName = city->text(u"Cidade"_s);
        const qint64 state = db().scalar(u"SELECT ID_ESTADO FROM ESTADOS WHERE UF = ?"_s, { u"SP"_s }).toLongLong();
        m_formaPgto = db().insert(u"FORMA_PGTO"_s, u"ID_FORMA_PGTO"_s, { { u"Descricao"_s, u"30 DIAS"_s } });
        // The customer is stored without payment terms of its own.
        // CustomerPickAndHeaderChoicesFillTheirFields relies on this: picking the customer leaves
        // cbo_FormaPgto empty and raises the message about changed terms.
        m_customer = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
            { { u"RazaoSocial"_s, u"Cliente Alfa S/A"_s }, { u"Fantasia"_s, u"ALFA"_s }, { u"Tipo_Cliente"_s, true } });
        // The two addresses differ in kind and street, so the address label tells which one is in
        // use: RUA UM for the principal one, RUA DOIS once Entrega is chosen as the delivery
        // place.
        for (const auto& [kind, street] : { std::pair { u"principal"_s, u"RUA UM"_s }, std::pair { u"Entrega"_s, u"RUA DOIS"_s } })
            db().insert(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s,
                { { u"ID_ENTIDADE"_s, m_customer }, { u"TIPO_END"_s, kind }, { u"Rua"_s, street }, { u"Numero"_s, u"10"_s },
                    { u"ID_CIDADE"_s, city->int64(u"ID_CIDADE"_s) }, { u"ID_ESTADO"_s, state }, { u"CEP"_s, u"01000000"_s } });
    }

    platform::Database& db() { return m_session.db(); }

    void open()
    {
        // On a second call the new window would be constructed before the assignment destroys the
        // old one, so the two exist together for a moment.
        m_window = std::make_unique<invoicing::Form_FATURAMENTO>();
        m_window->show();
    }

    // Writes straight to the table, past the window's numbering and its header checks, which lets
    // a test play another workstation or store an incomplete header. Columns in `more` are added
    // after company and number; the returned key is what openSingleInvoice takes.
    qint64 storedInvoice(qint64 company, qint64 number, const platform::ColumnValues& more = {})
    {
        platform::ColumnValues values { { u"ID_EMPRESA"_s, company }, { u"NUMERO_NFe"_s, number } };
        values.insert(values.end(), more.begin(), more.end());
        return db().insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, values);
    }

    // Reads a field without the caller knowing its widget type. The first three lookups give null
    // when no child of that type has the name, so control falls through to the next type, ending
    // with the line edit.
    QString text(const QString& name)
    {
        if (auto* combo = m_window->findChild<platform::ComboBox*>(name))
            return combo->currentText();
        if (auto* notes = m_window->findChild<QPlainTextEdit*>(name))
            return notes->toPlainText();
        if (auto* label = m_window->findChild<QLabel*>(name))
            return label->text();
        auto* box = find<QLineEdit>(m_window.get(), name);
        return box ? box->text() : QString();
    }

    void type(const QString& name, const QString& typed)
    {
        if (auto* combo = m_window->findChild<platform::ComboBox*>(name)) {
            // Sets the combo's text without selecting an entry. Tests use it for text that matches
            // no entry, such as another company's model name, or to empty a required choice.
            combo->setEditText(typed);
            return;
        }
        auto* box = find<QLineEdit>(m_window.get(), name);
        // An ASSERT leaves only the function it stands in. A missing box marks the test as failed
        // and returns from here, but the calling test carries on with its next line.
        ASSERT_NE(box, nullptr);
        box->clear();
        // insert() passes through the box's validator, if it has one, as typing does; setText()
        // would bypass it. The clear() before it is needed because insert() adds at the cursor and
        // keeps the rest of the text.
        box->insert(typed);
    }

    bool enabled(const QString& name) { return find<QWidget>(m_window.get(), name)->isEnabled(); }
    void choose(const QString& combo, const QString& entry) { pick(find<platform::ComboBox>(m_window.get(), combo), entry); }
    void press(const QString& button) { click(m_window.get(), button); }
    QStringList messages() { return testing_support::messageTexts(*m_dialogs); }
    // The empty check comes first because back() on an empty list is undefined. A test that
    // expects a message while none was shown therefore fails on an empty string instead of
    // crashing.
    QString lastMessage() { return m_dialogs->messages().empty() ? QString() : m_dialogs->messages().back().text; }
    qint64 count(const QString& sql) { return db().scalar(sql).toLongLong(); }

    // Takes the place of the partner search window: it names this form as the opener, then
    // delivers the chosen id through the shared protocol. The tag is set on each call, before
    // deliver(), and the delivery must be reported as accepted, which needs an open invoice
    // window.
    void pickCustomer(qint64 id)
    {
        auto& protocol = common::searchProtocol(common::SearchKind::Partner);
        protocol.setOpenerTag(u"Form_FATURAMENTO"_s);
        ASSERT_EQ(protocol.deliver(id), common::SearchCallbackProtocol::Delivery::Delivered);
    }

    // Every required choice of a new header, the customer too.
    void fillRequired()
    {
        choose(u"cbo_serie"_s, u"1"_s);
        // This choice also fills destination, emission type and purpose. Six combo choices, these
        // three fields and the customer make up the ten fields the save demands; without the
        // operation type, four of them would be missing.
        choose(u"cbo_Tipo_operacao"_s, u"1 - Saida"_s);
        choose(u"cbo_consumidor_final"_s, u"0 - Normal"_s);
        choose(u"cbo_tipo_pagamento"_s, u"1 - Pagamento à prazo"_s);
        choose(u"cbo_Meio_Pagamento"_s, u"15 - Boleto Bancário"_s);
        choose(u"cbo_FreteporConta"_s, u"9 - Sem Frete"_s);
        pickCustomer(m_customer);
    }

    // Members are destroyed in reverse order, so m_window, declared last, goes first, while the
    // dialogs and the database session still exist. Keep the window below both.
    testing_support::TestSession m_session;
    platform::ScopedDialogs m_dialogs;
    qint64 m_empresa = 0;
    qint64 m_otherEmpresa = 0;
    qint64 m_customer = 0;
    qint64 m_formaPgto = 0;
    QString m_cityName;
    std::unique_ptr<invoicing::Form_FATURAMENTO> m_window;
};

TEST_F(Form_FATURAMENTOTest, ACompanyWithoutInvoicesOffersOnlyTheNewInvoiceCommands)
{
    // Number 500 and the model Alheio belong to the other company. If the window did not filter by
    // company, 500 would appear in txt_NFe or Alheio, also marked as default, could be the model
    // offered.
    storedInvoice(m_otherEmpresa, 500);
    for (const auto& [company, name] : { std::pair { m_otherEmpresa, u"Alheio"_s }, std::pair { m_empresa, u"Padrão"_s } })
        db().insert(u"NOTA_FISCAL_SAIDA_MODELOS"_s, u"ID_MODELO_NFe"_s,
            { { u"ID_EMPRESA"_s, company }, { u"Nome_Modelo"_s, name }, { u"PADRAO"_s, true } });
    open();
    EXPECT_EQ(text(u"txt_NFe"_s), QString());
    EXPECT_EQ(text(u"cbo_Modelo_NFe"_s), u"Padrão"_s) << "the company's own default model";
    EXPECT_EQ(m_window->windowTitle(), u"   NF-e | F2 = Novo Registro"_s);
    for (const QString& name :
        { u"cmd_nf_anterior"_s, u"cmd_nf_proxima"_s, u"cmd_Editar_NF"_s, u"cmd_pesquisa_NF"_s, u"Cmd_CancelarNFe"_s })
        EXPECT_FALSE(enabled(name)) << name.toStdString();
    for (const QString& name : { u"cmd_NovoRegistro"_s, u"cmd_NovoRegistro_Modelo"_s, u"cbo_Modelo_NFe"_s })
        EXPECT_TRUE(enabled(name)) << name.toStdString();
    EXPECT_FALSE(enabled(u"txt_DataEmisao"_s));

    auto* natures = find<platform::ComboBox>(m_window.get(), u"cbo_Natureza_Operacao"_s);
    // The three fixed entries stand at the end of the list, so they are addressed from the count
    // backwards. The assertion guards those indexes, and entries that come before them are left
    // open.
    ASSERT_GE(natures->count(), 3);
    EXPECT_EQ(natures->itemText(natures->count() - 3), u"1 - NFe Normal"_s);
    EXPECT_EQ(natures->itemText(natures->count() - 2), u"2 - NFe Complementar"_s);
    EXPECT_EQ(natures->itemText(natures->count() - 1), u"3 - NFe Ajuste"_s);
    auto* means = find<platform::ComboBox>(m_window.get(), u"cbo_Meio_Pagamento"_s);
    EXPECT_EQ(means->count(), 17);
    EXPECT_EQ(means->itemText(16), u"99 - Outros"_s);
    EXPECT_EQ(find<platform::ComboBox>(m_window.get(), u"cbo_serie"_s)->count(), 999);
    EXPECT_EQ(find<platform::ComboBox>(m_window.get(), u"cbo_FreteporConta"_s)->count(), 4);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u" | "_s).toStdString();
}

TEST_F(Form_FATURAMENTOTest, BrowsesAndFindsTheCompanysInvoicesByNumber)
{
    // The window opens on the highest number, 123, of the company's three. The other company's 900
    // is higher still, so seeing 123 also proves the company filter.
    for (qint64 number : { 121, 122, 123 })
        storedInvoice(m_empresa, number, { { u"ID_ENTIDADE_CLIENTE"_s, m_customer } });
    storedInvoice(m_otherEmpresa, 900);
    open();
    EXPECT_EQ(text(u"txt_NFe"_s), u"123"_s);
    EXPECT_EQ(m_window->windowTitle(), u"    NF-e | F2 = Novo Registro     ...    ( NF Nº = 123 )"_s);
    EXPECT_EQ(text(u"txt_Entidade"_s), u"Cliente Alfa S/A"_s);
    EXPECT_EQ(text(u"lbl_nome_fantasia"_s), u" / Fantasia : ALFA"_s);
    EXPECT_EQ(text(u"lbl_Controles_1"_s), u"RUA UM, 10, "_s + m_cityName + u" - SP - 01000000"_s);

    press(u"cmd_nf_proxima"_s); // already the most recent
    EXPECT_EQ(text(u"txt_NFe"_s), u"123"_s);
    press(u"cmd_nf_anterior"_s);
    EXPECT_EQ(text(u"txt_NFe"_s), u"122"_s);

    press(u"cmd_pesquisa_NF"_s);
    auto* search = find<QWidget>(m_window.get(), u"frm_pesquisa_NFe"_s);
    EXPECT_TRUE(search->isVisible());
    // A text that is not a number leaves the search panel open and the shown invoice at 122. The
    // valid 123 that follows moves the window and closes the panel.
    type(u"txt_pesquisa_NFe"_s, u"12a"_s);
    press(u"cmdOk1"_s);
    EXPECT_TRUE(search->isVisible()) << "letters do nothing";
    EXPECT_EQ(text(u"txt_NFe"_s), u"122"_s);
    type(u"txt_pesquisa_NFe"_s, u"123"_s);
    press(u"cmdOk1"_s);
    EXPECT_EQ(text(u"txt_NFe"_s), u"123"_s);
    EXPECT_FALSE(search->isVisible());

    // 900 exists but under the other company, and 5 exists nowhere; both must read as not found.
    // The first miss takes the window from 123 to 121, and the second leaves it there.
    for (const QString& number : { u"900"_s, u"5"_s }) {
        press(u"cmd_pesquisa_NF"_s);
        type(u"txt_pesquisa_NFe"_s, number);
        press(u"cmdOk1"_s);
        EXPECT_EQ(lastMessage(), u"Nota Fiscal não encontrada"_s);
        EXPECT_EQ(text(u"txt_NFe"_s), u"121"_s) << "the lowest number of the set";
    }
}

TEST_F(Form_FATURAMENTOTest, ANewInvoiceIsNumberedAndItsHeaderCheckedBeforeTheSave)
{
    storedInvoice(m_empresa, 41);
    open();
    // The key goes to a child widget, not to the window, so this also checks that F2 works while a
    // field has the focus. The highest stored number is 41, so 42 is proposed.
    QTest::keyClick(find<QWidget>(m_window.get(), u"cbo_Modelo_NFe"_s), Qt::Key_F2);
    EXPECT_EQ(text(u"txt_NFe"_s), u"42"_s);
    EXPECT_EQ(text(u"txt_DataEmisao"_s), u"15/03/2024"_s);
    EXPECT_FALSE(find<QTabWidget>(m_window.get(), u"SSTab1"_s)->isTabEnabled(1));
    EXPECT_TRUE(enabled(u"cmd_SalvarNF"_s));

    press(u"cmd_SalvarNF"_s);
    // Must stop the test when fewer than two messages came, since the lines below index the first
    // two: a general heading, then the list of missing fields.
    ASSERT_GE(messages().size(), 2);
    EXPECT_EQ(messages()[0], u"Campo(s) Obrigatório(s) em branco(s)"_s);
    EXPECT_EQ(m_dialogs->messages()[0].title, u"ERRO"_s);
    EXPECT_EQ(messages()[1],
        u"Verifique os campos:\r\n- Série\r\n- Tipo Operação\r\n- Destino\r\n- Tipo de Emissão\r\n- Finalidade Emissão"
        "\r\n- Cliente\r\n- Consumidor Final\r\n- Tipo Pagamento\r\n- Descrição do Meio de Pagamento\r\n- Frete por Conta"_s);

    // Nine of them filled: the refusal names the tenth alone.
    fillRequired();
    // fillRequired has just filled all ten fields, so emptying this one leaves a single gap and
    // the message changes from "os campos" to "o campo". Taking the last two messages skips those
    // of the earlier save and of the customer pick.
    type(u"cbo_FreteporConta"_s, QString());
    press(u"cmd_SalvarNF"_s);
    EXPECT_EQ(messages().mid(messages().size() - 2),
        (QStringList { u"Campo(s) Obrigatório(s) em branco(s)"_s, u"Verifique o campo:\r\n- Frete por Conta"_s }));
    // The one row is invoice 41 from the start of the test, which shows that the refused saves
    // stored nothing.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM NOTA_FISCAL_SAIDA"_s), 1);

    fillRequired();
    // A plate makes its state required, though that field is not among the ten. fillRequired runs
    // again first because the freight choice was emptied above; otherwise the save would stop
    // there.
    type(u"txt_placaVeiculo"_s, u"ABC1D23"_s);
    press(u"cmd_SalvarNF"_s);
    EXPECT_EQ(
        messages().mid(messages().size() - 2), (QStringList { u"Campo obrigatório em branco"_s, u"Verifique o campo:\r\n- UF Placa"_s }));
    choose(u"cbo_UF_Placa"_s, u"SP"_s);
    // The text has the right shape but names a day that does not exist, so the check must look at
    // the calendar and not just at the pattern dd/mm/aaaa.
    type(u"txt_DataEmisao"_s, u"31/02/2024"_s);
    press(u"cmd_SalvarNF"_s);
    EXPECT_EQ(lastMessage(), u"A data informada em Data Emissão não é válida (use dd/mm/aaaa)."_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM NOTA_FISCAL_SAIDA"_s), 1);

    type(u"txt_DataEmisao"_s, u"14/03/2024"_s);
    // Meanwhile another workstation stores the number this one proposed.
    storedInvoice(m_empresa, 42);
    // The number was proposed, not typed, so a clash is settled by taking the next one: 42 is now
    // stored, and the save uses 43. A typed number is refused instead, see
    // ATypedNumberTheCompanyHasIsRefused.
    press(u"cmd_SalvarNF"_s);
    EXPECT_EQ(lastMessage(), u"Salvo com Sucesso!"_s);
    EXPECT_EQ(text(u"txt_NFe"_s), u"43"_s);
    const auto row = db().selectOne(u"SELECT * FROM NOTA_FISCAL_SAIDA WHERE NUMERO_NFe = 43"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->int64(u"ID_ENTIDADE_CLIENTE"_s), m_customer);
    EXPECT_EQ(row->date(u"DATA_EMISSAO"_s), QDate(2024, 3, 14));
    EXPECT_EQ(row->text(u"SIGLA_UF_PLACA"_s), u"SP"_s);
    EXPECT_EQ(m_window->currentInvoiceId(), row->int64(u"ID_NOTA_FISCAL_SAIDA"_s));
    EXPECT_FALSE(enabled(u"txt_NFe"_s));
    EXPECT_FALSE(enabled(u"cmd_SalvarNF"_s));
    EXPECT_TRUE(find<QTabWidget>(m_window.get(), u"SSTab1"_s)->isTabEnabled(2));
}

// Quotes, slashes and a very long note go through the header, its reload and the XML export
// name as typed: nothing reaches the SQL as text and nothing is cut.
TEST_F(Form_FATURAMENTOTest, HostileTextsRoundTripThroughTheHeaderAndTheExportName)
{
    // The slash cannot stand in a file name, so the export is expected to suggest A-B, while the
    // quotes stay. In the header itself the name must come back unchanged.
    const QString name = u"A/B 'Comércio' Ltda"_s;
    db().execute(u"UPDATE ENTIDADE SET RazaoSocial = ? WHERE ID_ENTIDADE = ?"_s, { name, m_customer });
    QString notes;
    while (notes.size() < 10000)
        notes += u"D'Ávila \"aspas\" '; DROP TABLE NOTA_FISCAL_SAIDA; -- "_s;
    // The loop runs until the text has at least 10000 characters and so may overshoot; the cut
    // makes the length exactly 10000.
    notes.truncate(10000);

    open();
    QTest::keyClick(find<QWidget>(m_window.get(), u"cbo_Modelo_NFe"_s), Qt::Key_F2);
    fillRequired();
    EXPECT_EQ(text(u"txt_Entidade"_s), name);
    find<QPlainTextEdit>(m_window.get(), u"txt_ObservacoesNFe"_s)->setPlainText(notes);
    press(u"cmd_SalvarNF"_s);
    ASSERT_EQ(lastMessage(), u"Salvo com Sucesso!"_s);
    const qint64 invoice = m_window->currentInvoiceId();
    EXPECT_EQ(db().scalar(u"SELECT OBS FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { invoice }).toString(), notes);

    const QByteArray xml = "<nfeProc><NFe><infNFe><ide><nNF>1</nNF></ide></infNFe></NFe></nfeProc>";
    db().execute(u"UPDATE NOTA_FISCAL_SAIDA SET Doc_XML = ? WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { xml, invoice });
    // A new window has to read the texts from the database. Checking the old one would prove
    // little, because its widgets still hold what was typed.
    m_window = std::make_unique<invoicing::Form_FATURAMENTO>();
    m_window->show();
    m_window->openSingleInvoice(invoice);
    EXPECT_EQ(find<QPlainTextEdit>(m_window.get(), u"txt_ObservacoesNFe"_s)->toPlainText(), notes);
    EXPECT_EQ(text(u"txt_Entidade"_s), name);

    QTemporaryDir folder;
    m_dialogs->answerFile(folder.filePath(u"saida.xml"_s));
    find<QTabWidget>(m_window.get(), u"SSTab1"_s)->setCurrentIndex(2);
    press(u"cmd_GET_XML"_s);
    ASSERT_FALSE(m_dialogs->saveRequests().empty());
    // Only the end of the suggested name is checked. The queued answer, not this suggestion,
    // decides where the export goes, which is why the file is read back from saida.xml.
    EXPECT_TRUE(m_dialogs->saveRequests().back().fileName.endsWith(u" - A-B 'Comércio' Ltda"_s))
        << m_dialogs->saveRequests().back().fileName.toStdString();
    QFile written(folder.filePath(u"saida.xml"_s));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith(xml));
    // The notes contain a DROP TABLE statement. That the table can still be counted and holds its
    // one invoice shows the text was stored as data and not run.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM NOTA_FISCAL_SAIDA"_s), 1);
}

TEST_F(Form_FATURAMENTOTest, ATypedNumberTheCompanyHasIsRefused)
{
    storedInvoice(m_empresa, 41);
    storedInvoice(m_otherEmpresa, 50);
    open();
    press(u"cmd_NovoRegistro"_s);
    fillRequired();
    // A number typed by the user is a deliberate choice, so a clash with the company's own 41
    // refuses the save and does not move on to another number.
    type(u"txt_NFe"_s, u"41"_s);
    press(u"cmd_SalvarNF"_s);
    EXPECT_EQ(lastMessage(), u"A Nota Fiscal Nº 41 já existe nesta Empresa. Nada foi salvo."_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM NOTA_FISCAL_SAIDA"_s), 2);
    EXPECT_TRUE(enabled(u"cmd_SalvarNF"_s)) << "the header stays open for a correction";

    type(u"txt_NFe"_s, u"50"_s); // another company's number
    press(u"cmd_SalvarNF"_s);
    EXPECT_EQ(lastMessage(), u"Salvo com Sucesso!"_s);
    // Numbers are unique per company, not overall: one 50 belongs to the other company and one was
    // just saved here.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM NOTA_FISCAL_SAIDA WHERE NUMERO_NFe = 50"_s), 2);
}

TEST_F(Form_FATURAMENTOTest, AnInvoiceOutsideThe250HighestSavesAndReloadsItself)
{
    // This header is stored complete because saving the edit below runs the required-field checks
    // on it. The invoices added by the loop need no more than a number, as they are just browsed.
    const qint64 old = storedInvoice(m_empresa, 1,
        { { u"SERIE"_s, 1 }, { u"TIPO_OPERACAO"_s, u"1 - Saida"_s }, { u"DESTINO_OPERACAO"_s, u"1 - Operação interna"_s },
            { u"TIPO_EMISSAO"_s, u"1 - Emissão normal"_s }, { u"FINALIDADE_EMISSAO"_s, u"1 - NFe Normal"_s },
            { u"CONSUMIDOR_FINAL"_s, u"0 - Normal"_s }, { u"TIPO_PAGAMENTO"_s, u"0 - Pagamento à vista"_s },
            { u"MEIO_PAGAMENTO_DESCRICAO"_s, u"Dinheiro"_s }, { u"MODALIDADE_FRETE"_s, u"9 - Sem Frete"_s },
            { u"ID_ENTIDADE_CLIENTE"_s, m_customer } });
    // Together with the old one this makes 252 invoices. The 250 highest are 3 to 252, so number 1
    // lies outside the browse set and can be reached by its id alone.
    for (qint64 number = 2; number <= 252; ++number)
        storedInvoice(m_empresa, number);
    open();
    m_window->openSingleInvoice(old);
    EXPECT_EQ(text(u"txt_NFe"_s), u"1"_s);
    press(u"cmd_Editar_NF"_s);
    type(u"txt_Marca"_s, u"QTR"_s);
    press(u"cmd_SalvarNF"_s);
    EXPECT_EQ(lastMessage(), u"Salvo com Sucesso!"_s);
    // After the save the window must reload this same invoice by its id. Falling back to the
    // browse set would show 252 here.
    EXPECT_EQ(m_window->currentInvoiceId(), old);
    EXPECT_EQ(text(u"txt_NFe"_s), u"1"_s);
    EXPECT_EQ(text(u"txt_Marca"_s), u"QTR"_s);
    EXPECT_EQ(db().scalar(u"SELECT MARCA_VOLUME FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { old }).toString(), u"QTR"_s);
    // The browse set is the 250 highest again.
    press(u"cmd_nf_anterior"_s);
    EXPECT_EQ(text(u"txt_NFe"_s), u"252"_s);
}

TEST_F(Form_FATURAMENTOTest, EscWhileAChangeIsOpenKeepsTheWindow)
{
    storedInvoice(m_empresa, 7);
    open();
    press(u"cmd_Editar_NF"_s);
    // No field has been altered: pressing cmd_Editar_NF alone counts as an open change, and Esc
    // from a child field is held back with a message.
    QTest::keyClick(find<QWidget>(m_window.get(), u"txt_Marca"_s), Qt::Key_Escape);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(lastMessage(), u"Antes de Sair, Salve a Alteração em Andamento."_s);
    EXPECT_EQ(m_dialogs->messages().back().title, u"ERRO"_s);
}

TEST_F(Form_FATURAMENTOTest, CreationFromAModelStoresAtOnceAndStaysOpenForChange)
{
    storedInvoice(m_empresa, 41);
    db().insert(u"NOTA_FISCAL_SAIDA_MODELOS"_s, u"ID_MODELO_NFe"_s,
        { { u"ID_EMPRESA"_s, m_empresa }, { u"Nome_Modelo"_s, u"Venda"_s }, { u"PADRAO"_s, true }, { u"SERIE"_s, 2 },
            { u"TIPO_OPERACAO"_s, u"1 - Saida"_s }, { u"ID_FORMA_PGTO"_s, m_formaPgto }, { u"ESPECIE_VOLUME"_s, u"CAIXA"_s } });
    db().insert(u"NOTA_FISCAL_SAIDA_MODELOS"_s, u"ID_MODELO_NFe"_s,
        { { u"ID_EMPRESA"_s, m_otherEmpresa }, { u"Nome_Modelo"_s, u"Alheio"_s }, { u"PADRAO"_s, true } });
    open();
    auto* models = find<platform::ComboBox>(m_window.get(), u"cbo_Modelo_NFe"_s);
    // The company's live models only; the invoice shown, made without one, empties the box.
    ASSERT_EQ(models->count(), 1);
    EXPECT_EQ(models->itemText(0), u"Venda"_s);
    EXPECT_EQ(models->currentText(), QString());

    // The model exists, but for the other company. It has to be looked up within the logged one,
    // found missing, and no invoice created.
    models->setEditText(u"Alheio"_s);
    press(u"cmd_NovoRegistro_Modelo"_s);
    EXPECT_EQ(lastMessage(), u"Modelo de NF-e não encontrato. Verifique."_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM NOTA_FISCAL_SAIDA"_s), 1);

    models->setEditText(u"Venda"_s);
    press(u"cmd_NovoRegistro_Modelo"_s);
    // The row is read before any press of cmd_SalvarNF, so creation from a model has already
    // stored it, numbered 41 + 1 = 42 and carrying the model's series, volume kind and payment
    // terms.
    const auto row = db().selectOne(u"SELECT * FROM NOTA_FISCAL_SAIDA WHERE NUMERO_NFe = 42"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->int64(u"SERIE"_s), 2);
    EXPECT_EQ(row->text(u"ESPECIE_VOLUME"_s), u"CAIXA"_s);
    EXPECT_EQ(row->int64(u"ID_FORMA_PGTO"_s), m_formaPgto);
    EXPECT_EQ(text(u"txt_NFe"_s), u"42"_s);
    EXPECT_EQ(text(u"cbo_FormaPgto"_s), u"30 DIAS"_s);
    EXPECT_TRUE(enabled(u"cmd_SalvarNF"_s));
    EXPECT_TRUE(enabled(u"cbo_serie"_s));
    EXPECT_FALSE(enabled(u"cmd_NovoRegistro"_s));

    // close() returns false while the header is still open for change, even though the row is
    // already stored. The last line of the test shows the same call succeeding once the header is
    // saved.
    EXPECT_FALSE(m_window->close());
    EXPECT_EQ(lastMessage(), u"Antes de Sair, Salve a Alteração em Andamento."_s);

    // The customer is picked and the header saved: it is the same row, now closable.
    choose(u"cbo_destino_operacao"_s, u"1 - Operação interna"_s);
    // Destination, emission type and purpose are chosen one by one here. The model already holds
    // "1 - Saida", so the test does not count on fillRequired choosing it again to fill them.
    choose(u"cbo_tipo_emissao"_s, u"1 - Emissão normal"_s);
    choose(u"cbo_finalidade_emissao"_s, u"1 - NFe Normal"_s);
    fillRequired();
    press(u"cmd_SalvarNF"_s);
    EXPECT_EQ(lastMessage(), u"Salvo com Sucesso!"_s);
    // Two rows, 41 and 42: the save updated the row made from the model and did not insert a
    // second one.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM NOTA_FISCAL_SAIDA"_s), 2);
    // The helper returns the first value of whatever query it gets as an integer; here that is the
    // customer's key, not a number of rows.
    EXPECT_EQ(count(u"SELECT ID_ENTIDADE_CLIENTE FROM NOTA_FISCAL_SAIDA WHERE NUMERO_NFe = 42"_s), m_customer);
    EXPECT_TRUE(m_window->close());
}

TEST_F(Form_FATURAMENTOTest, CustomerPickAndHeaderChoicesFillTheirFields)
{
    open();
    press(u"cmd_NovoRegistro"_s);
    pickCustomer(m_customer);
    EXPECT_EQ(lastMessage(), u"Forma de Pagamento Alterada conforme Cadastro do Cliente."_s);
    EXPECT_EQ(text(u"cbo_FormaPgto"_s), QString());
    EXPECT_EQ(text(u"txt_Entidade"_s), u"Cliente Alfa S/A"_s);
    auto* places = find<platform::ComboBox>(m_window.get(), u"cbo_Local_Entrega"_s);
    EXPECT_EQ(places->count(), 2);
    choose(u"cbo_Local_Entrega"_s, u"Entrega"_s);
    EXPECT_EQ(text(u"lbl_Controles_1"_s), u"RUA DOIS, 10, "_s + m_cityName + u" - SP - 01000000"_s);

    // Terms already chosen stay, silently.
    choose(u"cbo_FormaPgto"_s, u"30 DIAS"_s);
    // The message count is taken before the second pick. An unchanged count afterwards proves
    // silence, which lastMessage() could not, since it would still return the old text.
    const auto before = m_dialogs->messages().size();
    pickCustomer(m_customer);
    EXPECT_EQ(m_dialogs->messages().size(), before);
    EXPECT_EQ(text(u"cbo_FormaPgto"_s), u"30 DIAS"_s);
    EXPECT_EQ(text(u"cbo_Local_Entrega"_s), u"Entrega"_s) << "the pick keeps the chosen place";

    // Entry 99 has no description of its own, so the field is emptied and the user is asked for
    // one. Other entries supply the text after their code: "15 - Boleto Bancário" gives "Boleto
    // Bancário".
    choose(u"cbo_Meio_Pagamento"_s, u"99 - Outros"_s);
    EXPECT_EQ(lastMessage(), u"Informe a Descrição do Meio de Pagamento."_s);
    EXPECT_EQ(text(u"txt_YA02a_xPag_Meio_Pagamento_Descri"_s), QString());
    choose(u"cbo_Meio_Pagamento"_s, u"15 - Boleto Bancário"_s);
    EXPECT_EQ(text(u"txt_YA02a_xPag_Meio_Pagamento_Descri"_s), u"Boleto Bancário"_s);

    choose(u"cbo_Tipo_operacao"_s, u"1 - Saida"_s);
    EXPECT_EQ(text(u"cbo_destino_operacao"_s), u"1 - Operação interna"_s);
    EXPECT_EQ(text(u"cbo_tipo_emissao"_s), u"1 - Emissão normal"_s);
    EXPECT_EQ(text(u"cbo_finalidade_emissao"_s), u"1 - NFe Normal"_s);
    // Switching to an entry operation clears the three fields that "1 - Saida" had filled, so the
    // user has to choose them anew.
    choose(u"cbo_Tipo_operacao"_s, u"0 - Entrada"_s);
    for (const QString& name : { u"cbo_destino_operacao"_s, u"cbo_tipo_emissao"_s, u"cbo_finalidade_emissao"_s })
        EXPECT_EQ(text(name), QString()) << name.toStdString();
}

TEST_F(Form_FATURAMENTOTest, AFiscalNoteIsAppendedToTheNotes)
{
    db().insert(u"TERMOS_FISCAIS"_s, u"ID_TERMO_FISCAL"_s, { { u"NOME"_s, u"SUSPENSAO"_s }, { u"DESCRICAO"_s, u"IPI suspenso"_s } });
    storedInvoice(m_empresa, 9);
    open();
    find<QTabWidget>(m_window.get(), u"SSTab1"_s)->setCurrentIndex(invoicing::Form_FATURAMENTO::kNotesTab);
    press(u"cmd_add_termo_fiscal"_s);
    EXPECT_EQ(lastMessage(), u"Selecione um termo fiscal"_s);
    choose(u"cbo_TermoFiscal"_s, u"SUSPENSAO"_s);
    press(u"cmd_add_termo_fiscal"_s);
    // The separator is written even when the notes were empty. A second press adds the same term
    // again, since repeated terms are not filtered out.
    EXPECT_EQ(text(u"txt_ObservacoesNFe"_s), u" / IPI suspenso"_s);
    EXPECT_EQ(lastMessage(), u"Lembre-se de Salvar a Nota Fiscal ao Alterar/Adicionar informações"_s);
    press(u"cmd_add_termo_fiscal"_s);
    EXPECT_EQ(text(u"txt_ObservacoesNFe"_s), u" / IPI suspenso / IPI suspenso"_s);
}

TEST_F(Form_FATURAMENTOTest, ABlockedCustomerAnsweredNoIsNotPicked)
{
    db().update(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, m_customer, { { u"Bloqueado"_s, true } });
    open();
    press(u"cmd_NovoRegistro"_s);
    common::searchProtocol(common::SearchKind::Partner).setOpenerTag(u"Form_FATURAMENTO"_s);
    // The real search window is used instead of pickCustomer because the answer to the question
    // also decides whether that window stays open. pickCustomer would skip it.
    partners::Form_ENTIDADE_PESQUISA search;
    search.show();
    search.CARREGA_LISTVIEW_ENTIDADES_PESQUISA();
    auto* list = find<platform::ListView>(&search, u"lstv_Entidades_busca"_s);
    const int row = testing_support::rowWith(list, 1, u"Cliente Alfa S/A"_s);
    ASSERT_GE(row, 0);

    // One answer is queued for each double click. After No, nothing is picked and the search stays
    // open for another choice; after Yes, the same row fills the customer and closes the search.
    m_dialogs->answerMessage(platform::DialogAnswer::No);
    testing_support::doubleClickRow(list, row);
    EXPECT_EQ(lastMessage(), u"Cliente marcado como Bloqueado. Deseja continuar mesmo assim?"_s);
    EXPECT_EQ(text(u"txt_Entidade"_s), QString());
    EXPECT_TRUE(search.isVisible());

    m_dialogs->answerMessage(platform::DialogAnswer::Yes);
    testing_support::doubleClickRow(list, row);
    EXPECT_EQ(text(u"txt_Entidade"_s), u"Cliente Alfa S/A"_s);
    EXPECT_FALSE(search.isVisible());
}

TEST_F(Form_FATURAMENTOTest, CancelledAndReturnedInvoicesAreMarkedAndLocked)
{
    storedInvoice(m_empresa, 1);
    storedInvoice(m_empresa, 2, { { u"DEVOLUCAO"_s, true } });
    // This invoice is both cancelled and returned. As the highest number it is shown first, and
    // the cancellation mark must win: only one of the two shapes is visible.
    storedInvoice(m_empresa, 3, { { u"CANCELADA"_s, true }, { u"DEVOLUCAO"_s, true } });
    open();
    const QStringList locked { u"cmd_Editar_NF"_s, u"cmd_Excluir_Entidade"_s, u"cmd_add_termo_fiscal"_s, u"cmd_SalvarNF_2"_s,
        u"cmd_GerarNFe"_s, u"cmd_Gerar_Contas"_s, u"cmd_AdicionarItens"_s, u"cmd_excluir_item"_s, u"cmd_SalvarItem"_s,
        u"Cmd_CancelarNFe"_s };
    // Gives the cancelled mark first and the returned mark second. isVisibleTo asks whether each
    // shape would show if the window did, so the result does not depend on the window itself being
    // on screen.
    const auto marks = [this] {
        return std::pair { find<QWidget>(m_window.get(), u"Shape_Cancelada"_s)->isVisibleTo(m_window.get()),
            find<QWidget>(m_window.get(), u"Shape_RetornoDevolucao"_s)->isVisibleTo(m_window.get()) };
    };
    EXPECT_EQ(marks(), std::pair(true, false));
    for (const QString& name : locked)
        EXPECT_FALSE(enabled(name)) << name.toStdString();
    EXPECT_FALSE(enabled(u"cmd_HabilitarCancelamento"_s));

    press(u"cmd_nf_anterior"_s); // returned, not cancelled: stays locked after the browse step
    EXPECT_EQ(text(u"txt_NFe"_s), u"2"_s);
    EXPECT_EQ(marks(), std::pair(false, true));
    for (const QString& name : locked)
        EXPECT_FALSE(enabled(name)) << name.toStdString();

    press(u"cmd_nf_anterior"_s);
    EXPECT_EQ(marks(), std::pair(false, false));
    for (const QString& name : { u"cmd_Editar_NF"_s, u"cmd_add_termo_fiscal"_s, u"cmd_AdicionarItens"_s, u"cmd_HabilitarCancelamento"_s })
        EXPECT_TRUE(enabled(name)) << name.toStdString();
    // An unmarked invoice can be edited but not yet saved, as no change is open. Cancelling
    // likewise stays disabled while cmd_HabilitarCancelamento is available.
    EXPECT_FALSE(enabled(u"cmd_SalvarNF"_s));
    EXPECT_FALSE(enabled(u"Cmd_CancelarNFe"_s));

    // A new invoice drops the marks of the one on screen.
    press(u"cmd_nf_proxima"_s);
    // Two steps forward, 1 to 2 to 3, bring back the cancelled invoice, so the new record starts
    // from a marked and locked screen. It must clear both marks and propose 3 + 1 = 4.
    press(u"cmd_nf_proxima"_s);
    press(u"cmd_NovoRegistro"_s);
    EXPECT_EQ(marks(), std::pair(false, false));
    EXPECT_EQ(text(u"txt_NFe"_s), u"4"_s);
}

TEST_F(Form_FATURAMENTOTest, TheCompanysMissingTaxRegimeIsReportedOnActivation)
{
    // Overrides the 3 the constructor stored for the company's partner; a value of 0 counts as not
    // registered.
    db().update(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, m_session.session().login.ID_ENTIDADE_EMPRESA_LOGADA, { { u"ID_CRT"_s, 0 } });
    open();
    QApplication::setActiveWindow(m_window.get());
    // The notice is tied to activation, so the window is made active and pending events are
    // processed before the messages are read.
    QApplication::processEvents();
    EXPECT_TRUE(messages().contains(u"CRT da Empresa Logada não Cadastrado"_s)) << messages().join(u" | "_s).toStdString();
}

} // namespace
