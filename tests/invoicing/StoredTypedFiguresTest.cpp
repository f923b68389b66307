// A stored item's typed figures are typed when it is opened again: a rate box changed and saved
// works out again only the figures worked out from it, the quantity every figure; an emptied
// figure is worked out. On an item of the customer's order (2 × 12,50, ICMS 18 %, IPI 10 %, PIS
// 1,65 %, COFINS 7,6 %) with its codes chosen, its ICMS base, ICMS, IPI, PIS and COFINS values
// typed; every figure stored is checked against the figures worked out here from the item's boxes.
#include "InvoiceTypedFiguresFixture.h"

#include <QTreeWidget>

#include <optional>
#include <string>

using namespace Qt::StringLiterals;
using namespace invoice_money;
using platform::Decimal;

namespace {

// The figures a clerk typed; the others are worked out.
struct Typed {
    std::optional<Decimal> icmsBase;
    std::optional<Decimal> icms;
    std::optional<Decimal> ipi;
    std::optional<Decimal> pis;
    std::optional<Decimal> cofins;
};

struct Rates {
    Decimal icms = dec("18");
    Decimal ipi = dec("10");
    Decimal pis = dec("1.65");
    Decimal cofins = dec("7.6");
};

// A figure by the column that stores it.
struct Column {
    const char* name;
    Decimal value;
};

// The item's figures, for a normal consumer's line: the IPI and the ICMS on the line, the PIS and
// COFINS on the line less the ICMS, each tax on its base at its rate, unless typed.
std::vector<Column> workedOut(const Decimal& line, const Rates& rates, const Typed& typed)
{
    const Decimal icmsBase = typed.icmsBase.value_or(line);
    const Decimal icms = typed.icms.value_or(percentOf(rates.icms, icmsBase));
    const Decimal pisCofinsBase = line - icms;
    return { { "VALOR_BC_IPI", line }, { "VALOR_IPI", typed.ipi.value_or(percentOf(rates.ipi, line)) }, { "VALOR_BC_ICMS", icmsBase },
        { "VALOR_ICMS", icms }, { "VALOR_BC_PIS", pisCofinsBase }, { "VALOR_PIS", typed.pis.value_or(percentOf(rates.pis, pisCofinsBase)) },
        { "VALOR_BC_COFINS", pisCofinsBase }, { "VALOR_COFINS", typed.cofins.value_or(percentOf(rates.cofins, pisCofinsBase)) } };
}

void expectColumns(const platform::Row& row, const std::vector<Column>& columns)
{
    for (const Column& column : columns)
        EXPECT_EQ(row.decimal(QString::fromLatin1(column.name)), column.value) << column.name << " stored";
}

class StoredTypedFigures : public InvoiceItemTypedBase {
protected:
    StoredTypedFigures()
    {
        // An enquadramento and an NCM the item's code combos find again once stored.
        db().insert(u"CELI"_s, u"ID_CELI"_s, { { u"COD"_s, u"999"_s }, { u"Descricao"_s, u"Outros"_s } });
        if (db().scalar(u"SELECT COUNT(*) FROM NCM WHERE NCM = ?"_s, { kNcm }).toLongLong() == 0)
            db().insert(u"NCM"_s, u"ID_NCM"_s, { { u"NCM"_s, kNcm } });
    }

