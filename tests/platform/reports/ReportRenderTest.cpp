/*
 * Runs reports from table to paper: rows go into a test database, ReportLoader selects them,
 * ReportRenderer writes a PDF, and the text of that PDF is read back and checked. In the fixture,
 * add collects rows, flush inserts them, load queries them and pdf writes the file, in that order;
 * load does not see rows that were not flushed. The tests cover selection, cut texts, totals, page
 * headers, empty reports and failed writes. The last one shows the same content in ReportPreview.
 */
#include "ReportPdfText.h"
#include "TestDatabase.h"

#include "platform/reports/DefinitionReader.h"
#include "platform/reports/ReportLoader.h"
#include "platform/reports/ReportRenderer.h"
#include "platform/reports/ui/ReportPreview.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace platform::reports;
using platform::Decimal;

namespace {

// The query sorts by CLIENTE before ID so that the rows of one group come together. It names no
// company or deleted condition itself: the company column is given as an attribute, and the
// formula's conditions go in at {selection}.
const char* kRenderDefinition = R"(<report title="Lançamentos por Cliente" period="range">
  <query company="L.ID_EMPRESA"><![CDATA[
    SELECT L.ID, L.DATA, L.CLIENTE, L.DESCRICAO, L.VALOR, L.QUANT FROM LANCAMENTOS L
     WHERE {selection} ORDER BY L.CLIENTE, L.ID
  ]]></query>
  <group key="CLIENTE" caption="Cliente"/>
  <column field="ID" caption="Nº" width="12" kind="integer"/>
  <column field="DATA" caption="Data" width="20" kind="date"/>
  <column field="DESCRICAO" caption="Descrição" width="70"/>
  <column field="QUANT" caption="Qtde" width="18" kind="integer" total="sum"/>
  <column field="VALOR" caption="Valor" width="28" kind="number" total="sum"/>
</report>)";

class ReportRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        // VALOR is an exact NUMERIC with two decimals, so totals can be checked to the cent.
        db().executeUnprepared(QStringLiteral("CREATE TABLE LANCAMENTOS (ID BIGINT, ID_EMPRESA BIGINT, DATA DATE, CLIENTE VARCHAR(60),"
                                              " DESCRICAO VARCHAR(200), VALOR NUMERIC(18,2), QUANT BIGINT, EXCLUIDO BOOLEAN)"));
        ASSERT_TRUE(m_folder.isValid());
    }

    platform::Database& db() { return m_database.db(); }

    // Queues one row; nothing reaches the table before flush. QUANT is fixed at 1, so a test that
    // needs other quantities fills m_rows itself. The value is text with a decimal point, such as
    // "0.10", and goes to Decimal without passing through a double. The parsed result is
    // dereferenced unchecked, so the text must be a valid number.
    void add(qint64 id, qint64 company, QDate date, const QString& client, const QString& text, const char* value, bool deleted = false)
    {
        m_rows.push_back(
            { id, company, date, client, text, QVariant::fromValue(*Decimal::fromSql(QString::fromLatin1(value))), 1, deleted });
    }
    void flush()
    {
        // Values are matched to these names by position, so the order here, in add and in the rows
        // built by hand must change together. Clearing the list afterwards keeps a second flush
        // from inserting the same rows again.
        db().insertRows(QStringLiteral("LANCAMENTOS"),
            { QStringLiteral("ID"), QStringLiteral("ID_EMPRESA"), QStringLiteral("DATA"), QStringLiteral("CLIENTE"),
                QStringLiteral("DESCRICAO"), QStringLiteral("VALOR"), QStringLiteral("QUANT"), QStringLiteral("EXCLUIDO") },
            m_rows);
        m_rows.clear();
    }

    // Reads the definition afresh and loads its rows. An empty formula adds no condition, and
    // company 0 lifts the company filter. The company is passed twice, as the filter and as a
    // named parameter.
    ReportContent load(const QString& formula, qint64 company = 1)
    {
        return ReportLoader(db()).load(DefinitionReader::read(kRenderDefinition, QStringLiteral("Lancamentos.rpt")), {}, formula, company,
            { { QStringLiteral("company"), company } });
    }

    // Writes the content to the test's folder and returns the path. The header and its date,
    // 01/02/2024 09:30, are fixed so that the output does not depend on the clock. A failed write
    // is recorded, but the path is still returned, so later checks then fail on missing text.
    QString pdf(const ReportContent& content, const QString& name = QStringLiteral("r.pdf"))
    {
        const QString path = m_folder.filePath(name);
        ReportRenderer renderer(content,
            { QStringLiteral("EMPRESA DE TESTE LTDA"), {}, QStringLiteral("Período: 01/01/2024 a 31/01/2024"),
                QDateTime(QDate(2024, 2, 1), QTime(9, 30)) });
        QString error;
        EXPECT_TRUE(renderer.writePdf(path, &error)) << error.toStdString();
        return path;
    }

    testing_support::TestDatabase m_database;
    QTemporaryDir m_folder;
    // Rows waiting for flush, each with its values in the order of the table's columns.
    std::vector<QVariantList> m_rows;
};

