// The issued-invoices list driven as a user would, on both engines, with a stand-in for the
// invoice window it opens.
#include "ColumnOverrides.h"
#include "InvoicingWindowSupport.h"

#include "invoicing/ui/Form_Consulta_NFe.h"
#include "invoicing/ui/InvoiceWindowHandle.h"
#include "platform/widgets/ListView.h"
#include "common/ui/desk/WindowRegistry.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QRadioButton>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace testing_support;

namespace {

// Records what the list asks of the invoice window.
class InvoiceWindowStub : public QWidget, public invoicing::InvoiceWindowHandle {
public:
    // Appends rather than overwrites, so comparing the vector checks both which ids were asked for
    // and that nothing was asked twice.
    void showInvoiceFromList(qint64 id) override { shown.push_back(id); }
    void startNewInvoice() override { ++started; }
    std::vector<qint64> shown;
    int started = 0;
};

// The list window is opened through a registry that also knows the invoice window's name, so a
// double click or the new-invoice button travels from list to registry to stub, and the test reads
// the outcome from the stub.
class Form_Consulta_NFeTest : public invoicing_testing::InvoicingWindowTest {
protected:
    void SetUp() override
    {
        registry.registerWindow(u"Form_Consulta_NFe"_s, [this] { return new invoicing::Form_Consulta_NFe(nullptr, &registry); });
        // The factory runs when the list first asks for the invoice window, so stub stays null
        // until then and tests check it before use.
        registry.registerWindow(u"Form_FATURAMENTO"_s, [this] {
            stub = new InvoiceWindowStub;
            return stub;
        });
        area.resize(1366, 700);
        area.show();
    }
    qint64 customer(const QString& name, const QString& cnpj)
    {
        return partner(name, {{u"CNPJ"_s, cnpj}});
    }
    qint64 invoice(qint64 company, qint64 number, qint64 customerId, const platform::ColumnValues& more = {})
    {
        platform::ColumnValues values{{u"ID_EMPRESA"_s, company}, {u"NUMERO_NFe"_s, number},
                                      {u"ID_ENTIDADE_CLIENTE"_s, customerId}, {u"EXCLUIDO"_s, false}};
        // The defaults are merged with more, so passing EXCLUIDO as true replaces the false above
        // instead of naming the column twice in the insert.
        return db().insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, invoicing_testing::overriding(values, more));
    }
    void open()
    {
        window = registry.open(u"Form_Consulta_NFe"_s, &area);
        ASSERT_NE(window, nullptr);
        QCoreApplication::processEvents();
    }
    platform::ListView* list() { return find<platform::ListView>(window, u"lstv_NFe_Emitidas"_s); }
    QStringList numbers() { return column(list(), 2); }

    desk::WindowRegistry registry;
    QMdiArea area;
    QWidget* window = nullptr;
    InvoiceWindowStub* stub = nullptr;
};