    // The order's item with its codes picked (so that, stored, it is saved again as it stands),
    // "% COFINS" 7,6, and the ICMS base 20, ICMS 4,00, IPI 3,00, PIS 0,50 and COFINS 2,00 typed,
    // each left by Enter; SALVAR ITEM stores it. Its key.
    qint64 storeTypedItem()
    {
        openItemOfTheOrder();
        if (HasFatalFailure())
            return 0;
        const std::pair<const char*, const char*> codes[]
            = { { "cbo_CRT", "3 - Regime Normal" }, { "cbo_OrigemMP", "0 - Nacional, exceto as indicadas nos códigos 3, 4, 5 e 8" },
                  { "cbo_CST_ICMS", "00 - Tributada integralmente" }, { "cbo_CST_IPI", "50 - Saída tributada" }, { "cbo_CELI", "999" },
                  { "cbo_CST_PIS", "01 - Operação Tributável com Alíquota Básica" },
                  { "cbo_CST_COFINS", "01 - Operação Tributável com Alíquota Básica" } };
        for (const auto& [name, code] : codes)
            testing_support::pickFromList(combo(QString::fromLatin1(name)), QString::fromUtf8(code));
        typeInCombo(u"cbo_NCM"_s, kNcm);
        for (const auto& [box, typed] : kTypedBoxes)
            enter(box, typed);
        const auto row = saveItem();
        EXPECT_TRUE(row.has_value()) << "no item stored";
        return db()
            .scalar(u"SELECT MAX(ID_NOTA_FISCAL_SAIDA_ITEM) FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { m_invoice })
            .toLongLong();
    }

    // The figure typed over the box's text and left by Enter.
    void enter(const QString& box, const QString& typed)
    {
        typeOver(box, typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    // The box's text wiped out with its keys and the box left by Enter.
    void empty(const QString& box)
    {
        QLineEdit* edit = clickInto(box);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        ASSERT_EQ(edit->text(), QString());
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // The stored item opened again from the invoice's item list, by a double click on its row.
    void reopenItem(qint64 id)
    {
        auto* list = itemList();
        int row = -1;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->data(0, Qt::UserRole).toLongLong() == id)
                row = i;
        }
        ASSERT_GE(row, 0) << "the item is listed";
        doubleClickItem(row);
        ASSERT_FALSE(frame()->isHidden()) << "the stored item is open";
    }

    // SALVAR ITEM on the open stored item, and its row as stored.
    std::optional<platform::Row> saveStored(qint64 id)
    {
        testing_support::click(window(), u"cmd_SalvarItem"_s);
        EXPECT_TRUE(errors().isEmpty()) << errors().join(u'\n').toStdString();
        EXPECT_TRUE(frame()->isHidden()) << "the save closed the entry";
        return db().selectOne(u"SELECT * FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s, { id });
    }

    static inline const std::vector<std::pair<QString, QString>> kTypedBoxes { { u"txt_COFINSItem"_s, u"7,6"_s },
        { u"txt_BaseCalcICMSItem"_s, u"20"_s }, { u"txt_ValICMSItem"_s, u"4,00"_s }, { u"txt_vl_IPI_Item"_s, u"3,00"_s },
        { u"txt_vl_PIS_Item"_s, u"0,50"_s }, { u"txt_vl_COFINS_Item"_s, u"2,00"_s } };
    static inline const QString kNcm = u"84714900"_s;
    static inline const Typed kTyped { dec("20"), dec("4"), dec("3"), dec("0.5"), dec("2") };
};

// Reopened, each rate box changed in turn and saved: the typed figures not worked out from it stay
// as stored. The ICMS rate works out the ICMS, and the PIS and COFINS taken on the line less it;
// the IPI, PIS and COFINS rates their own tax alone; the quantity every figure.
TEST_F(StoredTypedFigures, OnlyTheFiguresWorkedOutFromTheBoxChangedAreWorkedOutAgain)
{
    const struct {
        const char* box;
        const char* typed;
        Rates rates;
        Typed kept;
        const char* line = "25";
    } changes[] = {
        { "txt_ICMS", "12", { .icms = dec("12") }, { dec("20"), std::nullopt, dec("3"), std::nullopt, std::nullopt } },
        { "txt_IPI", "5", { .ipi = dec("5") }, { dec("20"), dec("4"), std::nullopt, dec("0.5"), dec("2") } },
        { "txt_PISItem", "2", { .pis = dec("2") }, { dec("20"), dec("4"), dec("3"), std::nullopt, dec("2") } },
        { "txt_COFINSItem", "3", { .cofins = dec("3") }, { dec("20"), dec("4"), dec("3"), dec("0.5"), std::nullopt } },
        { "txt_Qtde", "4", {}, { std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt }, "50" },
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(std::string(change.box) + " changed to " + change.typed);
        const qint64 id = storeTypedItem();
        ASSERT_FALSE(HasFatalFailure());
        const auto typedRow = db().selectOne(u"SELECT * FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s, { id });
        ASSERT_TRUE(typedRow.has_value());
        expectColumns(*typedRow, workedOut(dec("25"), {}, kTyped));

        reopenItem(id);
        ASSERT_FALSE(HasFatalFailure());
        enter(QString::fromLatin1(change.box), QString::fromLatin1(change.typed));
        const auto row = saveStored(id);
        ASSERT_TRUE(row.has_value());
        expectColumns(*row, workedOut(dec(change.line), change.rates, change.kept));
    }
}

// An emptied figure is no figure: the IPI or PIS value box emptied is worked out at its rate, on a
// new item and on a stored one whose other typed figures stay.
TEST_F(StoredTypedFigures, AnEmptiedFigureIsWorkedOut)
{
    for (const char* box : { "txt_vl_IPI_Item", "txt_vl_PIS_Item" }) {
        SCOPED_TRACE(std::string(box) + " emptied");
        Typed kept = kTyped;
        (std::string(box) == "txt_vl_IPI_Item" ? kept.ipi : kept.pis).reset();

        // A new item, the figure typed and then emptied.
        openItemOfTheOrder();
        ASSERT_FALSE(HasFatalFailure());
        enter(u"txt_COFINSItem"_s, u"7,6"_s);
        enter(QString::fromLatin1(box), u"3,00"_s);
        empty(QString::fromLatin1(box));
        ASSERT_FALSE(HasFatalFailure());
        const auto fresh = saveItem();
        ASSERT_TRUE(fresh.has_value()) << "no item stored";
        expectColumns(*fresh, workedOut(dec("25"), {}, { std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt }));

        // A stored item with its figures typed, reopened, the figure emptied.
        const qint64 id = storeTypedItem();
        ASSERT_FALSE(HasFatalFailure());
        reopenItem(id);
        ASSERT_FALSE(HasFatalFailure());
        empty(QString::fromLatin1(box));
        ASSERT_FALSE(HasFatalFailure());
        const auto row = saveStored(id);
        ASSERT_TRUE(row.has_value());
        expectColumns(*row, workedOut(dec("25"), {}, kept));
    }
}

} // namespace