TEST_F(ReportRender, SelectsTheFormulasRowsOfTheLoggedCompany)
{
    // Rows 1, 2 and 7 must print. Each of the others breaks one condition: 3 is a day late, 4 a
    // day early, 5 belongs to company 2 and 6 is marked deleted. Row 7 has an apostrophe in its
    // client name, which must not disturb the report.
    add(1, 1, QDate(2024, 1, 1), QStringLiteral("ACME"), QStringLiteral("PRIMEIRO-DIA"), "10.00");
    add(2, 1, QDate(2024, 1, 31), QStringLiteral("ACME"), QStringLiteral("ULTIMO-DIA"), "20.00");
    add(3, 1, QDate(2024, 2, 1), QStringLiteral("ACME"), QStringLiteral("DEPOIS-DO-FIM"), "30.00");
    add(4, 1, QDate(2023, 12, 31), QStringLiteral("ACME"), QStringLiteral("ANTES-DO-INICIO"), "40.00");
    add(5, 2, QDate(2024, 1, 15), QStringLiteral("ACME"), QStringLiteral("OUTRA-EMPRESA"), "50.00");
    add(6, 1, QDate(2024, 1, 15), QStringLiteral("ACME"), QStringLiteral("EXCLUIDO"), "60.00", true);
    add(7, 1, QDate(2024, 1, 15), QStringLiteral("O'BRIEN"), QStringLiteral("APOSTROFO"), "70.00");
    flush();
    // Formula dates are written month first, so #01/31/2024# is 31 January, and that last day is
    // included.
    const QString formula = QStringLiteral("{L.DATA}>=#01/01/2024# AND {L.DATA}<=#01/31/2024# AND {L.EXCLUIDO}=False");

    const ReportContent scoped = load(formula);
    const QString text = testing_support::pdfPageTexts(pdf(scoped)).join(QLatin1Char('\n'));
    for (const char* shown : { "PRIMEIRO-DIA", "ULTIMO-DIA", "APOSTROFO" })
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown;
    for (const char* hidden : { "DEPOIS-DO-FIM", "ANTES-DO-INICIO", "OUTRA-EMPRESA", "EXCLUIDO" })
        EXPECT_FALSE(text.contains(QLatin1String(hidden))) << hidden;

    // Company 0 spans every company.
    EXPECT_EQ(load(formula, 0).rows.size(), 4u);
}