TEST_F(Form_Consulta_NFeTest, ListsTheCompanysInvoicesAndNarrowsThemAsTheUserTypes)
{
    const qint64 industria = customer(u"Indústria Paulista SA"_s, u"12345678000195"_s);
    invoice(empresa, 41, industria,
            {{u"DATA_EMISSAO"_s, QDate(2024, 3, 10)}, {u"DATA_SAIDA"_s, QDate(2024, 3, 11)},
             {u"TT_VALOR_NOTA"_s, QVariant::fromValue(platform::Decimal::fromCents(123450))},
             {u"TT_VALOR_FATURA"_s, QVariant::fromValue(platform::Decimal::fromCents(100000))}});
    invoice(empresa, 42, customer(u"COMERCIO ALFA LTDA"_s, u"1234567000195"_s));
    invoice(empresa, 43, customer(u"JOAO DA SILVA"_s, u"12345678909"_s));
    // The deleted invoice and the other company's invoice share the customer of 41, so only the
    // filters on those two columns can keep them off the list.
    invoice(empresa, 44, industria, {{u"EXCLUIDO"_s, true}});
    invoice(outraEmpresa, 45, industria);
    open();

    EXPECT_EQ(numbers(), QStringList({u"43"_s, u"42"_s, u"41"_s}));
    const int row = rowWith(list(), 2, u"41"_s);
    const auto* model = list()->listModel();
    EXPECT_EQ(model->text(row, 3), u"10/03/2024"_s);
    EXPECT_EQ(model->text(row, 4), u"11/03/2024"_s);
    EXPECT_EQ(model->text(row, 5), u"Indústria Paulista SA"_s);
    EXPECT_EQ(model->text(row, 6), u"12.345.678/0001-95"_s);
    // 123450 cents is 1234.50 and shows as 1234,5; 100000 cents is 1000.00 and shows as 1000.
    EXPECT_EQ(model->text(row, 9), u"1234,5"_s) << "plain numbers: no grouping, no fixed places";
    EXPECT_EQ(model->text(row, 10), u"1000"_s);
    // The 13 stored digits 1234567000195 are padded to 14 before masking, while the 11 digits of
    // 12345678909 are taken as a CPF and not padded.
    EXPECT_EQ(model->text(rowWith(list(), 2, u"42"_s), 6), u"01.234.567/0001-95"_s) << "a CNPJ that lost its leading zero";
    EXPECT_EQ(model->text(rowWith(list(), 2, u"43"_s), 6), u"123.456.789-09"_s) << "a CPF keeps its own mask";

    // Of the three names only Indústria Paulista SA contains "ind", and the mixed case must not
    // matter.
    type(window, u"txt_pesquisa"_s, u"iNd"_s);
    EXPECT_EQ(numbers(), QStringList({u"41"_s}));
    // Typing here replaces what the box held, so losing the apostrophe leaves it empty and the
    // name filter gone.
    type(window, u"txt_pesquisa"_s, u"'"_s);
    EXPECT_EQ(find<QLineEdit>(window, u"txt_pesquisa"_s)->text(), QString()) << "an apostrophe is dropped at once";
    EXPECT_EQ(numbers(), QStringList({u"43"_s, u"42"_s, u"41"_s}));

    find<QRadioButton>(window, u"opt_cnpj"_s)->click();
    EXPECT_EQ(numbers(), QStringList({u"43"_s, u"42"_s, u"41"_s})) << "an empty box lists everything";
    type(window, u"txt_pesquisa"_s, u"1234567"_s);
    EXPECT_EQ(numbers(), QStringList({u"43"_s, u"42"_s, u"41"_s}));
    type(window, u"txt_pesquisa"_s, u"12345678"_s);
    // 42 drops out, since its stored 1234567000195 has a 0 after the 7 where the other two have an
    // 8.
    EXPECT_EQ(numbers(), QStringList({u"43"_s, u"41"_s}));
    // Invoice 41 shows 12.345.678/0001-95, which contains this text, yet the search compares with
    // the stored digits and finds nothing.
    type(window, u"txt_pesquisa"_s, u"12.345"_s);
    EXPECT_EQ(numbers(), QStringList()) << "a punctuated CNPJ matches only a punctuated column";
    EXPECT_TRUE(messages().isEmpty());
}

// More invoices than a screenful: the list shows the first ones at once and reads the others
// as they are shown; every row is there, in order, also after a search and under a sort.
TEST_F(Form_Consulta_NFeTest, AListLongerThanAScreenfulHoldsEveryInvoiceInOrder)
{
    // Always even, so the odd numbers given to alfa and the even ones given to beta make equal
    // halves, and the highest number is beta's.
    constexpr int kInvoices = 2 * platform::ListModel::PageSize + 50;
    const qint64 alfa = customer(u"ALFA LTDA"_s, u"11111111000111"_s);
    const qint64 beta = customer(u"BETA SA"_s, u"22222222000122"_s);
    std::vector<QVariantList> rows;
    for (int number = 1; number <= kInvoices; ++number)
        rows.push_back({empresa, number, number % 2 == 0 ? beta : alfa, false});
    db().insertRows(u"NOTA_FISCAL_SAIDA"_s, {u"ID_EMPRESA"_s, u"NUMERO_NFe"_s, u"ID_ENTIDADE_CLIENTE"_s, u"EXCLUIDO"_s}, rows);
    // Expected texts from the highest number down: from 6 in steps of 2 gives 6, 4, 2.
    const auto descending = [](int from, int step) {
        QStringList texts;
        for (int number = from; number >= 1; number -= step)
            texts << QString::number(number);
        return texts;
    };
    const auto listed = [this] {
        QCoreApplication::processEvents(); // the count follows the first screenful
        return numbers();
    };
    open();
    // Another workstation issues an invoice while the first screenful shows: the rows read
    // later join up with it, and the new invoice waits for the next search.
    invoice(empresa, kInvoices + 1, alfa);
    // The invoice issued after opening is absent, and no row is repeated or skipped where the
    // later pages join the first.
    EXPECT_EQ(listed(), descending(kInvoices, 1));
    EXPECT_EQ(list()->listModel()->text(kInvoices - 1, 5), u"ALFA LTDA"_s);

    type(window, u"txt_pesquisa"_s, u"beta"_s);
    EXPECT_EQ(listed(), descending(kInvoices, 2));
    // A changed search shows the rows as they are now.
    invoice(empresa, kInvoices + 2, beta);
    // The shorter text matches the same customer but counts as a new search, so beta's kInvoices +
    // 2 now heads the even numbers; alfa's kInvoices + 1 does not match.
    type(window, u"txt_pesquisa"_s, u"bet"_s);
    EXPECT_EQ(listed(), QStringList{QString::number(kInvoices + 2)} + descending(kInvoices, 2));

    // Sorted by customer, the list stays sorted as the search changes.
    type(window, u"txt_pesquisa"_s, QString());
    QHeaderView* header = list()->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(5) + 10, header->height() / 2));
    type(window, u"txt_pesquisa"_s, u"a"_s);
    const QStringList customers = column(list(), 5);
    ASSERT_EQ(customers.size(), kInvoices + 2);
    EXPECT_EQ(customers.count(u"ALFA LTDA"_s), kInvoices / 2 + 1);
    EXPECT_TRUE(std::is_sorted(customers.begin(), customers.end()));
    // Alfa sorts first, and within it the numbers still fall: kInvoices + 1, then kInvoices - 1.
    EXPECT_EQ(numbers().mid(0, 2), QStringList({QString::number(kInvoices + 1), QString::number(kInvoices - 1)}))
        << "rows of one customer keep their order";
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(Form_Consulta_NFeTest, ADoubleClickOpensTheInvoiceInTheInvoiceWindow)
{
    const qint64 id = invoice(empresa, 41, 0);
    open();
    doubleClickRow(list(), rowWith(list(), 2, u"41"_s));

    ASSERT_NE(stub, nullptr);
    // The stub gets the row's database id, not the number 41 shown in the list.
    EXPECT_EQ(stub->shown, std::vector<qint64>({id}));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(area.activeSubWindow()->widget(), stub);
}

