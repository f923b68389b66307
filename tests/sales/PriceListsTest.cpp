/*
 * Exercises the price list functions of the sales module against a throwaway database: saving,
 * loading, listing, duplicating, filling and deleting lists and their items. The fixture gives
 * each test two companies and one item, and its helpers add lists through the real save but item
 * rows by direct insert, so that rows the save would not produce can be set up. Tests then call
 * one function and check both its result and the stored rows. Deletion only sets EXCLUIDO, so raw
 * counts still include deleted rows. Refusals surface as DocumentRefused and failed writes as
 * DatabaseError, and neither may leave partial data behind.
 */
#include "FaultInjection.h"
#include "FullSchema.h"
#include "TestDatabase.h"

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"
#include "DecimalText.h"
#include "platform/data/DatabaseError.h"
#include "sales/PriceListCopy.h"
#include "sales/PriceListItems.h"
#include "sales/PriceLists.h"

#include <gtest/gtest.h>

#include <functional>

#include <QDate>
#include <QTime>

using platform::Database;
using platform::DatabaseError;
using platform::Decimal;
using namespace Qt::StringLiterals;

namespace {

using testing_support::dec;

// GoogleTest builds a new fixture object for each test, so no test sees the rows or the injected
// failures of another.
class PriceListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both companies hang on the same partner, so a query that filtered by partner instead of
        // by company would mix up their lists and fail the tests.
        const qint64 partner = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Quintara Ltda"_s } });
        m_empresa = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, partner } });
        m_other = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, partner } });
        m_item = item(u"PARAFUSO"_s, "5", "18");
    }

    Database& db() { return m_database.db(); }

    // The descriptions are derived from the code: "PORCA" gets "porca" as internal and "PORCA EXT"
    // as external text, which lets a test tell which column a query read.
    qint64 item(const QString& code, const char* ipi, const char* icms, bool deleted = false)
    {
        return db().insert(u"ITEM"_s, u"ID_ITEM"_s,
                           { { u"COD_INT_ITEM"_s, code }, { u"DESCRI_INT_ITEM"_s, code.toLower() }, { u"DESCRI_EXT_ITEM"_s, code + u" EXT"_s },
                             { u"ALIQ_IPI"_s, QVariant::fromValue(dec(ipi)) }, { u"ALIQ_ICMS"_s, QVariant::fromValue(dec(icms)) },
                             { u"EXCLUIDO"_s, deleted } });
    }

    qint64 list(const QString& name, qint64 empresa = 0)
    {
        // Key 0 asks the save for a new list, and an empresa of 0 stands for m_empresa. The fixed
        // opening date differs from the date in m_stamp, so the two cannot be confused in a check.
        return sales::SALVAR_LISTA_PRECO(db(), m_stamp, empresa ? empresa : m_empresa, 0, { name, QDate(2024, 3, 1), {} });
    }

    qint64 price(qint64 lista, const char* value, const QDate& validity = {}, bool deleted = false, qint64 empresa = 0)
    {
        // Written straight to the table, past the checks and the list stamp of the real item save.
        // An invalid validity date becomes SQL NULL, and the row takes the company it is given
        // without comparing it with that of the list.
        const qint64 row = db().insert(u"LISTA_PRECO_ITENS"_s, u"ID_LISTA_PRECO_ITEM"_s,
                                       { { u"ID_LISTA_PRECO"_s, lista }, { u"ID_EMPRESA"_s, empresa ? empresa : m_empresa }, { u"ID_ITEM"_s, m_item },
                                         { u"Valor_Unitario"_s, QVariant::fromValue(dec(value)) },
                                         { u"Dt_Vigencia"_s, validity.isValid() ? QVariant(validity) : QVariant() },
                                         { u"EXCLUIDO"_s, deleted } });
        return row;
    }

    qint64 count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }

    // The database itself refusing a write part-way, as a full disk or a lost connection would.
    void failWrites(const QString& table, const QString& event, const QString& condition)
    {
        // The condition is an SQL expression over the row being written, for example
        // NEW.Valor_Unitario = 2; 1 = 1 matches every row. Call it after the test data is in
        // place, or the setup writes would be refused too.
        testing_support::failWritesOf(db(), table, event, condition);
    }

    testing_support::TestDatabase m_database { testing_support::fullSchemaTemplate() };
    // Default login for the tests. Those that check who changed something last pass a second stamp
    // with another user and a later day.
    common::AuditStamp m_stamp { QDate(2024, 3, 15), QTime(14, 5), u"demo"_s };
    qint64 m_empresa = 0;
    qint64 m_other = 0;
    qint64 m_item = 0;
};

