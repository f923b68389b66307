// The document road as a clerk of the demo company walks it, on a new demo database, in a
// 1366x768 main window: every control the road needs is used only when it is shown, enabled,
// on the screen, tall enough and labelled with text, and each step checks the rows it wrote.
#include "RoadFixture.h"

#include "ReportPdfText.h"
#include "TestDatabase.h"
#include "platform/reports/ui/ReportPreview.h"

#include "platform/data/Database.h"
#include "partners/ui/Form_ENTIDADE_PESQUISA.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "common/ui/desk/SearchWindowRegistry.h"
#include "WindowDriver.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using platform::DialogAnswer;
using testing_support::Road;

// Registers: the customer (its CNPJ's web lookup declined) and the item, in the demo's unit.
TEST_F(Road, RegistersTheCustomerAndTheItem)
{
    QWidget* partners = open(u"Form_ENTIDADE"_s);
    ASSERT_TRUE(clickOn(partners, u"cmd_NovoRegistro"_s));
    ASSERT_TRUE(typeInto(partners, u"txt_RazaoSocial"_s, u"COMERCIO VRAXEL DE FERRAGENS LTDA"_s));
    ASSERT_TRUE(typeInto(partners, u"txt_CNPJ"_s, u"11444777000161"_s));
    m_dialogs->answerMessage(DialogAnswer::No); // "Deseja pesquisar as informações desse CNPJ na Internet ?"
    ASSERT_TRUE(clickOn(partners, u"chk_Cliente"_s));
    ASSERT_TRUE(clickOn(partners, u"cmd_SalvarEntidade"_s));
    const auto customer = db().selectOne(u"SELECT ID_ENTIDADE, Tipo_Cliente, CNPJ FROM ENTIDADE WHERE RazaoSocial = ? AND EXCLUIDO = ?"_s,
        { u"COMERCIO VRAXEL DE FERRAGENS LTDA"_s, false });
    ASSERT_TRUE(customer) << messages().join(u" | "_s).toStdString();
    EXPECT_TRUE(customer->flag(u"Tipo_Cliente"_s));
    EXPECT_EQ(customer->text(u"CNPJ"_s), u"11444777000161"_s);
    closeWindow(partners);

    QWidget* item = open(u"form_ITEM"_s);
    ASSERT_TRUE(clickOn(item, u"cmd_NovoRegistro"_s));
    ASSERT_TRUE(typeInto(item, u"txt_DescricaoComercial"_s, u"SUPORTE QZW 40MM"_s));
    ASSERT_TRUE(typeInto(item, u"txt_DesenhoComercial"_s, u"SQ-40"_s));
    ASSERT_TRUE(pickFrom(item, u"cbo_FinalidadeProduto"_s, u"VENDA"_s));
    ASSERT_TRUE(pickFrom(item, u"cbo_UnMedida"_s, u"UN"_s));
    ASSERT_TRUE(clickOn(item, u"cmd_SalvarProduto"_s));
    EXPECT_EQ(lastMessage(), u"Salvo com Sucesso"_s);
    const auto row = db().selectOne(u"SELECT I.COD_EXT_ITEM, U.Unidade FROM ITEM I JOIN UNIDADES U ON U.ID_Unidade = I.ID_Unidade "
                                    "WHERE I.DESCRI_EXT_ITEM = ? AND I.EXCLUIDO = ?"_s,
        { u"SUPORTE QZW 40MM"_s, false });
    ASSERT_TRUE(row) << messages().join(u" | "_s).toStdString();
    EXPECT_EQ(row->text(u"COD_EXT_ITEM"_s), u"SQ-40"_s);
    EXPECT_EQ(row->text(u"Unidade"_s), u"UN"_s);
    closeWindow(item);
    EXPECT_EQ(m_dialogs->pendingAnswers(), 0u);
}