// A text that fits its column prints whole, once; one too long for it is cut short with an
// ellipsis, its start kept.
TEST_F(ReportRender, LongCellTextsAreCutAndShortOnesPrintWhole)
{
    const QString whole = QStringLiteral("kQzPw Rtvm");
    // 14 characters plus 6 times 21 make 140, within the column's VARCHAR(200), so a cut can only
    // come from the rendering.
    const QString longText = QStringLiteral("Xbdkeo Ptrqwz ") + QString(QStringLiteral("lmnOpq rsTuvw xyZabc ")).repeated(6);
    add(1, 1, QDate(2024, 1, 2), QStringLiteral("ALFA"), whole, "7.25");
    add(2, 1, QDate(2024, 1, 3), QStringLiteral("ALFA"), longText, "1234.50");
    flush();
    const QString text = testing_support::pdfPageTexts(pdf(load({}))).join(QLatin1Char('\n'));
    EXPECT_EQ(text.count(whole), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Xbdkeo Ptrqwz"))) << text.toStdString();
    // Trimmed because the extracted text may lose the trailing space; the check would then pass
    // even with nothing cut.
    EXPECT_FALSE(text.contains(longText.trimmed())) << text.toStdString();
    // U+2026 is the single ellipsis character; three separate dots would not match.
    EXPECT_TRUE(text.contains(QChar(0x2026))) << text.toStdString();
    // The stored 1234.50 prints in Brazilian form, with a point between thousands and a comma
    // before the decimals.
    EXPECT_TRUE(text.contains(QStringLiteral("1.234,50")));
    EXPECT_TRUE(text.contains(QStringLiteral("7,25")));
}

TEST_F(ReportRender, TotalsAreExactPerGroupAndOverall)
{
    for (int i = 0; i < 3; ++i)
        add(i + 1, 1, QDate(2024, 1, 2), QStringLiteral("ALFA"), QStringLiteral("a"), "0.10");
    add(10, 1, QDate(2024, 1, 3), QStringLiteral("BETA"), QStringLiteral("b"), "1234567.59");
    flush();
    const ReportContent content = load({});
    const QString text = testing_support::pdfPageTexts(pdf(content)).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Total Cliente ALFA (3)"))) << text.toStdString();
    // Three times 0.10. No row holds 0.30 itself, so the figure can only be the group's sum.
    EXPECT_TRUE(text.contains(QStringLiteral("0,30")));
    EXPECT_TRUE(text.contains(QStringLiteral("Total Cliente BETA (1)")));
    // 0.30 + 1234567.59 = 1234567.89, again a number that no row holds.
    EXPECT_TRUE(text.contains(QStringLiteral("1.234.567,89")));
    EXPECT_TRUE(text.contains(QStringLiteral("Total geral (4 registros)")));
}

// A report whose first column carries a total has no room left of the figures for the total
// line's label: the label and the figure are each drawn once, apart, the label above.
TEST_F(ReportRender, ATotalOnTheFirstColumnLeavesItsLabelClearOfTheFigure)
{
    // A definition of its own, because the total has to fall on the first column, where the label
    // would normally begin.
    const char* definition = R"(<report title="Quantidades">
  <query><![CDATA[ SELECT L.QUANT, L.DESCRICAO, L.CLIENTE FROM LANCAMENTOS L WHERE {selection} ORDER BY L.ID ]]></query>
  <group key="CLIENTE" caption="Cliente"/>
  <column field="QUANT" caption="Qtde" width="18" kind="integer" total="sum"/>
  <column field="DESCRICAO" caption="Descrição" width="70"/>
</report>)";
    // Built by hand because add always stores a quantity of 1. 900 + 87 = 987, a number that
    // stands in neither row, so finding it on the page means finding a total.
    m_rows.push_back({ 1, 1, QDate(2024, 1, 2), QStringLiteral("ALFA"), QStringLiteral("a"), QVariant::fromValue(*Decimal::fromSql(QStringLiteral("1"))), 900, false });
    m_rows.push_back({ 2, 1, QDate(2024, 1, 3), QStringLiteral("ALFA"), QStringLiteral("b"), QVariant::fromValue(*Decimal::fromSql(QStringLiteral("1"))), 87, false });
    flush();
    const ReportContent content
        = ReportLoader(db()).load(DefinitionReader::read(definition, QStringLiteral("Quantidades.rpt")), {}, {}, 0, {});
    const QString path = pdf(content);
    QPdfDocument document;
    ASSERT_EQ(document.load(path), QPdfDocument::Error::None);
    const QString text = document.getAllText(0).text();
    // Finds each occurrence of a text on the first page and returns the rectangles around them, in
    // points. The position in the extracted text serves as the index for the selection, so both
    // must come from the same page of the same document.
    const auto boxes = [&](const QString& wanted) {
        QList<QRectF> found;
        for (qsizetype at = text.indexOf(wanted); at >= 0; at = text.indexOf(wanted, at + 1))
            found << document.getSelectionAtIndex(0, static_cast<int>(at), static_cast<int>(wanted.size())).boundingRectangle();
        return found;
    };
    const QList<QRectF> figures = boxes(QStringLiteral("987"));
    // There is one group, so its total and the grand total are both 987.
    ASSERT_EQ(figures.size(), 2) << text.toStdString();
    for (const QString& label : { QStringLiteral("Total Cliente ALFA (2)"), QStringLiteral("Total geral (2 registros)") }) {
        const QList<QRectF> labels = boxes(label);
        ASSERT_EQ(labels.size(), 1) << text.toStdString();
        for (const QRectF& figure : figures)
            EXPECT_FALSE(labels.front().intersects(figure)) << label.toStdString();
        // Its own figure right under it.
        EXPECT_TRUE(std::ranges::any_of(figures, [&](const QRectF& figure) {
            // The figure may begin half a point above the label's lower edge and must begin less
            // than 12 points below it: a label ending at 300 accepts tops from 299.5 up to, but
            // not including, 312. This ties each label to its own line, as the other total's
            // figure also shows 987.
            return figure.top() >= labels.front().bottom() - 0.5 && figure.top() < labels.front().bottom() + 12;
        })) << label.toStdString();
    }
}