TEST_F(PriceListsTest, HeaderSavesLoadsAndKeepsWhatAnEmptyBoxLeaves)
{
    // The quotes and SQL inside the name must be stored as plain text and come back unchanged,
    // here and after the later saves.
    const qint64 id = list(u"D'Ávila'; DROP TABLE LISTA_PRECO; --"_s);
    const common::AuditStamp later { QDate(2024, 3, 16), QTime(9, 7), u"O'Brien"_s };
    // An edit needs the loaded record from a fresh load. The empty name and the null date leave
    // the stored values alone, while the note is replaced; the save returns the key it was given.
    EXPECT_EQ(sales::SALVAR_LISTA_PRECO(db(), later, m_empresa, id, { {}, {}, u"notas"_s }, sales::CARREGA_LISTA_PRECO_EDITANDO(db(), m_empresa, id)->loaded), id);

    const auto record = sales::CARREGA_LISTA_PRECO_EDITANDO(db(), m_empresa, id);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->header.Nome_Lista, u"D'Ávila'; DROP TABLE LISTA_PRECO; --"_s);
    EXPECT_EQ(record->header.Data_Abertura, QDate(2024, 3, 1));
    EXPECT_EQ(record->header.OBS, u"notas"_s);
    // The creation caption still shows the first stamp after the edit, and only the last-change
    // caption follows the second one.
    EXPECT_EQ(sales::creationCaption(*record), u"Criado em : 15/03/2024 /  Usuário : demo"_s);
    EXPECT_EQ(sales::lastChangeCaption(*record), u"Ultima Alteração em : 16/03/2024 - 09:07h /  Usuário : O'Brien"_s);

    EXPECT_FALSE(sales::CARREGA_LISTA_PRECO_EDITANDO(db(), m_other, id));
    // The loaded record is read as the owning company, because a load as m_other returns nothing.
    // The refusal therefore comes from the company passed to the save.
    EXPECT_THROW((void)sales::SALVAR_LISTA_PRECO(db(), m_stamp, m_other, id, { u"outra"_s, {}, {} },
                     sales::CARREGA_LISTA_PRECO_EDITANDO(db(), m_empresa, id)->loaded),
        common::DocumentRefused);
    EXPECT_THROW(sales::EXCLUIR_LISTA_PRECO(db(), m_stamp, m_other, id), common::DocumentRefused);
    EXPECT_EQ(sales::CARREGA_LISTA_PRECO_EDITANDO(db(), m_empresa, id)->header.Nome_Lista, u"D'Ávila'; DROP TABLE LISTA_PRECO; --"_s);
}

TEST_F(PriceListsTest, ListOfListsCountsLiveRowsOfLiveListsOfTheCompany)
{
    const qint64 first = list(u"A"_s);
    const qint64 empty = list(u"B"_s);
    const qint64 gone = list(u"C"_s);
    (void)list(u"D"_s, m_other);
    // Two live rows and one deleted row: the count for the first list must be 2, not 3.
    price(first, "1");
    price(first, "2");
    price(first, "3", {}, true);
    sales::EXCLUIR_LISTA_PRECO(db(), m_stamp, m_empresa, gone);

    const auto rows = sales::CARREGA_LISTVIEW_LISTA_PRECO(db(), m_empresa);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].ID_LISTA_PRECO, first);
    EXPECT_EQ(rows[0].itemCount, 2);
    EXPECT_EQ(rows[0].Data_Abertura, QDate(2024, 3, 1));
    // A list without rows still appears, with a count of zero; dropping it would hide newly
    // created lists.
    EXPECT_EQ(rows[1].ID_LISTA_PRECO, empty);
    EXPECT_EQ(rows[1].itemCount, 0);
    // The deleted list keeps its record and is only flagged, which is why the listing has to
    // filter on EXCLUIDO.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM LISTA_PRECO WHERE ID_LISTA_PRECO = ? AND EXCLUIDO = ?"_s, { gone, true }), 1);
}

