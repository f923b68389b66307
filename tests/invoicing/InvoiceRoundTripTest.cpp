// A stored invoice header and a stored invoice item, opened in the invoice window and confirmed
// unchanged as a user would, are written back column by column as they were, values of three
// and four places included.
#include "InvoiceItemWindowFixture.h"
#include "StoredRow.h"

#include "invoicing/ui/InvoiceTitlesPanel.h"
#include "platform/data/Database.h"
#include "platform/widgets/ListView.h"

#include <QPlainTextEdit>

using namespace Qt::StringLiterals;
using namespace invoice_money;

namespace {

// Compares whole rows as lists of column texts, taken before the window opens and again after the
// confirmation. A column that the window drops, rounds or reformats on its way through the boxes
// shows up without being named in the test.
class RoundTrip : public InvoiceItemWindowTest {
protected:
    QStringList header() { return testing_support::storedRow(db(), u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, m_invoice); }
    QStringList item(qint64 id)
    {
        return testing_support::storedRow(db(), u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, id);
    }
    // The first row of a reference table (its key), and its text in that column.
    std::pair<qint64, QString> reference(const QString& table, const QString& key, const QString& text, const QString& where = u"1 = 1"_s)
    {
        // Ordering by the key makes the choice the same on every run and on both engines.
        const auto first = db().selectOne(u"SELECT %1, %2 FROM %3 WHERE %4 ORDER BY %1"_s.arg(key, text, table, where));
        // A missing reference row is reported as a failure, and the line below then returns 0 and
        // an empty text, so the optional is never read while empty.
        EXPECT_TRUE(first.has_value()) << table.toStdString();
        return first ? std::pair { first->int64(key), first->text(text) } : std::pair { qint64 { 0 }, QString() };
    }
};

// Builds a column value from decimal digits in text, so the test data does not start from a
// floating-point literal.
QVariant number(const char* value)
{
    return QVariant::fromValue(invoice_money::dec(value));
}

// Fills the header's boxes with values that are easy to damage, opens the invoice, presses edit
// and save without typing, and expects the same row. The second weight runs on the same invoice,
// so each pass has to leave the row ready for the next.
TEST_F(RoundTrip, AnInvoiceHeaderConfirmedUnchangedIsStoredAsItWas)
{
    // Carrier, terms and delivery address are rows created for this test, so the keys stored in
    // the header below refer to something that exists.
    const qint64 carrier = data().customer(u"Transportes Beta"_s);
    const qint64 terms = data().paymentTerms(2);
    const qint64 address = db().insert(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s,
        { { u"ID_ENTIDADE"_s, m_customer }, { u"TIPO_END"_s, u"Entrega"_s }, { u"Rua"_s, u"RUA DOIS"_s }, { u"Numero"_s, u"10"_s } });
    // Both weights have three places; the second also passes a thousand, where a group separator
    // could be misread on the way back.
    for (const char* weight : { "2.125", "1234.567" }) {
        db().update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, m_invoice,
            { { u"SERIE"_s, 7 }, { u"DATA_EMISSAO"_s, QDate(2024, 3, 14) }, { u"HORA_EMISSAO"_s, QTime(9, 5, 30) },
                { u"DATA_SAIDA"_s, QDate(2024, 3, 15) }, { u"HORA_SAIDA"_s, QTime(17, 45, 7) },
                { u"NATUREZA_OPERACAO"_s, u"Venda de produção - NFe Normal"_s }, { u"TIPO_OPERACAO"_s, u"1 - Saida"_s },
                { u"DESTINO_OPERACAO"_s, u"2 - Operação interestadual"_s }, { u"TIPO_EMISSAO"_s, u"1 - Emissão normal"_s },
                { u"FINALIDADE_EMISSAO"_s, u"1 - NFe Normal"_s }, { u"CONSUMIDOR_FINAL"_s, u"1 - Consumidor Final"_s },
                { u"TIPO_PAGAMENTO"_s, u"1 - Pagamento à prazo"_s }, { u"MEIO_PAGAMENTO"_s, u"15 - Boleto Bancário"_s },
                { u"MEIO_PAGAMENTO_DESCRICAO"_s, u"Boleto Bancário"_s }, { u"ID_FORMA_PGTO"_s, terms }, { u"ID_ENTIDADE_END"_s, address },
                { u"ID_ENTIDADE_TRANSP"_s, carrier }, { u"MODALIDADE_FRETE"_s, u"0 - do emitente"_s }, { u"PLACA_VEICULO"_s, u"ABC1D23"_s },
                { u"SIGLA_UF_PLACA"_s, u"SP"_s }, { u"RNTC_VEICULO"_s, u"12345678"_s }, { u"PESO_BRUTO"_s, number(weight) },
                { u"PESO_LIQUIDO"_s, number("0.125") }, { u"QUANT_VOLUME"_s, 3 }, { u"NUMERACAO_VOLUME"_s, u"1 a 3"_s },
                { u"ESPECIE_VOLUME"_s, u"CAIXA"_s }, { u"MARCA_VOLUME"_s, u"QTR"_s }, { u"OBS"_s, u"Pedido 4500 'urgente'"_s },
                { u"TT_VALOR_IPI_DEVOL"_s, number("0") }, { u"BA02_refNFe"_s, QString(44, u'3') }, { u"MODELO"_s, u"55"_s },
                { u"FORMATO_IMPRESSAO"_s, u"1"_s }, { u"COMPRADOR_PRESENTE"_s, u"1"_s }, { u"PROCESSO_EMISSAO"_s, u"0"_s } });
        // Taken after the update and before the window opens, so it holds exactly what the window
        // is about to load.
        const QStringList before = header();
        window()->showInvoice(m_invoice);
        // The box shows a decimal comma and no group separator: 1234.567 appears as 1234,567.
        EXPECT_EQ(text(u"txt_PesoBruto"_s), QString::fromLatin1(weight).replace(u'.', u',')) << weight;
        EXPECT_EQ(text(u"txt_HrSaida"_s), u"17:45:07"_s);
        press(u"cmd_Editar_NF"_s);
        press(u"cmd_SalvarNF"_s);
        EXPECT_TRUE(messageTexts().contains(u"Salvo com Sucesso!"_s)) << messageTexts().join(u'|').toStdString();
        // An empty text means no difference. The save does set USUARIO_ULT_ALT, as the next check
        // shows, so this comparison does not count that column.
        EXPECT_EQ(testing_support::rowChanges(before, header()), "") << weight;
        // An unchanged row would also result if nothing had been saved. The user name in the row
        // proves that the save went through.
        EXPECT_EQ(db().scalar(u"SELECT USUARIO_ULT_ALT FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { m_invoice }).toString(),
            u"faturista"_s)
            << "the confirmation wrote the row";
        // Cleared for the second weight; otherwise the name left by the first pass would satisfy
        // the check even if the second save wrote nothing.
        db().execute(u"UPDATE NOTA_FISCAL_SAIDA SET USUARIO_ULT_ALT = NULL WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { m_invoice });
    }
}

// The same check for an item with nearly every column filled, plus its import declaration and
// addition, which live in two further tables. Each pass creates a new item on the same invoice,
// once with three decimal places and once with four.
TEST_F(RoundTrip, AnInvoiceItemConfirmedUnchangedIsStoredAsItWas)
{
    db().update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, m_invoice,
        { { u"FINALIDADE_EMISSAO"_s, u"1 - NFe Normal"_s }, { u"CONSUMIDOR_FINAL"_s, u"0 - Normal"_s } });
    db().update(u"ITEM"_s, u"ID_ITEM"_s, m_product, { { u"COD_INT_ITEM"_s, u"INT-1"_s } });
    const qint64 warehouse = data().warehouse();
    // The code may already be in the reference table, so it is added just when it is missing, and
    // its key is looked up afterwards in either case.
    if (data().count(u"NCM"_s, u"NCM = ?"_s, { u"73181500"_s }) == 0)
        db().insert(u"NCM"_s, u"ID_NCM"_s, { { u"NCM"_s, u"73181500"_s } });
    // MIN gives a single key even if the table lists the code more than once.
    const qint64 ncm = db().scalar(u"SELECT MIN(ID_NCM) FROM NCM WHERE NCM = ?"_s, { u"73181500"_s }).toLongLong();
    const qint64 unit = db().insert(u"UNIDADES"_s, u"ID_Unidade"_s, { { u"Unidade"_s, u"PC"_s } });
    // Handled like the code above: inserted if absent, then looked up.
    if (data().count(u"CFOP"_s, u"CFOP = ?"_s, { u"6102"_s }) == 0)
        db().insert(u"CFOP"_s, u"ID_CFOP"_s, { { u"CFOP"_s, u"6102"_s }, { u"Gera_Receita"_s, true } });
    const qint64 cfop = db().scalar(u"SELECT ID_CFOP FROM CFOP WHERE CFOP = ?"_s, { u"6102"_s }).toLongLong();
    const qint64 seller = data().customer(u"Vendedor Gama"_s);
    const auto crt = reference(u"CRT"_s, u"ID_CRT"_s, u"Descricao"_s, u"ID_CRT = 3"_s);
    const auto origin = reference(u"ORIGEM"_s, u"ID_ORIGEM"_s, u"ORIGEM"_s);
    // Restricted to the same ID_CRT of 3 that the item is given, so that the item's ICMS code and
    // its CRT belong together.
    const auto icms = reference(u"CST_ICMS"_s, u"ID_CST_ICMS"_s, u"CST_ICMS"_s, u"ID_CRT = 3"_s);
    const auto ipi = reference(u"CST_IPI"_s, u"ID_CST_IPI"_s, u"CST_IPI"_s);
    const auto pis = reference(u"CST_PIS"_s, u"ID_CST_PIS"_s, u"CST_PIS"_s);
    const auto cofins = reference(u"CST_COFINS"_s, u"ID_CST_COFINS"_s, u"CST_COFINS"_s);
    const qint64 celi = db().insert(u"CELI"_s, u"ID_CELI"_s, { { u"COD"_s, u"999"_s }, { u"Descricao"_s, u"Outros"_s } });

    // Rates and quantities keep four places; amounts two.
    const char* const rates[] = { "Percentual_Rep", "ALIQ_ICMS", "ALIQ_RED_BC_ICMS", "ALIQ_DIF_ICMS_OP", "ALIQ_MVA_ST",
        "ALIQ_RED_BC_ICMS_ST", "ALIQ_ICMS_ST", "ALIQ_BC_OP", "ALIQ_DESON_ICMS", "ALIQ_ICMS_CRED_SN", "ALIQ_FCP", "ALIQ_ICMS_UF_DEST",
        "ALIQ_ICMS_INTER_UF", "ALIQ_PROV_PART_ICMS", "ALIQ_FCP_ST", "ALIQ_pST_Consumidor_Final", "ALIQ_FCP_ST_Ret", "ALIQ_FCP_ICMS",
        "ALIQ_Red_BC_Efet", "ALIQ_ICMS_Efet", "ALIQ_IPI", "ALIQ_II", "ALIQ_PIS", "ALIQ_COFINS", "QUANT_BC_PROD_PIS", "VALOR_ALIQ_PIS",
        "QUANT_BC_PROD_COFINS", "VALOR_ALIQ_COFINS", "Rastreio_Quantidade" };
    // These columns get a value of two places in both passes, unlike the rates above, which follow
    // the places being tested.
    const char* const amounts[] = { "VALOR_FRETE", "VALOR_SEGURO", "VALOR_DESCONTO", "VALOR_OUTRAS", "VALOR_SUBTOTAL", "VALOR_BC_ICMS",
        "VALOR_ICMS", "VALOR_DIF_ICMS_OP", "VALOR_ICMS_DIFERIDO", "VALOR_BC_ICMS_ST", "VALOR_ICMS_ST", "VALOR_BC_ICMS_ST_RET",
        "VALOR_ICMS_ST_RET", "VALOR_ICMS_DESON", "VALOR_CRED_ICMS_SN", "VALOR_BC_ICMS_ST_UF_DEST", "VALOR_ICMS_ST_UF_DEST",
        "VALOR_BC_ICMS_UF_DEST", "VALOR_ICMS_FCP_UF_DEST", "VALOR_ICMS_INTER_DEST", "VALOR_ICMS_INTER_REMET", "VALOR_BC_FCP_ST",
        "VALOR_FCP_ST", "VALOR_BC_FCP_ST_Ret", "VALOR_FCP_ST_Ret", "VALOR_FCP_ICMS", "VALOR_ICMS_SUBSTITUTO", "VALOR_BC_Efet",
        "VALOR_ICMS_Efet", "VALOR_BC_ICMS_ANTES_REDUCAO", "VALOR_BC_IPI", "VALOR_IPI", "VALOR_BC_II", "VALOR_DESP_ADU", "VALOR_II",
        "VALOR_IOF_II", "VALOR_BC_PIS", "VALOR_PIS", "VALOR_BC_COFINS", "VALOR_COFINS" };
    // Index of the item in the window's list. Items from earlier passes stay on the invoice, so
    // the first pass opens row 0 and the second row 1.
    int n = 0;
    // With 2.1256, rounding to three places anywhere along the way would give 2.126 and be
    // reported as a change.
    for (const char* places : { "2.125", "2.1256" }) {
        // The unit price has ten decimal places, more than any other value here, so it shows a
        // loss that the rates and amounts could not.
        platform::ColumnValues values { { u"ID_NCM"_s, ncm }, { u"ID_CFOP"_s, cfop }, { u"ID_Unidade"_s, unit },
            { u"ID_ORIGEM"_s, origin.first }, { u"ID_CST_ICMS"_s, icms.first }, { u"ID_CST_IPI"_s, ipi.first },
            { u"ID_CST_PIS"_s, pis.first }, { u"ID_CST_COFINS"_s, cofins.first }, { u"ID_CRT"_s, crt.first }, { u"ID_CELI"_s, celi },
            { u"ID_ENTIDADE_VENDEDOR"_s, seller }, { u"COD_ITEM"_s, u"INT-1"_s }, { u"DESCRI_ITEM"_s, u"Produto P-1"_s },
            { u"N_PED_COMPRA_CLI"_s, u"4500"_s }, { u"N_PED_COMPRA_CLI_ITEM"_s, u"10"_s }, { u"VALOR_UNITARIO"_s, number("10.1234567891") },
            { u"IND_TOT_FAZ_PARTE"_s, true }, { u"Destinada_Industrialicacao"_s, true }, { u"Rastreio_Numero"_s, u"L-77"_s },
            { u"Rastreio_Data_Producao"_s, QDate(2024, 1, 10) }, { u"Rastreio_Data_Validade"_s, QDate(2026, 1, 10) },
            { u"Rastreio_Codigo_Agregacao"_s, u"AG-1"_s }, { u"MODALIDADE_BC"_s, u"3 - Valor Operacional"_s }, { u"UF_ICMS_ST"_s, u"RJ"_s },
            { u"InfAdProd"_s, u"Lote 'A'"_s } };
        values.emplace_back(u"QUANTIDADE"_s, number(places));
        for (const char* column : rates)
            values.emplace_back(QString::fromLatin1(column), number(places));
        for (const char* column : amounts)
            values.emplace_back(QString::fromLatin1(column), number("1234.56"));
        // What the store keeps beside them: the item's ICMS, IPI, PIS and COFINS.
        values.emplace_back(u"VALOR_TRIB"_s, number("4938.24"));
        // The tax total passed along is 4 x 1234.56 = 4938.24, the sum of the four taxes, so a
        // save that adds them up again arrives at the same figure.
        const qint64 id = data().invoiceItem(m_invoice, m_product, places, warehouse, 0, values);
        // The declaration and the addition are both tied to the item by its key, and their own
        // keys are kept so that exactly these rows can be read again later.
        const qint64 declaration = db().insert(u"NOTA_FISCAL_SAIDA_ITENS_DI"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM_DI"_s,
            { { u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, id }, { u"ID_NOTA_FISCAL_SAIDA"_s, m_invoice }, { u"N_DI"_s, u"24/0001234-5"_s },
                { u"DATA_DI"_s, QDate(2024, 2, 1) }, { u"LOCAL_DESEMBARACO"_s, u"Santos"_s }, { u"LOCAL_DESEMBARACO_UF"_s, u"SP"_s },
                { u"DATA_DESEMBARACO"_s, QDate(2024, 2, 3) }, { u"TIPO_VIA_TRANSPORTE"_s, u"1 - Marítima"_s },
                { u"VALOR_AFRMM"_s, number("150.25") }, { u"TIPO_INTERMEDIO"_s, u"1 - Importação por conta própria"_s },
                { u"CNPJ_ENCOMENDANTE"_s, u"11222333000181"_s }, { u"UF_ENCOMENDANTE"_s, u"SP"_s }, { u"COD_EXPORTADOR"_s, u"EXP-9"_s },
                { u"EXCLUIDO"_s, false } });
        const qint64 addition = db().insert(u"NOTA_FISCAL_SAIDA_ITENS_DI_ADICAO"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM_DI_AD"_s,
            { { u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, id }, { u"ID_NOTA_FISCAL_SAIDA"_s, m_invoice }, { u"N_ADICAO"_s, u"1"_s },
                { u"N_SEQUENCIAL"_s, u"2"_s }, { u"COD_FABRICANTE"_s, u"FAB-3"_s }, { u"VALOR_DESCONTO_ADICAO"_s, number("12.5") },
                { u"N_DRAWBACK_CONCESSORIO"_s, u"20240001"_s }, { u"EXCLUIDO"_s, false } });
        // Joins both import rows into one list. They are read by their own keys, so a save that
        // replaced them with new rows would be noticed as well.
        const auto imports = [&] {
            return testing_support::storedRow(db(), u"NOTA_FISCAL_SAIDA_ITENS_DI"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM_DI"_s, declaration)
                + testing_support::storedRow(db(), u"NOTA_FISCAL_SAIDA_ITENS_DI_ADICAO"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM_DI_AD"_s, addition);
        };
        const QStringList before = item(id);
        // Both snapshots are taken before the window touches the item.
        const QStringList importsBefore = imports();

        // Opened again in each pass, so that the list includes the item just inserted.
        openItemsPage();
        doubleClickItem(n++);
        // Stops here if the item did not open, because every step below works on its frame.
        ASSERT_FALSE(frame()->isHidden()) << places;
        EXPECT_EQ(text(u"txt_Qtde"_s).toStdString(), QString::fromLatin1(places).replace(u'.', u',').toStdString());
        // The answer is prepared before the press, since the question comes up while the save is
        // still running.
        m_dialogs->answerMessage(platform::DialogAnswer::Yes);
        press(u"cmd_SalvarItem"_s);
        // The frame closes after a successful save and stays open after a refusal, so the
        // collected error texts are printed as the likely reason.
        EXPECT_TRUE(frame()->isHidden()) << errors().join(u'|').toStdString();
        EXPECT_EQ(testing_support::rowChanges(before, item(id)), "") << places;
        EXPECT_EQ(testing_support::rowChanges(importsBefore, imports()), "") << places;
        // As with the header, this rules out that the row is unchanged merely because nothing was
        // written.
        EXPECT_FALSE(
            db().scalar(u"SELECT USUARIO_ULT_ALT FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s, { id }).isNull())
            << "the confirmation wrote the row";
    }
}

// A receivable title of the invoice opened in the title editor: a third place is refused by
// the box and leaves the title as it was; a value of two places is stored exactly, and the title
// confirmed again unchanged keeps it.
TEST_F(RoundTrip, AnInvoiceTitleTakesTwoPlacesExactlyAndRefusesAThird)
{
    // The invoice total is what the generated titles are made from, and with a single instalment
    // it reaches the editor whole as 1.000,00.
    db().update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, m_invoice,
        { { u"TT_VALOR_FATURA"_s, number("1000.00") }, { u"DATA_EMISSAO"_s, QDate(2024, 3, 9) }, { u"DATA_SAIDA"_s, QDate(2024, 3, 10) } });
    // Hosting gives the panel a parent, and Qt then deletes it together with the host window, so
    // it is not deleted here.
    auto* panel = new invoicing::InvoiceTitlesPanel(db());
    host(panel);
    // The terms and the customer are set before the titles are generated, because the generation
    // uses the panel's current choice.
    panel->setPaymentChoice(data().paymentTerms(1), m_customer);
    panel->showInvoice(m_invoice);
    testing_support::click(host(), u"cmd_Gerar_Contas"_s);
    auto* titles = testing_support::find<platform::ListView>(host(), u"LstV_CReceber"_s);
    ASSERT_EQ(titles->rowCount(), 1);
    // The first column of the list holds the title's key, which ties the visible row to the stored
    // one.
    const qint64 id = testing_support::column(titles, 0).value(0).toLongLong();
    const auto title = [&] { return testing_support::storedRow(db(), u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, id); };
    // Selects the row before double-clicking it, as a user's mouse would, and reports whether the
    // editor really appeared, so that callers can stop if it did not.
    const auto open = [&] {
        testing_support::clickRow(titles, 0);
        testing_support::doubleClickRow(titles, 0);
        return testing_support::find<QWidget>(host(), u"Frame_CReceber"_s)->isVisible();
    };

    ASSERT_TRUE(open());
    EXPECT_EQ(box(u"txt_ValorCReceber"_s)->text(), u"1.000,00"_s);
    const QStringList generated = title();
    // The dot groups thousands and the comma starts the decimals, so this is 1234.567, one place
    // more than the field takes.
    type(u"txt_ValorCReceber"_s, u"1.234,567"_s);
    testing_support::click(host(), u"cmd_ConfirmaCReceber"_s);
    // Looks at the latest message. With no messages at all, value() returns an empty text for the
    // index -1, and the check fails without a crash.
    EXPECT_EQ(messages().value(messages().size() - 1), u"O valor 1234,567 de Valor tem mais casas decimais do que as 2 do campo."_s);
    // The refusal writes nothing and keeps the editor open, which is why the next value is typed
    // without opening the title again.
    EXPECT_EQ(testing_support::rowChanges(generated, title()), "");

    type(u"txt_ValorCReceber"_s, u"1.234,56"_s);
    testing_support::click(host(), u"cmd_ConfirmaCReceber"_s);
    EXPECT_FALSE(testing_support::find<QWidget>(host(), u"Frame_CReceber"_s)->isVisible()) << messages().join(u'|').toStdString();
    const auto stored = db().selectOne(u"SELECT Valor, Valor_Final, Valor_Saldo FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, { id });
    ASSERT_TRUE(stored);
    // Final value and balance follow the typed value, so all three columns must have moved from
    // 1000.00 to 1234.56.
    for (const char* column : { "Valor", "Valor_Final", "Valor_Saldo" })
        EXPECT_EQ(stored->decimal(QString::fromLatin1(column)), invoice_money::dec("1234.56")) << column;

    // A new starting point that includes the edit, so the second confirmation is measured against
    // 1.234,56 and not against the generated value.
    const QStringList edited = title();
    ASSERT_TRUE(open());
    EXPECT_EQ(box(u"txt_ValorCReceber"_s)->text(), u"1.234,56"_s);
    testing_support::click(host(), u"cmd_ConfirmaCReceber"_s);
    EXPECT_EQ(testing_support::rowChanges(edited, title()), "");
}

} // namespace
