#pragma once

// The invoice window's item entry on an item of the customer's order (2 × 12,50, ICMS 18 %, IPI
// 10 %, PIS 1,65 %), the invoice's operation chosen on its header, driven with real clicks and
// keys: figures typed, boxes left, SALVAR ITEM and what it stored.
#include "InvoiceItemOrderFixture.h"
#include "ScreenCheck.h"
#include "WindowDriver.h"

#include "common/Session.h"

#include <QScrollArea>

#include <optional>
#include <utility>
#include <vector>

namespace invoice_money {

using namespace Qt::StringLiterals;

class InvoiceItemTypedBase : public InvoiceItemInAreaTest {
protected:
    InvoiceItemTypedBase()
    {
        // Room on the order's line for an item of each case, its IPI at 10 %.
        db().execute(u"UPDATE PEDIDO_VENDA_ITENS SET Quantidade = ?, ALIQ_IPI = ? WHERE ID_PEDIDO_VENDA_ITEM = ?"_s,
            { QVariant::fromValue(dec("100")), QVariant::fromValue(dec("10")), m_line });
        // A header the clerk can confirm once the operation is chosen.
        db().update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, m_invoice,
            { { u"SERIE"_s, 1 }, { u"TIPO_OPERACAO"_s, u"1 - Saida"_s }, { u"DESTINO_OPERACAO"_s, u"1 - Operação interna"_s },
                { u"TIPO_EMISSAO"_s, u"1 - Emissão normal"_s }, { u"FINALIDADE_EMISSAO"_s, u"1 - NFe Normal"_s },
                { u"CONSUMIDOR_FINAL"_s, u"0 - Normal"_s }, { u"TIPO_PAGAMENTO"_s, u"1 - Pagamento à prazo"_s },
                { u"MEIO_PAGAMENTO"_s, u"15 - Boleto Bancário"_s }, { u"MEIO_PAGAMENTO_DESCRICAO"_s, u"Boleto Bancário"_s },
                { u"MODALIDADE_FRETE"_s, u"0 - do emitente"_s } });
    }