TEST_F(PriceListsTest, ItemSaveStoresDefaultsKeepsHiddenValuesAndStampsTheList)
{
    const qint64 lista = list(u"A"_s);
    // Only the item and the note are filled in, so the checks below show what the save stores for
    // fields left empty: zero for price, commission and seller, NULL for validity and
    // identification.
    sales::PriceListItemEntry entry;
    entry.ID_ITEM = m_item;
    entry.OBS = QString(10000, u'x');
    const qint64 row = sales::SALVAR_LISTA_PRECO_ITEM(db(), m_stamp, m_empresa, lista, 0, entry);
    const auto stored = db().selectOne(u"SELECT * FROM LISTA_PRECO_ITENS WHERE ID_LISTA_PRECO_ITEM = ?"_s, { row });
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->decimal(u"Valor_Unitario"_s), dec("0"));
    EXPECT_TRUE(stored->isNull(u"Dt_Vigencia"_s));
    EXPECT_EQ(stored->decimal(u"Comissao"_s), dec("0"));
    EXPECT_EQ(stored->int64(u"ID_ENTIDADE_VENDEDOR"_s), 0);
    EXPECT_TRUE(stored->isNull(u"Identificacao"_s));
    EXPECT_EQ(stored->text(u"OBS"_s), QString(10000, u'x'));

    // A copied row carries a validity date; an edit writes back what its load read.
    const qint64 dated = price(lista, "7.5", QDate(2024, 4, 30));
    // The loaded object serves as the entry for the save as well. Changing only the price must
    // therefore carry the validity date of 30/04/2024 through the edit instead of clearing it.
    auto loaded = sales::CARREGA_LISTA_PRECO_EDITANDO_ITEM(db(), m_empresa, dated);
    ASSERT_TRUE(loaded);
    loaded->Valor_Unitario = dec("8.25");
    const common::AuditStamp later { QDate(2024, 3, 20), QTime(16, 40), u"ana"_s };
    EXPECT_EQ(sales::SALVAR_LISTA_PRECO_ITEM(db(), later, m_empresa, lista, dated, *loaded, loaded->loaded), dated);
    const auto edited = db().selectOne(u"SELECT * FROM LISTA_PRECO_ITENS WHERE ID_LISTA_PRECO_ITEM = ?"_s, { dated });
    EXPECT_EQ(edited->date(u"Dt_Vigencia"_s), QDate(2024, 4, 30));
    EXPECT_EQ(edited->decimal(u"Valor_Unitario"_s), dec("8.25"));
    EXPECT_EQ(edited->int64(u"ID_EMPRESA"_s), m_empresa);
    // Saving an item also stamps the list that holds it, so the last user on the header becomes
    // the one who edited the line.
    EXPECT_EQ(sales::CARREGA_LISTA_PRECO_EDITANDO(db(), m_empresa, lista)->USUARIO_ULT_ALT, u"ana"_s);

    // Deleting an item stamps the list as well: the last user goes from ana back to demo, and the
    // listing keeps only the dated row.
    sales::EXCLUIR_LISTA_PRECO_ITEM(db(), m_stamp, m_empresa, row);
    const auto rows = sales::CARREGA_LISTVIEW_LISTA_PRECO_ITENS(db(), m_empresa, lista);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ID_LISTA_PRECO_ITEM, dated);
    EXPECT_EQ(rows[0].COD_INT_ITEM, u"PARAFUSO"_s);
    EXPECT_EQ(sales::CARREGA_LISTA_PRECO_EDITANDO(db(), m_empresa, lista)->USUARIO_ULT_ALT, u"demo"_s);
}

