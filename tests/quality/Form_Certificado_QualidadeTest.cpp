// The certificate window driven as a user would, on both engines.
#include "CertificateWindowFixture.h"

#include "platform/reports/ui/ReportPreview.h"
#include "platform/text/Decimal.h"
#include "quality/Certificates.h"
#include "shell/ui/ReportLauncher.h"

#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::DialogAnswer;
using testing_support::find;

namespace {

using Form_Certificado_QualidadeTest = CertificateWindowTest;

TEST_F(Form_Certificado_QualidadeTest, NewCertificatesProposeTheCompanysNextNumberAndConfirmStoresOneRow)
{
    for (const QString& n : {u"1"_s, u"2"_s, u"3"_s})
        (void)stored(m_two, n);
    (void)stored(m_two, u"A-7"_s);
    auto window = open();
    EXPECT_EQ(window->windowTitle(), u"Emissor de Certificados"_s);
    EXPECT_FALSE(find<QWidget>(*window, u"frame_Adiciona_Certificado"_s)->isVisible());
    // "A-7" is listed like the others, though it plays no part in the proposal of 4 below.
    EXPECT_EQ(certificates(*window)->rowCount(), 4);

    click(*window, u"cmd_NovoRegistro"_s);
    EXPECT_TRUE(find<QWidget>(*window, u"frame_Adiciona_Certificado"_s)->isVisible());
    EXPECT_EQ(box(*window, u"txt_Numero_Certificado"_s)->text(), u"4"_s);
    EXPECT_EQ(box(*window, u"txt_Data_Certificado"_s)->text(), u"10/03/2026"_s);
    // A test line needs the id of a stored certificate, so its button stays off until the first
    // save.
    EXPECT_FALSE(find<QWidget>(*window, u"cmd_NovoRegistro_Ensaio"_s)->isEnabled());
    EXPECT_FALSE(find<QWidget>(*window, u"cmd_NovoRegistro"_s)->isEnabled());

    click(*window, u"cmd_Salvar_Certificado"_s);
    // The panel stays on the certificate it has just stored, so the second click updates that row.
    // The count of 1 below would be 2 if it stored another.
    click(*window, u"cmd_Salvar_Certificado"_s);
    EXPECT_EQ(messages(), (QStringList {u"Certificado Salvo com Exito!"_s, u"Certificado Salvo com Exito!"_s}));
    EXPECT_EQ(m_dialogs->messages().front().title, u"Salvo..."_s);
    const qint64 id = window->idCertificadoAtual();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CERTIFICADO_MATERIAL WHERE Numero_Certificado = ?"_s, {u"4"_s}), 1);
    // The list is checked as well as the table: saving again must not add a second row to it.
    EXPECT_EQ(testing_support::column(certificates(*window), 8).count(u"4"_s), 1);
    const platform::Row row = *certificate(id);
    // No customer or item was picked, so their columns stay null and do not become 0.
    EXPECT_TRUE(row.isNull(u"ID_ENTIDADE"_s));
    EXPECT_TRUE(row.isNull(u"ID_ITEM"_s));
    EXPECT_EQ(row.int64(u"ID_EMPRESA"_s), m_two);
    EXPECT_EQ(row.date(u"Data_Certificado"_s), QDate(2026, 3, 10));

    // Lines added afterwards go under it.
    EXPECT_TRUE(find<QWidget>(*window, u"cmd_NovoRegistro_Ensaio"_s)->isEnabled());
    click(*window, u"cmd_NovoRegistro_Ensaio"_s);
    click(*window, u"cmd_Salvar_Ensaio"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CERTIFICADO_MATERIAL_ITENS WHERE ID_CERTIFICADO = ?"_s, {id}), 1);
}

TEST_F(Form_Certificado_QualidadeTest, AProposalAnotherWorkstationTookBecomesTheNextNumber)
{
    for (const QString& n : {u"1"_s, u"2"_s, u"3"_s})
        (void)stored(m_two, n);
    auto window = open();
    click(*window, u"cmd_NovoRegistro"_s);
    ASSERT_EQ(box(*window, u"txt_Numero_Certificado"_s)->text(), u"4"_s);
    quality::CertificateInput other;
    other.Numero_Certificado = u"4"_s;
    other.numeroProposto = true;
    // The other workstation takes the 4 after this panel has proposed it and before the panel is
    // saved.
    ASSERT_EQ(quality::SALVAR_CERTIFICADO(db(), {QDate(2026, 3, 10), QTime(8, 0), u"bia"_s}, m_two, 0, other).Numero_Certificado, u"4"_s);

    click(*window, u"cmd_Salvar_Certificado"_s);
    // The box must show the number that was really stored, not the one first proposed.
    EXPECT_EQ(box(*window, u"txt_Numero_Certificado"_s)->text(), u"5"_s);
    EXPECT_EQ(certificate(window->idCertificadoAtual())->text(u"Numero_Certificado"_s), u"5"_s);
}

TEST_F(Form_Certificado_QualidadeTest, ATypedNumberTheCompanyHoldsIsRefused)
{
    (void)stored(m_two, u"2"_s);
    auto window = open();
    click(*window, u"cmd_NovoRegistro"_s);
    // Typing over the proposal of 3 makes it the user's own number, so the save must refuse it and
    // not quietly choose another.
    type(*window, u"txt_Numero_Certificado"_s, u"2"_s);
    click(*window, u"cmd_Salvar_Certificado"_s);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().front().contains(u"2"_s));
    EXPECT_NE(messages().front(), u"Certificado Salvo com Exito!"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CERTIFICADO_MATERIAL"_s), 1);
    // The id stays 0, so a corrected save would still store a new certificate.
    EXPECT_EQ(window->idCertificadoAtual(), 0);

    // The company is changed before the second window is opened, because that window must start
    // under it. The first company has no certificates yet, so 1 is proposed and 2 is free.
    m_session.session().login.ID_EMPRESA_LOGADA = m_one;
    auto other = open();
    click(*other, u"cmd_NovoRegistro"_s);
    EXPECT_EQ(box(*other, u"txt_Numero_Certificado"_s)->text(), u"1"_s);
    type(*other, u"txt_Numero_Certificado"_s, u"2"_s);
    click(*other, u"cmd_Salvar_Certificado"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CERTIFICADO_MATERIAL WHERE ID_EMPRESA = ? AND Numero_Certificado = ?"_s, {m_one, u"2"_s}), 1);
}

TEST_F(Form_Certificado_QualidadeTest, BadDatesAndQuantitiesAreNamedAndNothingIsWritten)
{
    // Each row names the box, a text it must refuse, and the word the message must contain. 31
    // February does not exist, and "1,23456" is a number with five decimals.
    const struct {
        QString box;
        QString text;
        QString named;
    } cases[] = {{u"txt_Data_Certificado"_s, u"31/02/2026"_s, u"Data"_s},
                 {u"txt_Quantidade_Item"_s, u"abc"_s, u"Quantidade"_s},
                 {u"txt_Quantidade_Item"_s, u"1,23456"_s, u"Quantidade"_s}};
    auto window = open();
    for (const auto& c : cases) {
        click(*window, u"cmd_NovoRegistro"_s);
        type(*window, c.box, c.text);
        click(*window, u"cmd_Salvar_Certificado"_s);
        // An ASSERT, because last() on an empty list is undefined.
        ASSERT_FALSE(messages().isEmpty());
        EXPECT_TRUE(messages().last().contains(c.named)) << messages().last().toStdString();
        EXPECT_TRUE(messages().last().endsWith(u"O certificado não foi salvo."_s)) << messages().last().toStdString();
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM CERTIFICADO_MATERIAL"_s), 0);
        // Closing the panel turns the button for a new certificate on again, which the next case
        // needs.
        click(*window, u"cmd_FecharItem"_s);
    }
    click(*window, u"cmd_NovoRegistro"_s);
    type(*window, u"txt_Quantidade_Item"_s, u"1.234,5"_s);
    click(*window, u"cmd_Salvar_Certificado"_s);
    // A dot groups the thousands and a comma starts the decimals, so "1.234,5" is stored as
    // 1234.5.
    EXPECT_EQ(certificate(window->idCertificadoAtual())->decimal(u"Quantidade"_s), *platform::Decimal::fromSql(u"1234.5"));
}

TEST_F(Form_Certificado_QualidadeTest, EditingKeepsWhatEmptiedBoxesHeldAndThePickersFollowEachOther)
{
    // The item's purpose is AMBOS while the fixture's valve has VENDA; both must be offered in the
    // pickers.
    const qint64 pump = db().insert(u"ITEM"_s, u"ID_ITEM"_s,
                                    {{u"DESCRI_EXT_ITEM"_s, u"BOMBA"_s}, {u"COD_EXT_ITEM"_s, u"B-1"_s},
                                     {u"ID_FINALIDADE_PROD"_s, db().scalar(u"SELECT ID_FINALIDADE_PROD FROM FINALIDADE_PRODUTO WHERE Finalidade_Produto = ?"_s, {u"AMBOS"_s})}});
    auto window = open();
    click(*window, u"cmd_NovoRegistro"_s);
    testing_support::pick(combo(*window, u"cbo_Item_Codigo"_s), u"V-200"_s);
    // Picking by code fills in the description, and the next lines check the other direction. Both
    // pickers have to stand for one item, as a single id is stored.
    EXPECT_EQ(combo(*window, u"cbo_Item_Descricao"_s)->currentText(), u"VÁLVULA 2 POL"_s);
    testing_support::pick(combo(*window, u"cbo_Item_Descricao"_s), u"BOMBA"_s);
    EXPECT_EQ(combo(*window, u"cbo_Item_Codigo"_s)->currentText(), u"B-1"_s);
    typeCombo(*window, u"cbo_Item_Descricao"_s, u"NÃO CADASTRADO"_s); // typing keeps the picked item
    const QString hostile = u"D'Ávila'; DROP TABLE CERTIFICADO_MATERIAL; --"_s;
    type(*window, u"txt_Lote"_s, u"L-1"_s);
    type(*window, u"txt_Cor"_s, hostile);
    type(*window, u"txt_Materia_Prima"_s, QString(10000, u'm'));
    click(*window, u"cmd_Salvar_Certificado"_s);
    const qint64 id = window->idCertificadoAtual();
    // The item is stored by the id last picked, so the unknown description typed afterwards does
    // not replace it.
    EXPECT_EQ(certificate(id)->int64(u"ID_ITEM"_s), pump);
    EXPECT_EQ(certificate(id)->text(u"Cor"_s), hostile);
    EXPECT_EQ(certificate(id)->text(u"Materia_Prima"_s).size(), 10000);

    click(*window, u"cmd_FecharItem"_s);
    // It was the company's first certificate, so its proposed number was 1.
    openCertificate(*window, u"1"_s);
    EXPECT_EQ(box(*window, u"txt_Lote"_s)->text(), u"L-1"_s);
    EXPECT_EQ(combo(*window, u"cbo_Item_Codigo"_s)->currentText(), u"B-1"_s);
    type(*window, u"txt_Lote"_s, QString());
    typeCombo(*window, u"cbo_Item_Codigo"_s, QString()); // emptying clears the item
    click(*window, u"cmd_Salvar_Certificado"_s);
    // The emptied box is not written, so the batch keeps its stored value.
    EXPECT_EQ(certificate(id)->text(u"Lote"_s), u"L-1"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CERTIFICADO_MATERIAL"_s), 1);
}

TEST_F(Form_Certificado_QualidadeTest, TheSearchFillsTheCustomer)
{
    auto window = open();
    click(*window, u"cmd_NovoRegistro"_s);
    click(*window, u"cmd_Entidade"_s);
    // The window only asks for a search here; the test answers through the protocol in place of a
    // user picking a customer.
    auto& search = common::searchProtocol(common::SearchKind::Partner);
    EXPECT_EQ(search.openerTag(), u"Form_Certificado_Qualidade"_s);
    // The tag checked above names the window that waits for the answer. This is an ASSERT because
    // the checks below mean nothing if the answer did not arrive.
    ASSERT_EQ(search.deliver(m_customer), common::SearchCallbackProtocol::Delivery::Delivered);
    EXPECT_EQ(box(*window, u"cbo_Entidade"_s)->text(), u"Metalúrgica D'Ávila"_s);
    // A name typed over it would not change the customer the save stores.
    EXPECT_TRUE(box(*window, u"cbo_Entidade"_s)->isReadOnly());
    click(*window, u"cmd_Salvar_Certificado"_s);
    EXPECT_EQ(certificate(window->idCertificadoAtual())->int64(u"ID_ENTIDADE"_s), m_customer);
    // Column 10 of the list holds the customer's name, which must appear once the save is done.
    EXPECT_EQ(testing_support::column(certificates(*window), 10), QStringList {u"Metalúrgica D'Ávila"_s});
}

TEST_F(Form_Certificado_QualidadeTest, DeletionAsksMarksAndLeavesNothingCurrent)
{
    // Shares its number with the certificate to be deleted, so a deletion that went by number
    // alone would be caught at the end.
    const qint64 theirs = stored(m_one, u"1"_s);
    const qint64 mine = stored(m_two, u"1"_s);
    (void)stored(m_two, u"2"_s, true);
    const qint64 line = db().insert(u"CERTIFICADO_MATERIAL_ITENS"_s, u"ID_CERTIFICADO_ITEM"_s, {{u"ID_CERTIFICADO"_s, mine}, {u"Item"_s, 1}});
    auto window = open();
    // One row of three: the other company's certificate and the deleted one are not listed.
    EXPECT_EQ(certificates(*window)->rowCount(), 1);
    click(*window, u"cmd_EXCLUIR"_s); // nothing chosen: nothing asked
    EXPECT_TRUE(m_dialogs->messages().empty());

    testing_support::clickRow(certificates(*window), 0);
    // The answer is set before the click, because the question is asked and answered while the
    // click is being handled.
    m_dialogs->answerMessage(DialogAnswer::No);
    click(*window, u"cmd_EXCLUIR"_s);
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    const platform::MessageRequest& question = m_dialogs->messages().front();
    EXPECT_EQ(question.text, u"Deseja realmente Excluir esse Certificado?"_s);
    EXPECT_EQ(question.title, u"EXCLUINDO..."_s);
    EXPECT_EQ(question.defaultButton, 2);
    EXPECT_FALSE(certificate(mine)->flag(u"EXCLUIDO"_s));

    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(*window, u"cmd_EXCLUIR"_s);
    EXPECT_TRUE(certificate(mine)->flag(u"EXCLUIDO"_s));
    EXPECT_EQ(certificate(mine)->text(u"USUARIO_ULT_ALT"_s), u"ana"_s);
    // Deleting in the window marks the certificate and leaves its line unmarked.
    EXPECT_FALSE(db().selectOne(u"SELECT EXCLUIDO FROM CERTIFICADO_MATERIAL_ITENS WHERE ID_CERTIFICADO_ITEM = ?"_s, {line})->flag(u"EXCLUIDO"_s));
    EXPECT_EQ(certificates(*window)->rowCount(), 0);
    EXPECT_EQ(window->idCertificadoAtual(), 0);
    // Nothing is current after the deletion, so neither button asks or reports anything: the
    // message count stays at the two questions, one answered No and one Yes.
    click(*window, u"cmd_EXCLUIR"_s);
    click(*window, u"cmd_Imprimir"_s);
    EXPECT_EQ(m_dialogs->messages().size(), 2);
    EXPECT_FALSE(certificate(theirs)->flag(u"EXCLUIDO"_s));
}

TEST_F(Form_Certificado_QualidadeTest, PrintShowsTheCurrentCertificate)
{
    // Printing needs the report definitions, so the test stops here if they cannot be installed.
    ASSERT_TRUE(m_session.installReportDefinitions());
    (void)stored(m_two, u"77"_s);
    auto window = open();
    // A QPointer turns null when its preview is destroyed elsewhere, so the delete at the end
    // cannot free one twice.
    QList<QPointer<platform::reports::ReportPreview>> previews;
    const QMetaObject::Connection connection = QObject::connect(&shell::ReportLauncher::instance(), &shell::ReportLauncher::previewShown,
        [&previews](platform::reports::ReportPreview* p) { previews << QPointer<platform::reports::ReportPreview>(p); });
    click(*window, u"cmd_Imprimir"_s); // nothing chosen: nothing printed
    EXPECT_TRUE(previews.isEmpty());
    // A single click on a row is enough to make the certificate current for printing.
    testing_support::clickRow(certificates(*window), 0);
    click(*window, u"cmd_Imprimir"_s);
    // The launcher is a shared instance and the lambda refers to a local list, so the connection
    // must end before this test does.
    QObject::disconnect(connection);
    ASSERT_EQ(previews.size(), 1);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u" | "_s).toStdString();
    for (const auto& preview : previews)
        delete preview.data();
}

TEST_F(Form_Certificado_QualidadeTest, ADoubleClickBesideTheRowsOpensNothingAndEscCloses)
{
    auto window = open();
    // The list is empty, so this point lies on no row. The event goes to the viewport because that
    // is where an item view receives its mouse events.
    QTest::mouseDClick(certificates(*window)->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(find<QWidget>(*window, u"frame_Adiciona_Certificado"_s)->isVisible());
    EXPECT_TRUE(find<QWidget>(*window, u"cmd_NovoRegistro"_s)->isEnabled());
    click(*window, u"cmd_NovoRegistro"_s);
    type(*window, u"txt_Lote"_s, u"não salvo"_s);
    // The key goes to the box being typed in, so this also shows that the box does not keep Escape
    // from closing the window.
    QTest::keyClick(box(*window, u"txt_Lote"_s), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    // The typed text is dropped: nothing is stored, and no question or message appears on closing.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CERTIFICADO_MATERIAL"_s), 0);
    EXPECT_TRUE(messages().isEmpty());
}

} // namespace
