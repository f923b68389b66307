// A base or a tax the clerk types into an invoice item stays through the boxes of the tax chain
// passed on the way to SALVAR ITEM (a click into another box, Enter) and through a changed rate
// it is not worked out from, and the save stores what the entry shows; a changed quantity or
// price still works the bases out again. Driven in the main window's area with real clicks and
// keys, on an item of the customer's order (2 × 12,50, ICMS 18 %, IPI 10 %, PIS 1,65 %), the
// invoice's operation chosen on its header.
#include "InvoiceItemOrderFixture.h"
#include "ScreenCheck.h"
#include "WindowDriver.h"

#include "common/Session.h"

#include <QScrollArea>

#include <functional>
#include <string>

using namespace Qt::StringLiterals;
using namespace invoice_money;
using testing_support::find;

namespace {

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
            ASSERT_EQ(db().scalar(u"SELECT CONSUMIDOR_FINAL FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { m_invoice }),
                operation);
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
        auto* box = find<QLineEdit>(window(), name);
        find<QScrollArea>(window(), u"scroll_AdicionarItens"_s)->ensureWidgetVisible(box);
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
        return db().selectOne(u"SELECT VALOR_BC_ICMS, VALOR_ICMS, VALOR_BC_PIS, VALOR_PIS, VALOR_IPI, VALOR_BC_ICMS_ST, VALOR_ICMS_ST "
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

void expectStored(const platform::Row& row, const Stored& stored)
{
    const platform::Decimal value = row.decimal(QString::fromLatin1(stored.column));
    EXPECT_EQ(value, dec(stored.value)) << stored.column << " stored " << value.toSql().toStdString();
}

// The ICMS base, the PIS base or the ICMS typed, then another box of the chain passed on the
// way to SALVAR ITEM: the typed figure and the tax on it are stored, the rest as the line gives
// (a final consumer's ICMS base typed as well: leaving it works its tax out, not the base again).
TEST_F(InvoiceItemTypedBase, TheTypedFigureAndItsTaxAreStoredAfterPassingThroughTheChain)
{
    const struct {
        const char* operation;
        const char* box;
        const char* typed;
        Stored stored[4];
    } typings[] = {
        { kNormal, "txt_BaseCalcICMSItem", "20",
            { { "VALOR_BC_ICMS", "20" }, { "VALOR_ICMS", "3.60" }, { "VALOR_BC_PIS", "20.50" }, { "VALOR_PIS", "0.34" } } },
        { kNormal, "txt_BC_PIS_Item", "100",
            { { "VALOR_BC_ICMS", "25" }, { "VALOR_ICMS", "4.50" }, { "VALOR_BC_PIS", "100" }, { "VALOR_PIS", "1.65" } } },
        { kNormal, "txt_ValICMSItem", "5,00",
            { { "VALOR_BC_ICMS", "25" }, { "VALOR_ICMS", "5" }, { "VALOR_BC_PIS", "20.50" }, { "VALOR_PIS", "0.34" } } },
        { kFinalConsumer, "txt_BaseCalcICMSItem", "80",
            { { "VALOR_BC_ICMS", "80" }, { "VALOR_ICMS", "14.40" }, { "VALOR_BC_PIS", "20.50" }, { "VALOR_PIS", "0.34" } } },
    };
    const struct {
        const char* how;
        std::function<void()> passOn;
    } ways[] = {
        { "a click into Valor Seguro", [this] { clickInto(u"txt_ValorSeguroItem"_s); } },
        { "Enter", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); } },
        { "Enter twice", [] {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         } },
    };
    for (const auto& typing : typings) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(typing.operation) + ": " + typing.box + " typed, then " + way.how);
            openItemOfTheOrder(QString::fromUtf8(typing.operation));
            ASSERT_FALSE(HasFatalFailure());
            const QString name = QString::fromLatin1(typing.box);
            typeOver(name, QString::fromLatin1(typing.typed));
            way.passOn();
            ASSERT_NE(QApplication::focusWidget(), find<QLineEdit>(window(), name)) << "the typed box was left";
            // The clerk passed on through the chain: nothing it is worked out from changed.
            clickInto(u"txt_ValorSeguroItem"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            const auto row = saveItem();
            ASSERT_TRUE(row.has_value()) << "no item stored";
            for (const Stored& stored : typing.stored)
                expectStored(*row, stored);
        }
    }
}