TEST_F(PriceListsTest, ItemWritesRefuseOtherCompaniesAndDeletedLists)
{
    const qint64 lista = list(u"A"_s);
    const qint64 foreign = list(u"B"_s, m_other);
    // The row belongs to the other company on both sides, list and item row, so it is consistent
    // there and foreign only to m_empresa.
    const qint64 foreignRow = price(foreign, "1", {}, false, m_other);
    sales::PriceListItemEntry entry;
    entry.ID_ITEM = m_item;
    EXPECT_THROW((void)sales::SALVAR_LISTA_PRECO_ITEM(db(), m_stamp, m_empresa, foreign, 0, entry), common::DocumentRefused);
    // Here the list is the company's own and only the row key is foreign, so checking the list
    // alone would let this write through.
    EXPECT_THROW((void)sales::SALVAR_LISTA_PRECO_ITEM(db(), m_stamp, m_empresa, lista, foreignRow, entry,
                     sales::CARREGA_LISTA_PRECO_EDITANDO_ITEM(db(), m_other, foreignRow)->loaded),
        common::DocumentRefused);
    EXPECT_THROW(sales::EXCLUIR_LISTA_PRECO_ITEM(db(), m_stamp, m_empresa, foreignRow), common::DocumentRefused);
    // From here on the list itself is deleted, and even a new line with valid data must be
    // refused.
    sales::EXCLUIR_LISTA_PRECO(db(), m_stamp, m_empresa, lista);
    EXPECT_THROW((void)sales::SALVAR_LISTA_PRECO_ITEM(db(), m_stamp, m_empresa, lista, 0, entry), common::DocumentRefused);
    // The one row left is the foreign one inserted by the helper; every refused save must have
    // added nothing.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM LISTA_PRECO_ITENS"_s), 1);
}

TEST_F(PriceListsTest, ItemSaveFailingAtTheListStampLeavesNoRow)
{
    const qint64 lista = list(u"A"_s);
    // The item save also updates LISTA_PRECO to stamp it. Refusing that update makes the save fail
    // in its second table, and the item row must then be gone too, which takes one transaction
    // around both writes.
    failWrites(u"LISTA_PRECO"_s, u"UPDATE"_s, u"1 = 1"_s);
    sales::PriceListItemEntry entry;
    entry.ID_ITEM = m_item;
    EXPECT_THROW((void)sales::SALVAR_LISTA_PRECO_ITEM(db(), m_stamp, m_empresa, lista, 0, entry), DatabaseError);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM LISTA_PRECO_ITENS"_s), 0);
}

TEST_F(PriceListsTest, LookupListsLiveRowsValidFromTheLoginDay)
{
    const qint64 lista = list(u"A"_s);
    const qint64 gone = list(u"B"_s);
    const QDate day(2024, 3, 15);
    // The validity limit is inclusive: a price dated on the login day counts, and the one dated
    // 14/03, a day earlier, does not.
    const qint64 today = price(lista, "10", day);
    const qint64 later = price(lista, "12.5", QDate(2024, 5, 1));
    // Each of the following rows breaks one condition: expired, deleted, without a validity date,
    // on a deleted list, or of another company. Only the two rows above may come back.
    price(lista, "9", QDate(2024, 3, 14));
    price(lista, "11", QDate(2024, 4, 1), true);
    price(lista, "13", {});
    price(gone, "14", QDate(2024, 4, 1));
    sales::EXCLUIR_LISTA_PRECO(db(), m_stamp, m_empresa, gone);
    const qint64 foreign = list(u"C"_s, m_other);
    price(foreign, "15", QDate(2024, 4, 1), false, m_other);

    const auto rows = sales::CARREGA_LISTVIEW_PRODUTOS_LISTA_PRECO(db(), m_empresa, day);
    ASSERT_EQ(rows.size(), 2u);
    // The latest validity comes first, so 01/05 precedes the login day although it was inserted
    // second.
    EXPECT_EQ(rows[0].Dt_Vigencia, QDate(2024, 5, 1));
    EXPECT_EQ(rows[0].Valor_Unitario, dec("12.5"));
    EXPECT_EQ(rows[0].DESCRI_EXT_ITEM, u"PARAFUSO EXT"_s);
    EXPECT_EQ(rows[1].Dt_Vigencia, day);
    (void)today;
    (void)later;
}