// Certificates, as the README's step 6 tells it: in "Faturamento > Certificados", ADICIONAR
// and CONFIRMAR; then ADICIONAR under the tests' list, a test in "Ensaio Realizado", the
// result in "Encontrado", a norm in "Norma Utilizada" and CONFIRMAR ENSAIO. The lines come
// from the demo's tests and norms; a test typed outside the list is refused naming its box.
// Printed as the step tells: with the certificate open, or back on the list (VOLTAR) with its
// row clicked, the button IMPRIMIR CERTIFICADO previews it with its test line, and the
// preview's "Salvar PDF" saves it.
TEST_F(Road, CertifiesWithTheDemoTestsAndNorms)
{
    ASSERT_TRUE(m_run.installReportDefinitions());
    QWidget* certificates = openFromMenu({ u"Faturamento"_s, u"Certificados"_s });
    ASSERT_NE(certificates, nullptr);
    ASSERT_TRUE(clickCaption(certificates, u"ADICIONAR"_s));
    ASSERT_TRUE(clickCaption(certificates, u"CONFIRMAR"_s));
    const qint64 certificate = number(u"SELECT MAX(ID_Certificado) FROM CERTIFICADO_MATERIAL WHERE ID_EMPRESA = ? AND EXCLUIDO = ?"_s,
        { m_company, false });
    ASSERT_GT(certificate, 0) << messages().join(u" | "_s).toStdString();

    ASSERT_TRUE(clickCaption(certificates, u"ADICIONAR"_s, u"frame_Controles_Ensaios"_s));
    ASSERT_TRUE(typeIntoCombo(certificates, u"cbo_Ensaio_Realizado"_s, u"Ensaio Pqlvx"_s));
    ASSERT_TRUE(clickCaption(certificates, u"CONFIRMAR ENSAIO"_s));
    EXPECT_TRUE(lastMessage().startsWith(u"Ensaio Realizado"_s)) << lastMessage().toStdString();
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM CERTIFICADO_MATERIAL_ITENS WHERE ID_CERTIFICADO = ?"_s, { certificate }), 0);

    ASSERT_TRUE(pickLabelled(certificates, u"Ensaio Realizado"_s, u"DUREZA"_s));
    ASSERT_TRUE(typeIntoLabelled(certificates, u"Encontrado"_s, u"45 HRC"_s));
    ASSERT_TRUE(pickLabelled(certificates, u"Norma Utilizada"_s, u"ABNT NBR ISO 6508-1"_s));
    ASSERT_TRUE(clickCaption(certificates, u"CONFIRMAR ENSAIO"_s));
    const auto line = db().selectOne(u"SELECT E.ENSAIO, N.NORMA, L.Encontrado FROM CERTIFICADO_MATERIAL_ITENS L "
                                     "JOIN CERTIFICADO_MATERIAL_ENSAIO E ON E.ID_ENSAIO = L.ID_ENSAIO "
                                     "JOIN CERTIFICADO_MATERIAL_NORMA N ON N.ID_NORMA = L.ID_NORMA WHERE L.ID_CERTIFICADO = ?"_s,
        { certificate });
    ASSERT_TRUE(line) << messages().join(u" | "_s).toStdString();
    EXPECT_EQ(line->text(u"ENSAIO"_s), u"DUREZA"_s);
    EXPECT_EQ(line->text(u"NORMA"_s), u"ABNT NBR ISO 6508-1"_s);
    EXPECT_EQ(line->text(u"Encontrado"_s), u"45 HRC"_s);

    ASSERT_TRUE(QDir().mkpath(u"test-artifacts/road"_s));
    const auto printed = [&](const QString& artifact) {
        platform::reports::ReportPreview* preview
            = previewAfter([&] { EXPECT_TRUE(clickCaption(certificates, u"IMPRIMIR CERTIFICADO"_s)); }, u"IMPRIMIR CERTIFICADO"_s);
        if (!preview)
            return;
        const ReportShown shown = shownIn(*preview);
        EXPECT_TRUE(shown.lists(u"45 HRC"_s)) << shown.rows.join(u" / "_s).toStdString() << shown.notice.toStdString();
        const QString pdf
            = QDir::current().absoluteFilePath(u"test-artifacts/road/%1-%2.pdf"_s.arg(artifact, testing_support::TestDatabase::engineName()));
        EXPECT_TRUE(saveAsPdf(*preview, pdf));
        const QString text = testing_support::pdfPageTexts(pdf).join(u'\n');
        for (const QString& wanted : { u"Certificado de Qualidade"_s, u"DUREZA"_s, u"45 HRC"_s, u"ABNT NBR ISO 6508-1"_s })
            EXPECT_TRUE(text.contains(wanted)) << wanted.toStdString() << " in " << text.toStdString();
        EXPECT_FALSE(text.contains(u"Nenhum registro encontrado para a seleção."_s));
        delete preview;
    };
    printed(u"certificado-aberto"_s);
    ASSERT_TRUE(clickCaption(certificates, u"VOLTAR"_s));
    auto* listed = usable<platform::ListView>(certificates, u"lstv_Certificados"_s);
    ASSERT_NE(listed, nullptr);
    int row = -1;
    for (int i = 0; i < listed->rowCount(); ++i) {
        if (listed->key(i) == certificate)
            row = i;
    }
    ASSERT_GE(row, 0);
    testing_support::clickRow(listed, row);
    printed(u"certificado-da-lista"_s);
    closeWindow(certificates);
}