// The bases typed, then the quantity or the price changed: every base is worked out again from
// the line, and its tax with it.
TEST_F(InvoiceItemTypedBase, AChangedQuantityOrPriceWorksTheBasesOutAgain)
{
    const struct {
        const char* box;
        const char* typed;
        Stored stored[4];
    } changes[] = {
        { "txt_Qtde", "4", { { "VALOR_BC_ICMS", "50" }, { "VALOR_ICMS", "9" }, { "VALOR_BC_PIS", "41" }, { "VALOR_PIS", "0.68" } } },
        { "txt_ValorUnitario", "10",
            { { "VALOR_BC_ICMS", "20" }, { "VALOR_ICMS", "3.60" }, { "VALOR_BC_PIS", "16.40" }, { "VALOR_PIS", "0.27" } } },
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(std::string(change.box) + " changed");
        openItemOfTheOrder();
        ASSERT_FALSE(HasFatalFailure());
        typeOver(u"txt_BaseCalcICMSItem"_s, u"7"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        typeOver(u"txt_BC_PIS_Item"_s, u"100"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        typeOver(QString::fromLatin1(change.box), QString::fromLatin1(change.typed));
        clickInto(u"txt_ValorSeguroItem"_s);
        const auto row = saveItem();
        ASSERT_TRUE(row.has_value()) << "no item stored";
        for (const Stored& stored : change.stored)
            expectStored(*row, stored);
    }
}

// A base or a tax typed, then a rate changed: a base not worked out from that rate stays and its
// tax follows the rate, a typed tax not worked out from it stays; a base worked out from it (the
// PIS base is the line's less the ICMS at the item's rate, a final consumer's ICMS base includes
// the IPI) is worked out again.
TEST_F(InvoiceItemTypedBase, ATypedFigureStaysWhenARateItIsNotWorkedOutFromChanges)
{
    const struct {
        const char* operation;
        const char* typedBox;
        const char* typed;
        const char* rateBox;
        const char* rate;
        Stored stored[4];
    } cases[] = {
        { kNormal, "txt_BaseCalcICMSItem", "80", "txt_PISItem", "2",
            { { "VALOR_BC_ICMS", "80" }, { "VALOR_ICMS", "14.40" }, { "VALOR_BC_PIS", "20.50" }, { "VALOR_PIS", "0.41" } } },
        { kNormal, "txt_BaseCalcICMSItem", "80", "txt_ICMS", "12",
            { { "VALOR_BC_ICMS", "80" }, { "VALOR_ICMS", "9.60" }, { "VALOR_BC_PIS", "22" }, { "VALOR_PIS", "0.36" } } },
        { kNormal, "txt_ValICMSItem", "5,00", "txt_PISItem", "2",
            { { "VALOR_BC_ICMS", "25" }, { "VALOR_ICMS", "5" }, { "VALOR_BC_PIS", "20.50" }, { "VALOR_PIS", "0.41" } } },
        { kNormal, "txt_BC_PIS_Item", "100", "txt_COFINSItem", "7,6",
            { { "VALOR_BC_ICMS", "25" }, { "VALOR_ICMS", "4.50" }, { "VALOR_BC_PIS", "100" }, { "VALOR_PIS", "1.65" } } },
        { kNormal, "txt_BC_PIS_Item", "100", "txt_ICMS", "12",
            { { "VALOR_BC_ICMS", "25" }, { "VALOR_ICMS", "3" }, { "VALOR_BC_PIS", "22" }, { "VALOR_PIS", "0.36" } } },
        { kFinalConsumer, "txt_BaseCalcICMSItem", "80", "txt_PISItem", "2",
            { { "VALOR_BC_ICMS", "80" }, { "VALOR_ICMS", "14.40" }, { "VALOR_BC_PIS", "20.50" }, { "VALOR_PIS", "0.41" } } },
        { kFinalConsumer, "txt_BaseCalcICMSItem", "80", "txt_IPI", "5",
            { { "VALOR_BC_ICMS", "26.25" }, { "VALOR_ICMS", "4.73" }, { "VALOR_BC_PIS", "20.50" }, { "VALOR_PIS", "0.34" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + ": " + c.typedBox + " typed, then " + c.rateBox + " changed");
        openItemOfTheOrder(QString::fromUtf8(c.operation));
        ASSERT_FALSE(HasFatalFailure());
        typeOver(QString::fromLatin1(c.typedBox), QString::fromLatin1(c.typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        typeOver(QString::fromLatin1(c.rateBox), QString::fromLatin1(c.rate));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        clickInto(u"txt_ValorSeguroItem"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const auto row = saveItem();
        ASSERT_TRUE(row.has_value()) << "no item stored";
        for (const Stored& stored : c.stored)
            expectStored(*row, stored);
    }
}

// What the entry shows of a figure, read as an amount.
platform::Decimal shownAmount(const QString& shown)
{
    return platform::Decimal::fromSql(QString(shown).remove(u'.').replace(u',', u'.')).value_or(dec("-1"));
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

    // The substitution of an entry base, the IPI and an own ICMS at an MVA, worked out here:
    // the base raised by the MVA at cents, the tax at 18 % less the own ICMS, at cents.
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

// A final consumer's item with the IPI value typed (not its rate): the ICMS base is the line's
// plus the IPI typed, and the ICMS 18 % of it.
TEST_F(InvoiceTypedTaxValue, AFinalConsumersIcmsBaseTakesTheIpiTyped)
{
    for (const WayOut& way : kWaysOut) {
        SCOPED_TRACE(std::string("the IPI value left by ") + way.how);
        openItemOfTheOrder(QString::fromLatin1(kFinalConsumer));
        ASSERT_FALSE(HasFatalFailure());
        const platform::Decimal base = shownAmount(text(u"txt_ValorTotal"_s)) + dec("10");
        typeAndLeave(u"txt_vl_IPI_Item"_s, u"10"_s, way);
        expectShownAndStored({ { "txt_vl_IPI_Item", "VALOR_IPI", dec("10") }, { "txt_BaseCalcICMSItem", "VALOR_BC_ICMS", base },
            { "txt_ValICMSItem", "VALOR_ICMS", (base * dec("0.18")).rounded(2) } });
    }
}

// The ICMS base typed on an item under substitution, then the margin changed: the ICMS and the
// substitution stored are worked out on the base stored beside them.
TEST_F(InvoiceTypedTaxValue, AnStItemsTypedIcmsBaseIsTheBaseOfItsIcmsAndSubstitution)
{
    for (const WayOut& way : kWaysOut) {
        SCOPED_TRACE(std::string("the ICMS base left by ") + way.how);
        openStItem();
        ASSERT_FALSE(HasFatalFailure());
        const platform::Decimal ipi = shownAmount(text(u"txt_vl_IPI_Item"_s));
        typeAndLeave(u"txt_BaseCalcICMSItem"_s, u"20"_s, way);
        typeOver(u"txt_aliquota_MVA_ST"_s, u"50"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const platform::Decimal own = (dec("20") * dec("0.18")).rounded(2);
        const auto [stBase, st] = substitution(dec("20"), ipi, own, "50");
        expectShownAndStored({ { "txt_BaseCalcICMSItem", "VALOR_BC_ICMS", dec("20") }, { "txt_ValICMSItem", "VALOR_ICMS", own },
            { "txt_CalcICMSSubstitItem", "VALOR_BC_ICMS_ST", stBase }, { "txt_ValICMSSubstitItem", "VALOR_ICMS_ST", st } });
    }
}

// The ICMS value typed on an item under substitution: the substitution is worked out less the
// ICMS typed, on the line's base.
TEST_F(InvoiceTypedTaxValue, AnStItemsTypedIcmsIsTheOwnIcmsOfItsSubstitution)
{
    for (const WayOut& way : kWaysOut) {
        SCOPED_TRACE(std::string("the ICMS value left by ") + way.how);
        openStItem();
        ASSERT_FALSE(HasFatalFailure());
        const platform::Decimal base = shownAmount(text(u"txt_BaseCalcICMSItem"_s));
        const auto [stBase, st] = substitution(base, shownAmount(text(u"txt_vl_IPI_Item"_s)), dec("3"), "40");
        typeAndLeave(u"txt_ValICMSItem"_s, u"3,00"_s, way);
        expectShownAndStored({ { "txt_BaseCalcICMSItem", "VALOR_BC_ICMS", base }, { "txt_ValICMSItem", "VALOR_ICMS", dec("3") },
            { "txt_CalcICMSSubstitItem", "VALOR_BC_ICMS_ST", stBase }, { "txt_ValICMSSubstitItem", "VALOR_ICMS_ST", st } });
    }
}

} // namespace