TEST_F(PriceListsTest, DuplicateCopiesLiveRowsToItsOwnKey)
{
    const qint64 source = sales::SALVAR_LISTA_PRECO(db(), m_stamp, m_empresa, 0, { u"D'Ávila'; DROP TABLE LISTA_PRECO; --"_s, QDate(2024, 1, 2), u"notas"_s });
    price(source, "10", QDate(2024, 4, 1));
    price(source, "20");
    price(source, "30", {}, true);
    // A list with a higher key than the copy will get.
    db().insert(u"LISTA_PRECO"_s, u"ID_LISTA_PRECO"_s, { { u"ID_LISTA_PRECO"_s, 900000 }, { u"ID_EMPRESA"_s, m_empresa } });

    const common::AuditStamp stamp { QDate(2024, 3, 20), QTime(10, 30), u"D'Ávila"_s };
    const qint64 copy = sales::DUPLICAR_LISTA_DE_PRECO(db(), stamp, m_empresa, source);
    EXPECT_NE(copy, 900000);
    const auto record = sales::CARREGA_LISTA_PRECO_EDITANDO(db(), m_empresa, copy);
    ASSERT_TRUE(record);
    // The copy takes the source name behind a fixed prefix. Its note is not carried over, and its
    // opening date is the day of copying, not the 02/01/2024 of the source.
    EXPECT_EQ(record->header.Nome_Lista, u"...DUPLICADA...D'Ávila'; DROP TABLE LISTA_PRECO; --"_s);
    EXPECT_TRUE(record->header.OBS.isEmpty());
    EXPECT_EQ(record->header.Data_Abertura, QDate(2024, 3, 20));
    EXPECT_EQ(record->USUARIO_CADASTRO, u"D'Ávila"_s);
    EXPECT_EQ(record->HORA_ULT_ALT, QTime(10, 30));

    const auto rows = sales::CARREGA_LISTVIEW_LISTA_PRECO_ITENS(db(), m_empresa, copy);
    // The deleted third row stays behind. Price and validity of the live rows are copied as they
    // stand, in their original order.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Valor_Unitario, dec("10"));
    EXPECT_EQ(rows[0].Dt_Vigencia, QDate(2024, 4, 1));
    EXPECT_EQ(rows[1].Valor_Unitario, dec("20"));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM LISTA_PRECO_ITENS WHERE ID_LISTA_PRECO = 900000"_s), 0);
    // The price helper sets no creating user, so this counts exactly the lines the copy wrote
    // under its own stamp.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM LISTA_PRECO_ITENS WHERE USUARIO_CADASTRO = ?"_s, { u"D'Ávila"_s }), 2);

    // A list saved without a name must not break the prefixing: the copy is then called by the
    // prefix alone.
    const qint64 unnamed = sales::SALVAR_LISTA_PRECO(db(), m_stamp, m_empresa, 0, {});
    const qint64 unnamedCopy = sales::DUPLICAR_LISTA_DE_PRECO(db(), stamp, m_empresa, unnamed);
    EXPECT_EQ(sales::CARREGA_LISTA_PRECO_EDITANDO(db(), m_empresa, unnamedCopy)->header.Nome_Lista, u"...DUPLICADA..."_s);
}

TEST_F(PriceListsTest, DuplicateRefusesDeletedAndForeignListsAndFailsWhole)
{
    const qint64 foreign = list(u"B"_s, m_other);
    EXPECT_THROW((void)sales::DUPLICAR_LISTA_DE_PRECO(db(), m_stamp, m_empresa, foreign), common::DocumentRefused);
    const qint64 gone = list(u"C"_s);
    sales::EXCLUIR_LISTA_PRECO(db(), m_stamp, m_empresa, gone);
    EXPECT_THROW((void)sales::DUPLICAR_LISTA_DE_PRECO(db(), m_stamp, m_empresa, gone), common::DocumentRefused);

    const qint64 source = list(u"A"_s);
    price(source, "1");
    price(source, "2");
    // The header and the line priced 1 can be written before the line priced 2 fails. The
    // unchanged number of lists shows that the new header was rolled back with it.
    failWrites(u"LISTA_PRECO_ITENS"_s, u"INSERT"_s, u"NEW.Valor_Unitario = 2"_s);
    const qint64 before = count(u"SELECT COUNT(*) FROM LISTA_PRECO"_s);
    EXPECT_THROW((void)sales::DUPLICAR_LISTA_DE_PRECO(db(), m_stamp, m_empresa, source), DatabaseError);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM LISTA_PRECO"_s), before);
}

