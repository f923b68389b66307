// What is worked out from the ICMS follows the ICMS the item carries, through the item's own boxes:
// the PIS and COFINS bases leave out the ICMS shown (typed, worked out on a typed base, or on a
// final consumer's base with the IPI), and the substitution's base is the operation's whatever own
// base is typed, for a customer in the company's state and in another. Each figure shown and
// stored is checked against the figures worked out here from the boxes.
#include "InvoiceTypedFiguresFixture.h"

using namespace Qt::StringLiterals;
using namespace invoice_money;
using platform::Decimal;

namespace {

class IcmsCarriedFigures : public InvoiceTypedTaxValue {
protected:
    // The customer's main address moved to that state, where the NCM is under substitution too.
    void moveCustomerTo(const QString& uf)
    {
        qint64 state = db().scalar(u"SELECT MIN(ID_ESTADO) FROM ESTADOS WHERE UF = ?"_s, { uf }).toLongLong();
        if (state == 0)
            state = db().insert(u"ESTADOS"_s, u"ID_ESTADO"_s, { { u"UF"_s, uf } });
        const qint64 ncm = db().scalar(u"SELECT MIN(ID_NCM) FROM NCM WHERE NCM = ?"_s, { kStNcm }).toLongLong();
        db().insert(u"NCM_EXCECOES_ESTADO"_s, u"ID_NCM_EXCECAO"_s,
            { { u"ID_NCM"_s, ncm }, { u"ID_ESTADO"_s, state }, { u"ST"_s, true }, { u"EXCLUIDO"_s, false } });
        db().execute(u"UPDATE ENTIDADE_ENDERECO SET ID_ESTADO = ? WHERE ID_ENTIDADE = ?"_s, { state, m_customer });
    }