    // A window of its own, as the menu opens it afresh, on the invoice whose operation the clerk
    // chose on its header (EDITAR, the pick, CONFIRMAR), then on its items page with the order's
    // line picked into a new item: quantity 2, the codes typed, PIS at 1,65 %.
    void openItemOfTheOrder(const QString& operation = u"0 - Normal"_s)
    {
        delete m_subWindow;
        reopen();
        ASSERT_FALSE(HasFatalFailure());
        window()->showInvoice(m_invoice);
        if (text(u"cbo_consumidor_final"_s) != operation) {
            testing_support::click(window(), u"cmd_Editar_NF"_s);
            testing_support::pickFromList(combo(u"cbo_consumidor_final"_s), operation);
            testing_support::click(window(), u"cmd_SalvarNF"_s);
            ASSERT_TRUE(messageTexts().contains(u"Salvo com Sucesso!"_s)) << messageTexts().join(u'|').toStdString();
            ASSERT_EQ(
                db().scalar(u"SELECT CONSUMIDOR_FINAL FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { m_invoice }), operation);
        }
        ASSERT_TRUE(testing_support::clickTab(window(), u"SSTab1"_s, u"Itens"_s));
        testing_support::click(window(), u"cmd_AdicionarItens"_s);
        ASSERT_FALSE(frame()->isHidden());
        QTest::qWait(20); // the entry settles once the click's own steps are over, as for a hand
        testing_support::pickFromList(combo(u"cbo_Pedido"_s), QString::number(m_order));
        testing_support::pickFromList(combo(u"cbo_Item_pedido"_s), u"1"_s);
        testing_support::pickFromList(combo(u"cbo_DepositoEstoque"_s), u"Expedição"_s);
        typeTheCodes();
        typeOver(u"txt_Qtde"_s, u"2"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        typeOver(u"txt_PISItem"_s, u"1,65"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(text(u"txt_ValorTotal"_s), u"25,00"_s);
        ASSERT_EQ(text(u"txt_vl_IPI_Item"_s), u"2,50"_s);
    }

    // A click into the box, scrolled into the entry's view first as the clerk scrolls to it.
    QLineEdit* clickInto(const QString& name)
    {
        auto* box = testing_support::find<QLineEdit>(window(), name);
        testing_support::find<QScrollArea>(window(), u"scroll_AdicionarItens"_s)->ensureWidgetVisible(box);
        EXPECT_TRUE(testing_support::reachableOnScreen(box)) << name.toStdString();
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        EXPECT_EQ(QApplication::focusWidget(), box) << name.toStdString();
        return box;
    }

    // The box's text replaced key by key, the focus left in it.
    void typeOver(const QString& name, const QString& typed)
    {
        QLineEdit* box = clickInto(name);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        testing_support::typeKeys(box, typed);
    }

    // SALVAR ITEM, and the item it stored.
    std::optional<platform::Row> saveItem()
    {
        const QVariant before = db().scalar(u"SELECT MAX(ID_NOTA_FISCAL_SAIDA_ITEM) FROM NOTA_FISCAL_SAIDA_ITENS"_s);
        testing_support::click(window(), u"cmd_SalvarItem"_s);
        EXPECT_TRUE(errors().isEmpty()) << errors().join(u'\n').toStdString();
        return db().selectOne(u"SELECT VALOR_BC_ICMS, VALOR_ICMS, VALOR_BC_PIS, VALOR_PIS, VALOR_BC_IPI, VALOR_IPI, VALOR_BC_COFINS, "
                              u"VALOR_COFINS, VALOR_BC_ICMS_ST, VALOR_ICMS_ST, QUANTIDADE "
                              u"FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA_ITEM > ? AND ID_NOTA_FISCAL_SAIDA = ?"_s,
            { before.isNull() ? 0 : before.toLongLong(), m_invoice });
    }
};

// The invoice's operation: a final consumer's ICMS base includes the IPI.
const char* const kNormal = "0 - Normal";
const char* const kFinalConsumer = "1 - Consumidor Final";

struct Stored {
    const char* column;
    const char* value;
};

inline void expectStored(const platform::Row& row, const Stored& stored)
{
    const platform::Decimal value = row.decimal(QString::fromLatin1(stored.column));
    EXPECT_EQ(value, dec(stored.value)) << stored.column << " stored " << value.toSql().toStdString();
}

// What the entry shows of a figure, read as an amount.
inline platform::Decimal shownAmount(const QString& shown)
{
    return platform::Decimal::fromSql(QString(shown).remove(u'.').replace(u',', u'.')).value_or(dec("-1"));
}

// rate % of a base at cents, half away from zero, as a tax is worked out.
inline platform::Decimal percentOf(const platform::Decimal& rate, const platform::Decimal& base)
{
    return (rate * base * dec("0.01")).rounded(2);
}

// A figure worked out here: the box that shows it and the column that stores it.
struct Figure {
    const char* box;
    const char* column;
    platform::Decimal value;
};

// How the clerk leaves a box: a key, or a click into "Valor Seguro" (Qt::Key_unknown).
const struct WayOut {
    const char* how;
    Qt::Key key;
} kWaysOut[] = { { "Tab", Qt::Key_Tab }, { "Enter", Qt::Key_Return }, { "a click", Qt::Key_unknown } };

// A tax figure the clerk types is carried into everything worked out from it: a final consumer's
// ICMS base from the IPI typed, the substitution from the own ICMS and its base. On an item subject
// to ICMS-ST in the customer's state (NCM 84714900, the customer an ICMS contributor), each figure
// left by Tab, by Enter or by a click, the save reached at once; what the entry shows and stores is
// checked against the figures worked out here from what was typed.
class InvoiceTypedTaxValue : public InvoiceItemTypedBase {
protected:
    InvoiceTypedTaxValue()
    {
        const QString uf = common::hasCurrentSession() ? common::currentSession().login.UF_EMPRESA_LOGADA : QString();
        const QString customerUf = uf.isEmpty() ? u"SP"_s : uf;
        qint64 state = db().scalar(u"SELECT MIN(ID_ESTADO) FROM ESTADOS WHERE UF = ?"_s, { customerUf }).toLongLong();
        if (state == 0)
            state = db().insert(u"ESTADOS"_s, u"ID_ESTADO"_s, { { u"UF"_s, customerUf } });
        qint64 ncm = db().scalar(u"SELECT MIN(ID_NCM) FROM NCM WHERE NCM = ?"_s, { kStNcm }).toLongLong();
        if (ncm == 0)
            ncm = db().insert(u"NCM"_s, u"ID_NCM"_s, { { u"NCM"_s, kStNcm } });
        db().insert(u"NCM_EXCECOES_ESTADO"_s, u"ID_NCM_EXCECAO"_s,
            { { u"ID_NCM"_s, ncm }, { u"ID_ESTADO"_s, state }, { u"ST"_s, true }, { u"EXCLUIDO"_s, false } });
        db().update(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, m_customer, { { u"Contribuinte_ICMS"_s, true } });
        db().insert(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s,
            { { u"ID_ENTIDADE"_s, m_customer }, { u"TIPO_END"_s, u"Principal"_s }, { u"ID_ESTADO"_s, state }, { u"EXCLUIDO"_s, false } });
    }

    // The order's item under substitution: the NCM subject to it, "% ICMS ST" 18 and "% MVA ST"
    // 40, each left by Enter.
    void openStItem()
    {
        openItemOfTheOrder();
        ASSERT_FALSE(HasFatalFailure());
        typeInCombo(u"cbo_NCM"_s, kStNcm);
        typeOver(u"txt_ICMSSubs"_s, u"18"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        typeOver(u"txt_aliquota_MVA_ST"_s, u"40"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_NE(text(u"txt_ValICMSSubstitItem"_s), QString()) << "the item is under substitution";
    }

    // The substitution of the operation's base (the line), the IPI and an own ICMS at an MVA,
    // worked out here: the base raised by the MVA at cents, the tax at 18 % less the own ICMS.
    static std::pair<platform::Decimal, platform::Decimal> substitution(
        const platform::Decimal& entry, const platform::Decimal& ipi, const platform::Decimal& own, const char* mva)
    {
        const platform::Decimal withIpi = entry + ipi;
        const platform::Decimal base = (withIpi * dec(mva) * dec("0.01")).rounded(2) + withIpi;
        return { base, (base * dec("0.18") - own).rounded(2) };
    }

    // The figure typed into its box and the box left that way.
    void typeAndLeave(const QString& box, const QString& typed, const WayOut& way)
    {
        typeOver(box, typed);
        if (way.key == Qt::Key_unknown)
            clickInto(u"txt_ValorSeguroItem"_s);
        else
            QTest::keyClick(QApplication::focusWidget(), way.key);
    }

    // Each figure shown as worked out here, then stored so by SALVAR ITEM, pressed at once.
    void expectShownAndStored(const std::vector<Figure>& figures)
    {
        for (const Figure& figure : figures)
            EXPECT_EQ(shownAmount(text(QString::fromLatin1(figure.box))), figure.value) << figure.box << " shown";
        const auto row = saveItem();
        ASSERT_TRUE(row.has_value()) << "no item stored";
        for (const Figure& figure : figures)
            EXPECT_EQ(row->decimal(QString::fromLatin1(figure.column)), figure.value) << figure.column << " stored";
    }

    static inline const QString kStNcm = u"84714900"_s;
};

} // namespace invoice_money
