// The schema step that makes room for the sealed agreement credentials, on a database made
// when the three columns held 100 characters.
#include "TestDatabase.h"

#include "finance/schema/FinanceSchema.h"
#include "platform/data/SchemaWriter.h"
#include "platform/data/Transaction.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

const QStringList kCredentials{u"ConvenioApiId"_s, u"ConvenioApiKey"_s, u"ConvenioApiSecret"_s};

// Builds the table by hand with the old widths, fills it, runs the widening step and checks that
// the rows are untouched and the new room is usable. The current schema definition cannot serve as
// the starting point, since the step would then have nothing to widen.
TEST(CredentialColumns, AnExistingDatabaseKeepsItsValuesAndTakesLongerOnes)
{
    testing_support::TestDatabase database;
    platform::Database& db = database.db();
    platform::TableDef old(u"BANCOS_CONTAS_CONVENIOS"_s);
    old.key(u"ID_BANCO_CONTA_CONVENIO"_s).text(u"ConvenioNumero"_s, 100);
    for (const QString& column : kCredentials)
        old.text(column, 100);
    {
        platform::Transaction create(db);
        platform::SchemaWriter(db).createTable(old);
        create.commit();
    }
    // Values that a careless copy would change: blanks at both ends, a text that fills the old
    // width exactly, and a NULL that must not turn into an empty text.
    const qint64 id = db.insert(u"BANCOS_CONTAS_CONVENIOS"_s, u"ID_BANCO_CONTA_CONVENIO"_s,
                                {{u"ConvenioNumero"_s, u"987654"_s}, {u"ConvenioApiId"_s, u"  id "_s},
                                 {u"ConvenioApiKey"_s, QString(100, u'k')}, {u"ConvenioApiSecret"_s, QVariant(QMetaType(QMetaType::QString))}});
    // Shows that the old limit is really in force before the step: 101 characters are refused
    // where 100 were stored.
    ASSERT_FALSE(db.checkValue(u"BANCOS_CONTAS_CONVENIOS"_s, u"ConvenioApiKey"_s, QString(101, u'k')).isEmpty());

    {
        platform::Transaction step(db);
        platform::SchemaWriter writer(db);
        finance::widenCredentialColumns(writer);
        step.commit();
    }

    for (const QString& column : kCredentials) {
        const auto capacity = db.columnCapacity(u"BANCOS_CONTAS_CONVENIOS"_s, column);
        ASSERT_TRUE(capacity.has_value()) << column.toStdString();
        // The reported length goes from 100 to 0 on the three credential columns.
        EXPECT_EQ(capacity->length, 0) << column.toStdString();
    }
    // The agreement number sits in the same table and keeps its width; the step must touch the
    // credential columns alone.
    EXPECT_EQ(db.columnCapacity(u"BANCOS_CONTAS_CONVENIOS"_s, u"ConvenioNumero"_s)->length, 100);
    const auto row = db.selectOne(u"SELECT * FROM BANCOS_CONTAS_CONVENIOS WHERE ID_BANCO_CONTA_CONVENIO = ?"_s, {id});
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->text(u"ConvenioNumero"_s), u"987654"_s);
    EXPECT_EQ(row->text(u"ConvenioApiId"_s), u"  id "_s);
    EXPECT_EQ(row->text(u"ConvenioApiKey"_s), QString(100, u'k'));
    EXPECT_TRUE(row->isNull(u"ConvenioApiSecret"_s));

    // 5 + 300 = 305 characters, well over the old 100. It is written to the column that was NULL,
    // then read back to show that nothing was cut off.
    const QString sealed = u"sbx1:"_s + QString(300, u'A');
    EXPECT_EQ(db.update(u"BANCOS_CONTAS_CONVENIOS"_s, u"ID_BANCO_CONTA_CONVENIO"_s, id, {{u"ConvenioApiSecret"_s, sealed}}), 1);
    // No WHERE is needed, as the table holds a single row.
    EXPECT_EQ(db.scalar(u"SELECT ConvenioApiSecret FROM BANCOS_CONTAS_CONVENIOS"_s).toString(), sealed);
}

} // namespace