TEST_F(Form_Consulta_NFeTest, AnInvoiceRenumberedSinceItWasListedIsSaidAndStillOpens)
{
    const qint64 id = invoice(empresa, 41, 0);
    const qint64 gone = invoice(empresa, 40, 0);
    open();
    // Both changes come after the list was read, so it goes on showing 41 and 40 while the
    // database says 50 and deleted.
    db().update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, id, {{u"NUMERO_NFe"_s, 50}});
    db().update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, gone, {{u"EXCLUIDO"_s, true}});

    doubleClickRow(list(), rowWith(list(), 2, u"41"_s));
    ASSERT_EQ(dialogs->messages().size(), 1U);
    EXPECT_EQ(dialogs->messages()[0].text, u"Nota Fiscal não encontrada"_s);
    EXPECT_EQ(dialogs->messages()[0].title, u"ERRO"_s);
    ASSERT_NE(stub, nullptr);
    // The number no longer matches, but the id does, so the invoice opens in spite of the message.
    EXPECT_EQ(stub->shown, std::vector<qint64>({id}));

    // Deleted meanwhile: said, and nothing opens.
    doubleClickRow(list(), rowWith(list(), 2, u"40"_s));
    // messages() holds everything said so far: the first entry is from row 41, the second from row
    // 40.
    EXPECT_EQ(messages(), QStringList({u"Nota Fiscal não encontrada"_s, u"Nota Fiscal não encontrada"_s}));
    EXPECT_EQ(stub->shown, std::vector<qint64>({id}));
}

TEST_F(Form_Consulta_NFeTest, EmitirStartsANewInvoiceInTheInvoiceWindow)
{
    open();
    click(window, u"cmd_Emitir_NFe"_s);
    ASSERT_NE(stub, nullptr);
    EXPECT_EQ(stub->started, 1);
    // A second window would replace stub by a fresh one whose count is 1, so a count of 2 shows
    // the same window was asked again.
    click(window, u"cmd_Emitir_NFe"_s);
    EXPECT_EQ(stub->started, 2) << "the open invoice window is reused";
}

TEST_F(Form_Consulta_NFeTest, WithoutAnInvoiceWindowTheUserIsTold)
{
    // This registry knows the list but has no Form_FATURAMENTO, so the list's request for the
    // invoice window cannot be met.
    desk::WindowRegistry bare;
    bare.registerWindow(u"Form_Consulta_NFe"_s, [&bare] { return new invoicing::Form_Consulta_NFe(nullptr, &bare); });
    window = bare.open(u"Form_Consulta_NFe"_s, &area);
    ASSERT_NE(window, nullptr);
    click(window, u"cmd_Emitir_NFe"_s);
    EXPECT_EQ(messages(), QStringList({u"A janela de Faturamento (NF-e) não pôde ser aberta."_s}));
}

} // namespace