// A thousand rows: every page repeats the header and the captions and is numbered "n de N";
// the last one carries the grand total.
TEST_F(ReportRender, PagesRepeatTheHeaderAndAreNumbered)
{
    // i / 100 gives eleven clients: 00 with 99 rows, 01 to 09 with 100 each, and 10 with one. The
    // two digits keep text order equal to number order. i % 31 spreads the dates over 1 to 31
    // January.
    for (int i = 1; i <= 1000; ++i)
        add(i, 1, QDate(2024, 1, 1).addDays(i % 31), QStringLiteral("CLIENTE %1").arg(i / 100, 2, 10, QLatin1Char('0')),
            QStringLiteral("Produto de teste número %1 com descrição longa o bastante para ser cortada na coluna").arg(i), "12.34");
    flush();
    const ReportContent content = load({});
    const QString path = pdf(content, QStringLiteral("mil.pdf"));
    const QStringList pages = testing_support::pdfPageTexts(path);
    // Without this the loop below would pass on an empty list, for instance when the PDF does not
    // load.
    ASSERT_GT(pages.size(), 10);
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("EMPRESA DE TESTE LTDA"))) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Lançamentos por Cliente"))) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Período: 01/01/2024 a 31/01/2024"))) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Descrição"))) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Página %1 de %2").arg(p + 1).arg(pages.size()))) << p;
    }
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Total geral (1000 registros)")));
    // 1000 × 12.34 = 12340.00.
    EXPECT_TRUE(pages.last().contains(QStringLiteral("12.340,00")));
    // An optional aid for looking at the result: set to a path prefix, the variable makes the test
    // save two pictures, 1240 pixels wide. A value of /tmp/r gives /tmp/r-1.png and
    // /tmp/r-last.png. Unset or empty, nothing is saved, and the outcome of the test does not
    // depend on it.
    if (const QByteArray snapshot = qgetenv("QUINTARA_REPORT_SNAPSHOT"); !snapshot.isEmpty()) {
        testing_support::pdfPageImage(path, 0, 1240).save(QString::fromLocal8Bit(snapshot) + QStringLiteral("-1.png"));
        testing_support::pdfPageImage(path, pages.size() - 1, 1240).save(QString::fromLocal8Bit(snapshot) + QStringLiteral("-last.png"));
    }
}

TEST_F(ReportRender, NoRowsPrintsOnePageThatSaysSo)
{
    // Nothing was added, so the table exists but is empty.
    const ReportContent content = load({});
    const QStringList pages = testing_support::pdfPageTexts(pdf(content));
    // Exactly one page is required, which also guards the indexing below.
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Nenhum registro encontrado")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Página 1 de 1")));
}

TEST_F(ReportRender, AFailedWriteLeavesNoFile)
{
    add(1, 1, QDate(2024, 1, 1), QStringLiteral("A"), QStringLiteral("a"), "1.00");
    flush();
    const ReportContent content = load({});
    ReportRenderer renderer(content, {});
    // The folder sem-pasta is never created, so the file cannot be opened for writing.
    const QString path = m_folder.filePath(QStringLiteral("sem-pasta/r.pdf"));
    EXPECT_FALSE(renderer.writePdf(path));
    // Looks at the test's own folder, where a file left beside the missing one would show up.
    EXPECT_TRUE(QDir(m_folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ReportRender, PreviewShowsThePages)
{
    // 120 rows are enough to fill more than one page, which the page count check below relies on.
    for (int i = 1; i <= 120; ++i)
        add(i, 1, QDate(2024, 1, 1), QStringLiteral("A"), QStringLiteral("linha %1").arg(i), "1.00");
    flush();
    // The preview takes ownership of its content, so the loaded report is moved into a unique_ptr.
    ReportPreview preview(std::make_unique<ReportContent>(load({})), {});
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Visualizando Relatório"));
    preview.show();
    auto* viewer = preview.findChild<QPrintPreviewWidget*>(QStringLiteral("CRViewer1"));
    ASSERT_NE(viewer, nullptr);
    // Lays the pages out at once; the viewer's page count is then valid without waiting for the
    // event loop.
    viewer->updatePreview();
    EXPECT_EQ(viewer->pageCount(), preview.pageCount());
    EXPECT_GT(preview.pageCount(), 1);
    // Ordinary levels are percentages: 150 becomes a factor of 1.5.
    preview.setZoomLevel(150);
    EXPECT_DOUBLE_EQ(viewer->zoomFactor(), 1.5);
    // Level 2 is not two percent: it is a special value that fits the whole page in the view.
    preview.setZoomLevel(2);
    EXPECT_EQ(viewer->zoomMode(), QPrintPreviewWidget::FitInView);
}

} // namespace