TEST_F(PriceListsTest, FillAddsOneRowPerLiveItemEachRun)
{
    // Together with the item from SetUp this makes two live items, which is the number each fill
    // must report; the deleted ARRUELA is skipped.
    const qint64 second = item(u"PORCA"_s, "0", "12");
    (void)item(u"ARRUELA"_s, "1", "1", true);
    const qint64 lista = list(u"A"_s);
    EXPECT_EQ(sales::INSERIR_TODOS_ITENS_NA_LISTA_DE_PRECO(db(), m_stamp, m_empresa, lista), 2);
    // A second run does not look for items already on the list. It adds both again, so each item
    // ends up with two rows and the list with four.
    EXPECT_EQ(sales::INSERIR_TODOS_ITENS_NA_LISTA_DE_PRECO(db(), m_stamp, m_empresa, lista), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM LISTA_PRECO_ITENS WHERE ID_LISTA_PRECO = ? AND ID_ITEM = ?"_s, { lista, m_item }), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM LISTA_PRECO_ITENS WHERE ID_LISTA_PRECO = ? AND ID_ITEM = ?"_s, { lista, second }), 2);
    // Filled rows carry no price, and NULL here is distinct from the zero that a single item save
    // stores. The tax rates do come from the item: 5 and 18 for PARAFUSO.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM LISTA_PRECO_ITENS WHERE Valor_Unitario IS NOT NULL"_s), 0);
    const auto rows = sales::CARREGA_LISTVIEW_LISTA_PRECO_ITENS(db(), m_empresa, lista);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].Aliq_IPI, dec("5"));
    EXPECT_EQ(rows[0].Aliq_ICMS, dec("18"));
    EXPECT_FALSE(rows[0].Valor_Unitario);

    const qint64 foreign = list(u"B"_s, m_other);
    EXPECT_THROW((void)sales::INSERIR_TODOS_ITENS_NA_LISTA_DE_PRECO(db(), m_stamp, m_empresa, foreign), common::DocumentRefused);

    // Only the insert for PORCA is refused. The count has to stay at four, so a PARAFUSO row
    // already written in that run must disappear as well.
    failWrites(u"LISTA_PRECO_ITENS"_s, u"INSERT"_s, u"NEW.ID_ITEM = %1"_s.arg(second));
    EXPECT_THROW((void)sales::INSERIR_TODOS_ITENS_NA_LISTA_DE_PRECO(db(), m_stamp, m_empresa, lista), DatabaseError);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM LISTA_PRECO_ITENS"_s), 4);
}

// A price list open on this workstation while another one (a second connection) deletes it, or
// deletes the line being edited: every write is refused with the message naming what happened,
// and nothing is written.
class StaleWindows : public PriceListsTest {};

