// A return made as the README's step 3 tells it, after the sales road's sale, through the
// invoice window's own buttons at 1366x768: "4 - Devolução de Mecadoria" in the header, each
// item with the CFOP the clerk chooses and "Principal" in "Depósito". The warehouse gives the
// quantity away as a sale's item does, the return bills nothing, and the sales reports list an
// item only when its CFOP has "Gerar Movimento Financeiro" ticked, while "NFes Emitidas" lists
// every item.
#include "InvoiceWork.h"

#include <gtest/gtest.h>

namespace testing_support {

namespace {

const QString kReturn = u"4 - Devolução de Mecadoria"_s;

class InvoiceReturn : public InvoiceWork {
protected:
    // "ADICIONAR", the product, the CFOP (its codes picked when it brings none), "Principal"
    // and the quantity, "SALVAR ITEM".
    void addReturnedItem(QWidget* invoices, const QString& cfop, const QString& quantity, bool pickCodes)
    {
        ASSERT_TRUE(showTab(invoices, u"SSTab1"_s, u"Itens"_s));
        ASSERT_TRUE(clickOn(invoices, u"cmd_AdicionarItens"_s));
        ASSERT_TRUE(pickLabelled(invoices, u"Descrição do Produto"_s, kItem));
        ASSERT_TRUE(pickLabelled(invoices, u"CFOP"_s, entryStartingWith(invoices, u"cbo_CFOP_Item"_s, cfop)));
        if (pickCodes) {
            const std::pair<const char16_t*, const char16_t*> codes[] = { { u"cbo_OrigemMP", u"0" }, { u"cbo_CST_ICMS", u"00" },
                { u"cbo_CST_IPI", u"99" }, { u"cbo_CELI", u"999" }, { u"cbo_CST_PIS", u"49" }, { u"cbo_CST_COFINS", u"49" } };
            for (const auto& [combo, code] : codes) {
                const QString name = QString::fromUtf16(combo);
                ASSERT_TRUE(pickFrom(invoices, name, entryStartingWith(invoices, name, QString::fromUtf16(code)))) << name.toStdString();
            }
        }
        ASSERT_TRUE(pickLabelled(invoices, u"Depósito"_s, u"Principal"_s));
        ASSERT_TRUE(typeIntoLabelled(invoices, u"Quantidade"_s, quantity));
        ASSERT_TRUE(leave(invoices, u"txt_Qtde"_s));
        ASSERT_TRUE(typeIntoLabelled(invoices, u"Valor Unitário"_s, u"40"_s));
        ASSERT_TRUE(leave(invoices, u"txt_ValorUnitario"_s));
        ASSERT_TRUE(clickCaption(invoices, u"SALVAR ITEM"_s));
    }