// Billing: a new invoice from the demo's default model takes the model's header (the sale
// inside the state, "VENDA DE MERCADORIA") and the company's next number at once.
TEST_F(Road, OpensAnInvoiceFromTheDemoModel)
{
    QWidget* invoices = open(u"Form_FATURAMENTO"_s);
    ASSERT_TRUE(pickFrom(invoices, u"cbo_Modelo_NFe"_s, u"VENDA DENTRO DO ESTADO - DEMONSTRACAO"_s));
    ASSERT_TRUE(clickOn(invoices, u"cmd_NovoRegistro_Modelo"_s));
    const auto invoice = db().selectOne(u"SELECT NUMERO_NFe, NATUREZA_OPERACAO, DESTINO_OPERACAO FROM NOTA_FISCAL_SAIDA "
                                        "WHERE ID_EMPRESA = ? AND EXCLUIDO = ?"_s,
        { m_company, false });
    ASSERT_TRUE(invoice) << messages().join(u" | "_s).toStdString();
    EXPECT_EQ(invoice->int64(u"NUMERO_NFe"_s), 1);
    EXPECT_EQ(invoice->text(u"NATUREZA_OPERACAO"_s), u"VENDA DE MERCADORIA"_s);
    EXPECT_EQ(invoice->text(u"DESTINO_OPERACAO"_s), u"1 - Operação interna"_s);
}

// The partner search keeps what was typed in it: opened again from another document, it
// shows the same text and lists only the partners that text finds, as it listed them before.
TEST_F(Road, ThePartnerSearchFromADocumentSearchesTheTextTypedBefore)
{
    const qint64 trelvok = registerPartner({ .name = u"COMERCIO TRELVOK DE MAQUINAS LTDA"_s, .cnpj = u"04252011000110"_s, .uf = u"SP"_s,
        .city = u"Campinas"_s, .cityCode = u"3509502"_s, .street = u"RUA BARAO DE JAGUARA"_s, .number = u"415"_s, .district = u"CENTRO"_s });
    ASSERT_GT(trelvok, 0);
    const qint64 other = registerPartner({ .name = u"PLASTICOS WUMBRA LTDA"_s, .cnpj = u"11444777000161"_s, .uf = u"SP"_s,
        .city = u"Campinas"_s, .cityCode = u"3509502"_s, .street = u"RUA DAS FLORES"_s, .number = u"12"_s, .district = u"CENTRO"_s });
    ASSERT_GT(other, 0);
    const auto listed = [this] {
        QWidget* search = desk::searchWindowRegistry().instance(u"Form_ENTIDADE_PESQUISA"_s, &m_main);
        auto* finder = qobject_cast<partners::Form_ENTIDADE_PESQUISA*>(search);
        EXPECT_TRUE(finder && QTest::qWaitFor([finder] { return !finder->searchPending(); }));
        auto* list = usable<platform::ListView>(search, u"lstv_Entidades_busca"_s);
        return list ? testing_support::column(list, 1) : QStringList();
    };
    const auto typed = [this] {
        QWidget* search = desk::searchWindowRegistry().instance(u"Form_ENTIDADE_PESQUISA"_s, &m_main);
        auto* box = usable<QLineEdit>(search, u"txt_pesquisaentidade"_s);
        return box ? box->text() : QString();
    };

    // The quotation list's customer filter opens the search first.
    QWidget* quotations = open(u"Form_Orcamento"_s);
    ASSERT_TRUE(clickOn(quotations, u"cmd_Busca_Entidade_2"_s));
    QWidget* search = desk::searchWindowRegistry().instance(u"Form_ENTIDADE_PESQUISA"_s, &m_main);
    ASSERT_TRUE(search && search->isVisible());
    ASSERT_TRUE(typeInto(search, u"txt_pesquisaentidade"_s, u"trelv"_s));
    EXPECT_EQ(listed(), QStringList { u"COMERCIO TRELVOK DE MAQUINAS LTDA"_s });
    search->close();
    closeWindow(quotations);

    QWidget* invoices = open(u"Form_FATURAMENTO"_s);
    ASSERT_TRUE(pickFrom(invoices, u"cbo_Modelo_NFe"_s, u"VENDA DENTRO DO ESTADO - DEMONSTRACAO"_s));
    ASSERT_TRUE(clickOn(invoices, u"cmd_NovoRegistro_Modelo"_s));
    ASSERT_TRUE(clickOn(invoices, u"cmd_Busca_entidade"_s));
    ASSERT_TRUE(search->isVisible());
    EXPECT_EQ(typed(), u"trelv"_s);
    EXPECT_EQ(listed(), QStringList { u"COMERCIO TRELVOK DE MAQUINAS LTDA"_s });
}

} // namespace