TEST_F(StaleWindows, APriceListOrLineDeletedElsewhereTakesNoWrite)
{
    const QString listGone = u"A Lista de Preço foi excluída em outra estação."_s;
    const QString lineGone = u"Este item da Lista de Preço foi excluído em outra estação."_s;
    // One write tried on a stale window: the action, which deletion comes before it, and the exact
    // message the user must be told.
    struct Case {
        const char* what;
        bool lineOnly; // the other workstation deletes the line, not the list
        std::function<void(qint64 lista, qint64 line)> write;
        QString told;
    };
    sales::PriceListItemEntry entry;
    entry.ID_ITEM = m_item;
    // The price differs from the stored 1, so a write that slipped through would show in the last
    // check of the loop.
    entry.Valor_Unitario = *platform::Decimal::fromSql(u"9.99"_s);
    // What the window loaded of the list and the line before the other workstation acted.
    common::LoadedRecord listLoaded;
    // Both records are declared before the cases because the lambdas capture them by reference;
    // each turn of the loop refills them before its write runs.
    common::LoadedRecord lineLoaded;
    // A deleted list is reported as such even when the write aims at a line. The message about the
    // line appears only when the list itself is still live.
    const Case cases[] = {
        { "header save (rename)", false,
            [&](qint64 lista, qint64) { (void)sales::SALVAR_LISTA_PRECO(db(), m_stamp, m_empresa, lista, { u"Kx'vQ"_s, {}, {} }, listLoaded); },
            listGone },
        { "delete", false, [&](qint64 lista, qint64) { sales::EXCLUIR_LISTA_PRECO(db(), m_stamp, m_empresa, lista); }, listGone },
        { "line save", false,
            [&](qint64 lista, qint64 line) { (void)sales::SALVAR_LISTA_PRECO_ITEM(db(), m_stamp, m_empresa, lista, line, entry, lineLoaded); },
            listGone },
        { "line delete", false, [&](qint64, qint64 line) { sales::EXCLUIR_LISTA_PRECO_ITEM(db(), m_stamp, m_empresa, line); },
            listGone },
        { "line save after the line went", true,
            [&](qint64 lista, qint64 line) { (void)sales::SALVAR_LISTA_PRECO_ITEM(db(), m_stamp, m_empresa, lista, line, entry, lineLoaded); },
            lineGone },
        { "line delete after the line went", true,
            [&](qint64, qint64 line) { sales::EXCLUIR_LISTA_PRECO_ITEM(db(), m_stamp, m_empresa, line); }, lineGone },
    };
    const common::AuditStamp theirs { QDate(2024, 3, 20), QTime(8, 0), u"OUTRA"_s };
    // Each case gets a new list and line, since the deletion in one turn would otherwise spoil the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 lista = list(u"Original"_s);
        const qint64 line = price(lista, "1");
        // Both loads must come before the deletion: they stand for what the window already showed,
        // and a load of a deleted record might give nothing to dereference.
        listLoaded = sales::CARREGA_LISTA_PRECO_EDITANDO(db(), m_empresa, lista)->loaded;
        lineLoaded = sales::CARREGA_LISTA_PRECO_EDITANDO_ITEM(db(), m_empresa, line)->loaded;
        {
            // The block ends the second connection before this one writes, so the refusal comes
            // from the deleted record and not from a lock still held elsewhere.
            auto other = m_database.openAnother();
            if (c.lineOnly)
                sales::EXCLUIR_LISTA_PRECO_ITEM(*other, theirs, m_empresa, line);
            else
                sales::EXCLUIR_LISTA_PRECO(*other, theirs, m_empresa, lista);
        }
        // Read after the other workstation acted, so the comparison isolates what the refused
        // write might have changed.
        const auto before = db().selectOne(u"SELECT Nome_Lista, USUARIO_ULT_ALT FROM LISTA_PRECO WHERE ID_LISTA_PRECO = ?"_s, { lista });
        try {
            c.write(lista, line);
            // Reached only if the write returned normally. Any exception other than
            // DocumentRefused leaves the loop and fails the test.
            ADD_FAILURE() << "written";
        } catch (const common::DocumentRefused& refused) {
            EXPECT_EQ(refused.message(), c.told);
        }
        const auto after = db().selectOne(u"SELECT Nome_Lista, USUARIO_ULT_ALT FROM LISTA_PRECO WHERE ID_LISTA_PRECO = ?"_s, { lista });
        EXPECT_EQ(after->text(u"Nome_Lista"_s), before->text(u"Nome_Lista"_s));
        // Deleting a line stamps its list too, so the user of the other workstation is expected in
        // all six cases; a demo here would mean the refused write had stamped the list.
        EXPECT_EQ(after->text(u"USUARIO_ULT_ALT"_s), u"OUTRA"_s);
        // Deleted lines remain in the table, so the count is 1 in each case and a second row would
        // betray an insert.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM LISTA_PRECO_ITENS WHERE ID_LISTA_PRECO = ?"_s, { lista }), 1);
        EXPECT_EQ(db().selectOne(u"SELECT Valor_Unitario FROM LISTA_PRECO_ITENS WHERE ID_LISTA_PRECO_ITEM = ?"_s, { line })
                      ->decimal(u"Valor_Unitario"_s),
            *platform::Decimal::fromSql(u"1"_s));
    }
}

} // namespace
