/*
 * Covers three small helpers that need no database: turning row values into cell text, taking an
 * exact percentage, and reading a whole file. The cell tests feed the helpers from an in-memory
 * row, so a NULL, a zero and an ordinary value can be set side by side. The file test writes to a
 * temporary folder that is removed when the test ends.
 */
#include "common/ExactPercent.h"
#include "common/NumberCells.h"
#include "common/WholeFile.h"
#include "platform/data/RowReader.h"
#include "platform/text/NumberFormat.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using platform::Decimal;

// A result row held in memory, a NULL where the value is null.
class MemoryRow : public platform::RowReader {
public:
    // Columns and values are matched by position, so both lists must have the same order.
    MemoryRow(QStringList columns, QVariantList values)
        : m_columns(std::move(columns))
        , m_values(std::move(values))
    {
    }
    int indexOf(const QString& column) const override { return static_cast<int>(m_columns.indexOf(column)); }
    // An index outside the list, such as the -1 that indexOf gives for an unknown column, yields
    // an invalid QVariant, which reads as null.
    QVariant valueAt(int index) const override { return m_values.value(index); }

private:
    QStringList m_columns;
    QVariantList m_values;
};

TEST(NumberCells, ANullIsAnEmptyCellAndAZeroIsShown)
{
    const MemoryRow row({u"Nulo"_s, u"Zero"_s, u"Valor"_s}, {QVariant(), u"0"_s, u"1234.5"_s});
    struct Case {
        QString column;
        QString masked;
        QString plain;
        QString currency; // through a format routine of its own
    };
    const Case cases[] = {{u"Nulo"_s, QString(), QString(), QString()}, {u"Zero"_s, u"0,00"_s, u"0"_s, u"R$ 0,00"_s},
                          {u"Valor"_s, u"1.234,50"_s, u"1234,5"_s, u"R$ 1.234,50"_s}};
    // Each column goes through access by name, access by index, the plain form without grouping,
    // and a formatter passed as a function. The NULL must stay empty in all four, while the zero
    // is written out.
    for (const Case& c : cases) {
        EXPECT_EQ(common::numberOrEmpty(row, c.column, u"###,##0.00"), c.masked) << c.column.toStdString();
        EXPECT_EQ(common::numberOrEmptyAt(row, row.indexOf(c.column), u"###,##0.00"), c.masked) << c.column.toStdString();
        EXPECT_EQ(common::plainNumberOrEmpty(row, c.column), c.plain) << c.column.toStdString();
        EXPECT_EQ(common::numberOrEmpty(row, c.column, platform::formatCurrency), c.currency) << c.column.toStdString();
    }
    const MemoryRow whole({u"Nulo"_s, u"Zero"_s, u"Numero"_s}, {QVariant(), qint64(0), qint64(4711)});
    EXPECT_EQ(common::wholeNumberOrEmpty(whole, u"Nulo"_s), QString());
    EXPECT_EQ(common::wholeNumberOrEmpty(whole, u"Zero"_s), u"0"_s);
    EXPECT_EQ(common::wholeNumberOrEmpty(whole, u"Numero"_s), u"4711"_s);
}

TEST(ExactPercent, KeepsEveryPlaceTheDivisionByAHundredAdds)
{
    struct Case {
        const char* rate;
        const char* base;
        const char* expected;
    };
    // 12 x 33.33 / 100 is 3.9996 and 4.5 x 0.01 / 100 is 0.00045; rounding to cents would give
    // 4.00 and 0.00, so the result has to keep the added places.
    const Case cases[] = {{"18", "100", "18"}, {"12", "33.33", "3.9996"}, {"4.5", "0.01", "0.00045"}, {"-7", "10", "-0.7"}, {"0", "999.99", "0"}};
    for (const Case& c : cases) {
        const Decimal got = common::exactPercentOf(*Decimal::fromSql(QString::fromLatin1(c.rate)), *Decimal::fromSql(QString::fromLatin1(c.base)));
        EXPECT_EQ(got, *Decimal::fromSql(QString::fromLatin1(c.expected))) << c.rate << "% of " << c.base;
    }
}

TEST(WholeFile, ReadsTheExactBytesOrSaysWhyNotNamingTheFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"laudo Çert.pdf"_s);
    // The length is given because the text holds a zero byte, which would otherwise end it after 4
    // of the 11 bytes. The line break and the last byte would show up any text conversion.
    const QByteArray bytes("%PDF\0\r\nqXz\xff", 11);
    {
        // The inner block closes the file, so all bytes are written out before it is read back.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const common::WholeFile read = common::readWholeFile(path);
    ASSERT_TRUE(read.bytes.has_value()) << read.refusal.toStdString();
    EXPECT_EQ(*read.bytes, bytes);

    // The first path does not exist; the second does, but is a folder. Both must give a refusal
    // that names the path, and no bytes.
    for (const QString& missing : {folder.filePath(u"sumiu.pdf"_s), folder.path()}) {
        const common::WholeFile refused = common::readWholeFile(missing);
        EXPECT_FALSE(refused.bytes.has_value());
        EXPECT_TRUE(refused.refusal.contains(missing)) << refused.refusal.toStdString();
    }
    // A path of blanks counts as no path and gets a message of its own.
    EXPECT_EQ(common::readWholeFile(u"  "_s).refusal, u"Nenhum arquivo informado."_s);
}

} // namespace