    platform::Decimal stockOfTheItem()
    {
        return decimalOf(db().scalar(u"SELECT SUM(P.QUANTIDADE) FROM ESTOQUE_DEPOSITOS_PROD P JOIN ESTOQUE_DEPOSITOS D "
                                     "ON D.ID_ESTOQUE_DEPOSITO = P.ID_ESTOQUE_DEPOSITO WHERE P.ID_ITEM = ? AND D.Nome_Deposito = ?"_s,
            { m_road.item, u"Principal"_s }));
    }
};

// The road's sale took six; the return gives one back on the demo's 5101, which generates a
// financial movement, and two on 5202, which does not (its codes picked in the item). Both take
// their quantity from "Principal"; the titles raise none; "Produtos Vendidos" adds the one to the
// six sold and leaves the two out; "NFes Emitidas" lists all three items.
TEST_F(InvoiceReturn, ItsStockAndTheSalesReportsFollowTheCfopChosen)
{
    ASSERT_TRUE(m_run.installReportDefinitions());
    invoiceTheOrder(m_road);
    ASSERT_FALSE(HasFailure());
    QWidget* invoices = m_area->activeSubWindow() ? m_area->activeSubWindow()->widget() : nullptr;
    ASSERT_NE(invoices, nullptr);
    ASSERT_EQ(stockOfTheItem(), dec("-6"));

    // The return's header: "ADICIONAR - POR MODELO", the customer, the terms and the means picked,
    // the finality, "CONFIRMAR".
    ASSERT_TRUE(showTab(invoices, u"SSTab1"_s, u"Cabeçalho"_s));
    ASSERT_TRUE(clickOn(invoices, u"cmd_NovoRegistro_Modelo"_s));
    const qint64 returned = number(u"SELECT MAX(ID_NOTA_FISCAL_SAIDA) FROM NOTA_FISCAL_SAIDA WHERE ID_EMPRESA = ? AND EXCLUIDO = ?"_s,
        { m_company, false });
    ASSERT_GT(returned, m_road.invoice) << joined(messages()).toStdString();
    ASSERT_TRUE(choosePartner(invoices, u"cmd_Busca_entidade"_s, kCustomer));
    ASSERT_TRUE(pickFrom(invoices, u"cbo_FormaPgto"_s, u"A VISTA"_s));
    ASSERT_TRUE(pickFrom(invoices, u"cbo_Meio_Pagamento"_s, u"15 - Boleto Bancário"_s));
    ASSERT_TRUE(pickLabelled(invoices, u"Finalidade Emissão"_s, kReturn));
    ASSERT_TRUE(clickOn(invoices, u"cmd_SalvarNF"_s));
    EXPECT_EQ(lastMessage(), u"Salvo com Sucesso!"_s) << joined(messages()).toStdString();
    ASSERT_EQ(db().scalar(u"SELECT FINALIDADE_EMISSAO FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { returned }).toString(),
        kReturn);

    addReturnedItem(invoices, u"5101"_s, u"1"_s, false);
    addReturnedItem(invoices, u"5202"_s, u"2"_s, true);
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA = ? AND EXCLUIDO = ?"_s, { returned, false }),
        2)
        << joined(messages()).toStdString();
    EXPECT_EQ(stockOfTheItem(), dec("-9")) << "the return's items take their quantity from the warehouse, as a sale's do";

    // A return bills nothing: the titles button raises none.
    EXPECT_EQ(decimalOf(db().scalar(u"SELECT TT_VALOR_NOTA FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { returned })),
        dec("120"));
    EXPECT_EQ(decimalOf(db().scalar(u"SELECT TT_VALOR_FATURA FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { returned })),
        dec("0"));
    ASSERT_TRUE(showTab(invoices, u"SSTab1"_s, u"Títulos"_s));
    ASSERT_TRUE(clickOn(invoices, u"cmd_Gerar_Contas"_s));
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER WHERE ID_NOTA_FISCAL_SAIDA = ? AND EXCLUIDO = ?"_s, { returned, false }), 0);

    // The invoice's month, as step 7 tells: the quantities each report lists for the item.
    const QDate issued = db().scalar(u"SELECT DATA_EMISSAO FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { returned }).toDate();
    const QDate first(issued.year(), issued.month(), 1);
    const struct {
        const char* entry;
        QStringList quantities;
    } reports[] = {
        { "produtosvendidos", { u"6,00"_s, u"1,00"_s } },
        { "faturamentoporproduto", { u"6,00"_s, u"1,00"_s } },
        { "total_nfe", { u"6,00"_s, u"1,00"_s, u"2,00"_s } },
        { "faturamentoCFOP", { u"6,00"_s, u"1,00"_s, u"2,00"_s } },
    };
    for (const auto& report : reports) {
        const ReportShown shown = printFromMenu(QString::fromLatin1(report.entry), first.toString(u"dd/MM/yyyy"_s),
            first.addMonths(1).addDays(-1).toString(u"dd/MM/yyyy"_s));
        QStringList quantities;
        for (const QStringList& cells : shown.cells) {
            if (cells.contains(kItem) && cells.size() >= 3)
                quantities << cells[cells.size() - 3];
        }
        EXPECT_EQ(quantities, report.quantities) << report.entry << ": " << shown.rows.join(u" / "_s).toStdString();
    }
}

} // namespace

} // namespace testing_support