    Decimal shown(const char* box) { return shownAmount(text(QString::fromLatin1(box))); }
};

// The ICMS value or base typed, a final consumer's IPI value typed or worked out: the PIS and
// COFINS bases are the line less the ICMS the entry shows beside them.
TEST_F(IcmsCarriedFigures, PisAndCofinsBasesLeaveOutTheIcmsShown)
{
    const struct {
        const char* name;
        const char* operation;
        const char* box; // typed, or nothing: the IPI worked out at the line's 10 %
        const char* typed;
    } cases[] = {
        { "the ICMS value typed", kNormal, "txt_ValICMSItem", "5,00" },
        { "the ICMS base typed", kNormal, "txt_BaseCalcICMSItem", "20" },
        { "a final consumer, the IPI value typed", kFinalConsumer, "txt_vl_IPI_Item", "10" },
        { "a final consumer, the IPI worked out", kFinalConsumer, nullptr, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openItemOfTheOrder(QString::fromUtf8(c.operation));
        ASSERT_FALSE(HasFatalFailure());
        typeOver(u"txt_COFINSItem"_s, u"7,6"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (c.box)
            typeAndLeave(QString::fromLatin1(c.box), QString::fromLatin1(c.typed), kWaysOut[0]);

        const QString typedBox = c.box ? QString::fromLatin1(c.box) : QString();
        const Decimal line = shown("txt_ValorTotal");
        const Decimal ipi = typedBox == u"txt_vl_IPI_Item"_s ? dec("10") : percentOf(dec("10"), line);
        Decimal icmsBase = c.operation == kFinalConsumer ? line + ipi : line;
        if (typedBox == u"txt_BaseCalcICMSItem"_s)
            icmsBase = dec("20");
        const Decimal icms = typedBox == u"txt_ValICMSItem"_s ? dec("5") : percentOf(dec("18"), icmsBase);
        const Decimal pisCofinsBase = line - icms;
        expectShownAndStored({ { "txt_vl_IPI_Item", "VALOR_IPI", ipi }, { "txt_BaseCalcICMSItem", "VALOR_BC_ICMS", icmsBase },
            { "txt_ValICMSItem", "VALOR_ICMS", icms }, { "txt_BC_PIS_Item", "VALOR_BC_PIS", pisCofinsBase },
            { "txt_vl_PIS_Item", "VALOR_PIS", percentOf(dec("1.65"), pisCofinsBase) },
            { "txt_vl_BC_COFINS_Item", "VALOR_BC_COFINS", pisCofinsBase },
            { "txt_vl_COFINS_Item", "VALOR_COFINS", percentOf(dec("7.6"), pisCofinsBase) } });
    }
}

// The item's situation picked as one whose line carries no own ICMS (CST 41) and the box left: the
// PIS and COFINS bases leave no ICMS out, though the ICMS stays in its box; picked back to CST 00,
// they leave it out again.
TEST_F(IcmsCarriedFigures, ASituationWithoutOwnIcmsLeavesNoneOut)
{
    openItemOfTheOrder();
    ASSERT_FALSE(HasFatalFailure());
    typeOver(u"txt_COFINSItem"_s, u"7,6"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const Decimal line = shown("txt_ValorTotal");
    const Decimal icms = percentOf(dec("18"), line);
    for (const auto& [situation, excluded] :
        { std::pair { "41 - Não tributada", Decimal() }, std::pair { "00 - Tributada integralmente", icms } }) {
        SCOPED_TRACE(situation);
        testing_support::pickFromList(combo(u"cbo_CST_ICMS"_s), QString::fromUtf8(situation));
        clickInto(u"txt_ValorSeguroItem"_s);
        const Decimal base = line - excluded;
        for (const Figure& figure :
            std::vector<Figure> { { "txt_ValICMSItem", "VALOR_ICMS", icms }, { "txt_BC_PIS_Item", "VALOR_BC_PIS", base },
                { "txt_vl_PIS_Item", "VALOR_PIS", percentOf(dec("1.65"), base) }, { "txt_vl_BC_COFINS_Item", "VALOR_BC_COFINS", base },
                { "txt_vl_COFINS_Item", "VALOR_COFINS", percentOf(dec("7.6"), base) } })
            EXPECT_EQ(shown(figure.box), figure.value) << figure.box << " shown";
    }
    const auto row = saveItem();
    ASSERT_TRUE(row.has_value()) << "no item stored";
    EXPECT_EQ(row->decimal(u"VALOR_BC_PIS"_s), line - icms);
}

// An item under substitution (MVA 40, ST 18 %) under the normal regime, its own ICMS base typed as
// 20: for a customer in the company's state and in another, the substitution's base is the
// operation's (the line and its IPI, raised by the margin) and the substitution its ICMS less the
// own ICMS on the base typed.
TEST_F(IcmsCarriedFigures, TheStBaseIsTheOperationsInTheCompanysStateAndInAnother)
{
    for (const QString& customerState : { QString(), u"RJ"_s }) {
        SCOPED_TRACE(customerState.isEmpty() ? "a customer in the company's state" : "a customer in another state");
        if (!customerState.isEmpty())
            moveCustomerTo(customerState);
        openStItem();
        ASSERT_FALSE(HasFatalFailure());
        typeInCombo(u"cbo_CRT"_s, u"3 - Regime Normal"_s);
        typeAndLeave(u"txt_BaseCalcICMSItem"_s, u"20"_s, kWaysOut[0]);

        const Decimal line = shown("txt_ValorTotal");
        const Decimal operation = line + shown("txt_vl_IPI_Item");
        const Decimal stBase = operation + percentOf(dec("40"), operation);
        const Decimal own = percentOf(dec("18"), dec("20"));
        expectShownAndStored({ { "txt_BaseCalcICMSItem", "VALOR_BC_ICMS", dec("20") }, { "txt_ValICMSItem", "VALOR_ICMS", own },
            { "txt_CalcICMSSubstitItem", "VALOR_BC_ICMS_ST", stBase },
            { "txt_ValICMSSubstitItem", "VALOR_ICMS_ST", percentOf(dec("18"), stBase) - own },
            { "txt_BC_PIS_Item", "VALOR_BC_PIS", line - own } });
    }
}

} // namespace
