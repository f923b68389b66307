// The test lines of the certificate window driven as a user would, on both engines.
#include "CertificateWindowFixture.h"
#include "ScreenCheck.h"

#include "common/AuditStamp.h"
#include "quality/CertificateLines.h"
#include "platform/widgets/PanelRoom.h"

#include <QApplication>

#include <optional>

using namespace Qt::StringLiterals;
using platform::DialogAnswer;
using testing_support::find;

namespace {

// Drives the certificate window by clicks and typing, then compares what its line list shows with
// what CERTIFICADO_MATERIAL_ITENS holds. A test stores a certificate, opens it and works through
// the entry panel: start a new line or double-click a listed one, fill the boxes, save. The
// helpers cover that path for new lines and read rows straight from the database, deleted ones
// included. The stale-window tests build on the same helpers and let a second connection write
// between the loading of a line and its save. A certificate must be open before a line can be
// entered.
class CertificateLinesTest : public CertificateWindowTest {
protected:
    // A line entered through the panel of the open certificate.
    void addLine(QWidget& window, const QString& item, const QString& test = {}, const QString& found = {})
    {
        // A null item leaves the number the window proposes, while an empty but non-null one is
        // typed and so clears the box. That is why the test below is isNull here and isEmpty for
        // the other two arguments.
        click(window, u"cmd_NovoRegistro_Ensaio"_s);
        if (!item.isNull())
            type(window, u"txt_Item_Ensaio"_s, item);
        if (!test.isEmpty())
            testing_support::pick(combo(window, u"cbo_Ensaio_Realizado"_s), test);
        if (!found.isEmpty())
            type(window, u"txt_Encontrado_Ensaio"_s, found);
        click(window, u"cmd_Salvar_Ensaio"_s);
    }
    // Column 9 of the list shows the item number; further down, columns 11 and 14 are read as the
    // test and the norm. Moving list columns means changing these indexes.
    QStringList listedItems(QWidget& window) { return testing_support::column(lines(window), 9); }
    // Reads by key without filtering on EXCLUIDO, so a line deleted in the window can still be
    // inspected. The result is empty for an unknown key, and callers dereference it unchecked.
    std::optional<platform::Row> line(qint64 id)
    {
        return db().selectOne(u"SELECT * FROM CERTIFICADO_MATERIAL_ITENS WHERE ID_CERTIFICADO_ITEM = ?"_s, {id});
    }
    // Item numbers may repeat within a certificate, so MAX picks the line stored last. With no
    // match the NULL turns into 0, which then finds no row in line().
    qint64 lineOf(qint64 certificate, int item)
    {
        return db().scalar(u"SELECT MAX(ID_CERTIFICADO_ITEM) FROM CERTIFICADO_MATERIAL_ITENS WHERE ID_CERTIFICADO = ? AND Item = ?"_s,
                           {certificate, item})
            .toLongLong();
    }
};

TEST_F(CertificateLinesTest, LinesAreNumberedListedAndDeleted)
{
    const qint64 id = stored(m_two, u"1"_s);
    auto window = open();
    openCertificate(*window, u"1"_s);
    click(*window, u"cmd_EXCLUIR_Ensaio"_s); // nothing chosen: nothing asked
    EXPECT_TRUE(m_dialogs->messages().empty());

    click(*window, u"cmd_NovoRegistro_Ensaio"_s);
    EXPECT_TRUE(find<QWidget>(*window, u"frame_Adiciona_Ensaios"_s)->isVisible());
    // A certificate without lines proposes 1.
    EXPECT_EQ(box(*window, u"txt_Item_Ensaio"_s)->text(), u"1"_s);
    testing_support::pick(combo(*window, u"cbo_Ensaio_Realizado"_s), u"Dureza"_s);
    type(*window, u"txt_Encontrado_Ensaio"_s, u"45 HRC"_s);
    testing_support::pick(combo(*window, u"cbo_Norma_Ensaio"_s), u"ASTM E18"_s);
    click(*window, u"cmd_Salvar_Ensaio"_s);
    // Two lines with nothing filled in: the null item keeps the proposed number, so the 1, 2, 3
    // expected next comes from the window's own numbering.
    addLine(*window, {});
    addLine(*window, {});
    EXPECT_EQ(listedItems(*window), (QStringList {u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(testing_support::column(lines(*window), 11).front(), u"Dureza"_s);
    EXPECT_EQ(testing_support::column(lines(*window), 14).front(), u"ASTM E18"_s);
    const platform::Row first = *line(lineOf(id, 1));
    EXPECT_EQ(first.int64(u"ID_ENSAIO"_s), m_hardness);
    EXPECT_EQ(first.int64(u"ID_NORMA"_s), m_standard);
    EXPECT_EQ(first.text(u"Encontrado"_s), u"45 HRC"_s);

    // Row index 2 is the third line, Item 3. The answer is set before the click because the
    // question is raised while the click is handled.
    testing_support::clickRow(lines(*window), 2);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(*window, u"cmd_EXCLUIR_Ensaio"_s);
    EXPECT_EQ(m_dialogs->messages().back().text, u"Deseja realmente Excluir esse Item?"_s);
    EXPECT_EQ(m_dialogs->messages().back().title, u"EXCLUINDO..."_s);
    // Deletion only raises the flag and stamps the user; the row stays in the table, which is how
    // lineOf still finds Item 3 after it has left the list.
    EXPECT_TRUE(line(lineOf(id, 3))->flag(u"EXCLUIDO"_s));
    EXPECT_EQ(line(lineOf(id, 3))->text(u"USUARIO_ULT_ALT"_s), u"ana"_s);
    EXPECT_EQ(listedItems(*window), (QStringList {u"1"_s, u"2"_s}));

    // Deleted numbers stay taken; a typed number may repeat.
    click(*window, u"cmd_NovoRegistro_Ensaio"_s);
    // The live lines end at 2, yet 4 is proposed: the highest number ever used, 3, counts even
    // though its line is deleted.
    EXPECT_EQ(box(*window, u"txt_Item_Ensaio"_s)->text(), u"4"_s);
    type(*window, u"txt_Item_Ensaio"_s, u"2"_s);
    click(*window, u"cmd_Salvar_Ensaio"_s);
    EXPECT_EQ(listedItems(*window), (QStringList {u"1"_s, u"2"_s, u"2"_s}));
}

// The certificate and its test line entry, opened as a user opens them on the smallest screen:
// a picture of each, and every control shown reachable, readable and captioned in words.
TEST_F(CertificateLinesTest, TheLineEntryIsUsableAtTheSmallScreen)
{
    stored(m_two, u"1"_s);
    auto window = open();
    // The size is set before the first check so that all three screens are judged at the same
    // small dimensions. Events are processed before each check to let pending layout and painting
    // happen first.
    window->setGeometry(0, 0, testing_support::kScreenWidth, testing_support::kScreenHeight);
    QApplication::processEvents();
    testing_support::checkScreen(window.get(), u"Form_Certificado_Qualidade-lista"_s);
    openCertificate(*window, u"1"_s);
    QApplication::processEvents();
    testing_support::checkScreen(window.get(), u"Form_Certificado_Qualidade-certificado"_s);
    click(*window, u"cmd_NovoRegistro_Ensaio"_s);
    QApplication::processEvents();
    testing_support::checkScreen(window.get(), u"Form_Certificado_Qualidade-ensaio"_s);
    EXPECT_TRUE(testing_support::showsNoInternalNames(window.get()));
    // Object names are plain Latin-1 here and are converted only for the lookup; a renamed control
    // must be renamed in this list too.
    for (const char* name : { "cbo_Ensaio_Realizado", "txt_Encontrado_Ensaio", "cbo_Norma_Ensaio", "cmd_Salvar_Ensaio" })
        EXPECT_TRUE(testing_support::usableOnScreen(window.get(), QString::fromLatin1(name)));
}

// A stored certificate opens with the focus in "Nº Certificado"; the test line opened from there
// takes the focus into its own first box, so what the clerk types next lands in the line.
TEST_F(CertificateLinesTest, TheLineEntryOpensWithTheFocusInItsFirstBox)
{
    stored(m_two, u"1"_s);
    auto window = open();
    openCertificate(*window, u"1"_s);
    QApplication::processEvents();
    // The focus has to start outside the entry, otherwise the check at the end could pass without
    // the click having moved it.
    ASSERT_EQ(QApplication::focusWidget(), find<QWidget>(*window, u"txt_Numero_Certificado"_s));
    click(*window, u"cmd_NovoRegistro_Ensaio"_s);
    QApplication::processEvents();
    auto* entry = find<QWidget>(*window, u"frame_Adiciona_Ensaios"_s);
    QWidget* first = platform::firstBoxOf(entry);
    ASSERT_NE(first, nullptr);
    QWidget* focused = QApplication::focusWidget();
    // The focus may sit on a child of the first box, as with the line edit inside an editable
    // combo, so a descendant counts as well. A null focus fails and is reported as "nothing".
    EXPECT_TRUE(focused && (focused == first || first->isAncestorOf(focused)))
        << (focused ? focused->objectName().toStdString() : "nothing");
}

TEST_F(CertificateLinesTest, AnEmptyLineStoresItsCertificateAndAuditOnlyAndBadNumbersAreRefused)
{
    const qint64 id = stored(m_two, u"1"_s);
    auto window = open();
    openCertificate(*window, u"1"_s);
    // One fraction written with a decimal comma and one text that is no number: both must be
    // stopped at the save, before any row is written.
    for (const QString& bad : {u"1,5"_s, u"abc"_s}) {
        click(*window, u"cmd_NovoRegistro_Ensaio"_s);
        type(*window, u"txt_Item_Ensaio"_s, bad);
        click(*window, u"cmd_Salvar_Ensaio"_s);
        ASSERT_FALSE(messages().isEmpty());
        // The box by its caption, whatever was typed.
        EXPECT_TRUE(messages().last().contains(u"Item"_s)) << messages().last().toStdString();
        // Counts the whole table, whatever the certificate or the deletion flag, so a row written
        // in the wrong place would show too.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM CERTIFICADO_MATERIAL_ITENS"_s), 0);
        // Closing the refused entry lets the next round begin from a fresh one.
        click(*window, u"cmd_FecharItem_Ensaio"_s);
    }
    // The empty, non-null item wipes the proposed number, so the line is saved with every box
    // empty.
    addLine(*window, u""_s);
    const platform::Row row = *db().selectOne(u"SELECT * FROM CERTIFICADO_MATERIAL_ITENS"_s);
    EXPECT_EQ(row.int64(u"ID_CERTIFICADO"_s), id);
    // Empty boxes must reach the table as NULL, not as 0 or an empty text; a 0 in ID_ENSAIO or
    // ID_NORMA would be a key naming a test or norm.
    for (const QString& column : {u"Item"_s, u"ID_ENSAIO"_s, u"Encontrado"_s, u"ID_NORMA"_s, u"OBS"_s})
        EXPECT_TRUE(row.isNull(column)) << column.toStdString();
    EXPECT_EQ(row.text(u"USUARIO_CADASTRO"_s), u"ana"_s);
    // The expected day is a constant, so this holds only while the window under test stamps that
    // same day.
    EXPECT_EQ(row.date(u"DATA_CADASTRO"_s), QDate(2026, 3, 10));
    EXPECT_EQ(lines(*window)->rowCount(), 1);
}

TEST_F(CertificateLinesTest, EditingKeepsWhatEmptiedBoxesAndDeactivatedTestsHeld)
{
    const qint64 id = stored(m_two, u"1"_s);
    // The quotes, semicolon and dashes would change the statement if the text were spliced into
    // the SQL; bound as a value, it must come back character for character.
    const QString hostile = u"D'Ávila'; DROP TABLE CERTIFICADO_MATERIAL; --"_s;
    auto window = open();
    openCertificate(*window, u"1"_s);
    addLine(*window, u"1"_s, u"Tração"_s, hostile);
    addLine(*window, u"2"_s, u"Dureza"_s, u"40"_s);
    // Keys are taken up front so that later checks follow the same rows whatever the list shows.
    const qint64 first = lineOf(id, 1);
    const qint64 second = lineOf(id, 2);
    EXPECT_EQ(line(first)->text(u"Encontrado"_s), hostile);

    testing_support::doubleClickRow(lines(*window), 0);
    EXPECT_EQ(combo(*window, u"cbo_Ensaio_Realizado"_s)->currentText(), u"Tração"_s);
    // A null text empties the box. On an existing line an emptied box means "leave as stored", so
    // both the found value and the test must survive this save.
    type(*window, u"txt_Encontrado_Ensaio"_s, QString());
    typeCombo(*window, u"cbo_Ensaio_Realizado"_s, QString());
    click(*window, u"cmd_Salvar_Ensaio"_s);
    EXPECT_EQ(line(first)->text(u"Encontrado"_s), hostile);
    EXPECT_EQ(line(first)->int64(u"ID_ENSAIO"_s), m_traction);
    EXPECT_EQ(line(first)->int64(u"ID_CERTIFICADO"_s), id);

    // A test deactivated later opens with an empty name and keeps its key.
    db().execute(u"UPDATE CERTIFICADO_MATERIAL_ENSAIO SET EXCLUIDO = ? WHERE ID_ENSAIO = ?"_s, {true, m_hardness});
    testing_support::doubleClickRow(lines(*window), 1);
    EXPECT_EQ(combo(*window, u"cbo_Ensaio_Realizado"_s)->currentText(), QString());
    // Only the found value is typed. The save must write it without taking the blank test name for
    // a request to clear ID_ENSAIO.
    type(*window, u"txt_Encontrado_Ensaio"_s, u"41"_s);
    click(*window, u"cmd_Salvar_Ensaio"_s);
    EXPECT_EQ(line(second)->int64(u"ID_ENSAIO"_s), m_hardness);
    EXPECT_EQ(line(second)->text(u"Encontrado"_s), u"41"_s);
    // Two lines were added and each was edited once; a count above 2 would mean an edit had
    // inserted a row instead of updating its own.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CERTIFICADO_MATERIAL_ITENS"_s), 2);
}

TEST_F(CertificateLinesTest, AnEntryNeverStoresItsLineUnderAnotherCertificate)
{
    // Three certificates take part: a and b stored beforehand, c created through the window below.
    // Each found text names the certificate it belongs to, so a misplaced line can be recognised.
    const qint64 a = stored(m_two, u"1"_s);
    const qint64 b = stored(m_two, u"2"_s);
    auto window = open();
    openCertificate(*window, u"1"_s);
    click(*window, u"cmd_NovoRegistro_Ensaio"_s);
    type(*window, u"txt_Encontrado_Ensaio"_s, u"de A"_s);
    click(*window, u"cmd_FecharItem"_s); // VOLTAR of the certificate closes the entry unsaved
    openCertificate(*window, u"2"_s);
    EXPECT_FALSE(find<QWidget>(*window, u"frame_Adiciona_Ensaios"_s)->isVisible());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CERTIFICADO_MATERIAL_ITENS"_s), 0);

    // An entry open on a line of B, then ADICIONAR of a new certificate: nothing written.
    addLine(*window, u"1"_s, {}, u"de B"_s);
    testing_support::doubleClickRow(lines(*window), 0);
    type(*window, u"txt_Encontrado_Ensaio"_s, u"alterado"_s);
    click(*window, u"cmd_FecharItem"_s);
    click(*window, u"cmd_NovoRegistro"_s);
    // The new certificate has no key yet: the lines of B must be gone from the list, and the list
    // stays disabled.
    EXPECT_EQ(lines(*window)->rowCount(), 0);
    EXPECT_FALSE(find<QWidget>(*window, u"LtsV_Ensaios"_s)->isEnabled());
    // Saving gives the certificate its key, which the line added next needs as its owner.
    click(*window, u"cmd_Salvar_Certificado"_s);
    const qint64 c = window->idCertificadoAtual();
    addLine(*window, u"1"_s, {}, u"de C"_s);

    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CERTIFICADO_MATERIAL_ITENS WHERE ID_CERTIFICADO = ?"_s, {a}), 0);
    // Still "de B" and not "alterado": leaving the certificate dropped the edit that was open on
    // its line.
    EXPECT_EQ(db().scalar(u"SELECT Encontrado FROM CERTIFICADO_MATERIAL_ITENS WHERE ID_CERTIFICADO = ?"_s, {b}).toString(), u"de B"_s);
    EXPECT_EQ(db().scalar(u"SELECT Encontrado FROM CERTIFICADO_MATERIAL_ITENS WHERE ID_CERTIFICADO = ?"_s, {c}).toString(), u"de C"_s);
    // The total matches the two lines found above, which rules out a stray row under no
    // certificate or under another one.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CERTIFICADO_MATERIAL_ITENS"_s), 2);
}

// A text typed in "Ensaio Realizado" or "Norma Utilizada" that the list does not hold is refused
// naming the box, and nothing is written; a text typed whole names its entry as a pick would.
TEST_F(CertificateLinesTest, ATypedTestOrNormOutsideTheListIsRefusedNamingTheBox)
{
    const qint64 id = stored(m_two, u"1"_s);
    auto window = open();
    openCertificate(*window, u"1"_s);
    // Each case pairs a combo with its caption, as the refusal must name the box in the user's
    // words, and a text absent from its list.
    const struct {
        QString box, caption, text;
    } cases[] = { { u"cbo_Ensaio_Realizado"_s, u"Ensaio Realizado"_s, u"Qwzrtp Lkjv"_s },
        { u"cbo_Norma_Ensaio"_s, u"Norma Utilizada"_s, u"Xnmbq 47Tf"_s } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        click(*window, u"cmd_NovoRegistro_Ensaio"_s);
        type(*window, u"txt_Encontrado_Ensaio"_s, u"45"_s);
        typeCombo(*window, c.box, c.text);
        // Messages pile up over the whole test, so the count before the click shows that this save
        // raised exactly one.
        const qsizetype before = messages().size();
        click(*window, u"cmd_Salvar_Ensaio"_s);
        ASSERT_EQ(messages().size(), before + 1);
        // The refusal opens with the caption and repeats the typed text, which tells the clerk
        // both where and what to correct.
        EXPECT_TRUE(messages().last().startsWith(c.caption)) << messages().last().toStdString();
        EXPECT_TRUE(messages().last().contains(c.text)) << messages().last().toStdString();
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM CERTIFICADO_MATERIAL_ITENS"_s), 0);
        EXPECT_TRUE(find<QWidget>(*window, u"frame_Adiciona_Ensaios"_s)->isVisible()) << "the typing stays to be mended";
        click(*window, u"cmd_FecharItem_Ensaio"_s);
    }

    click(*window, u"cmd_NovoRegistro_Ensaio"_s);
    // Typed in lower case, yet it must resolve to the entry "Dureza": matching a whole name
    // ignores case.
    typeCombo(*window, u"cbo_Ensaio_Realizado"_s, u"dureza"_s);
    typeCombo(*window, u"cbo_Norma_Ensaio"_s, u"ASTM E18"_s);
    click(*window, u"cmd_Salvar_Ensaio"_s);
    const auto row = db().selectOne(u"SELECT ID_ENSAIO, ID_NORMA FROM CERTIFICADO_MATERIAL_ITENS WHERE ID_CERTIFICADO = ?"_s, { id });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->int64(u"ID_ENSAIO"_s), m_hardness);
    EXPECT_EQ(row->int64(u"ID_NORMA"_s), m_standard);
}

// A line open in the entry on this workstation while another one (a second connection) saved
// or deleted it.
class StaleWindows : public CertificateLinesTest {
protected:
    // The other workstation writes as "bia" and the window as "ana", so USUARIO_ULT_ALT tells
    // whose save reached the row last.
    const common::AuditStamp m_theirs { QDate(2026, 3, 10), QTime(9, 0), u"bia"_s };

    // A certificate with one line (Dureza, found "45 HRC"), open in the window, the line open in
    // the entry with its found value typed over.
    struct Scene {
        qint64 certificate = 0;
        qint64 line = 0;
        std::unique_ptr<quality::Form_Certificado_Qualidade> window;
    };
    // The line is stored before the window opens it, so the entry holds the values as they were
    // before the other workstation writes. The new text is typed but not saved; the caller makes
    // the competing write first and then clicks save.
    Scene openLine(const QString& number, const QString& typed)
    {
        Scene scene;
        scene.certificate = stored(m_two, number);
        // A line key of 0 asks for a new row, and the key returned is kept for the later edits and
        // checks.
        scene.line = quality::saveCertificateLine(db(), m_theirs, m_two, scene.certificate, 0,
            { { u"Item"_s, 1 }, { u"ID_ENSAIO"_s, m_hardness }, { u"Encontrado"_s, u"45 HRC"_s } });
        scene.window = open();
        openCertificate(*scene.window, number);
        testing_support::doubleClickRow(lines(*scene.window), 0);
        EXPECT_EQ(box(*scene.window, u"txt_Encontrado_Ensaio"_s)->text(), u"45 HRC"_s);
        type(*scene.window, u"txt_Encontrado_Ensaio"_s, typed);
        return scene;
    }
    // Packs found value, test key, deletion state and last user into one text, so a single
    // comparison shows whether a refused save touched any of them. A row reads like "52 HRC Vt |
    // key | live | bia", with the test's key in second place.
    QString storedLine(qint64 id)
    {
        const auto row = line(id);
        return row->text(u"Encontrado"_s) + u" | "_s + QString::number(row->int64(u"ID_ENSAIO"_s)) + u" | "_s
            + (row->flag(u"EXCLUIDO"_s) ? u"deleted"_s : u"live"_s) + u" | "_s + row->text(u"USUARIO_ULT_ALT"_s);
    }
};

// The later save is refused and writes nothing. A line saved meanwhile then shows in the entry
// as stored, and a save from there is stored; a line deleted meanwhile is not revived (nor
// stored as a new line), and the entry keeps what was typed.
TEST_F(StaleWindows, ChangedMeanwhileACertificateLineRefusesTheLaterSaveOfALineSavedOrDeleted)
{
    const QString changed = u"O ensaio não foi salvo.\n\nEste ensaio foi alterado em outra estação."_s;
    const QString deleted = u"O ensaio não foi salvo.\n\nEste ensaio foi excluído em outra estação."_s;
    const struct {
        const char* what;
        std::optional<platform::ColumnValues> theirs; // what the other workstation saved; nothing: it deleted the line
        QString refusal;
        QString shownFound; // the found value the entry then shows
        QString shownTest;
    } cases[] = {
        { "found value saved", platform::ColumnValues { { u"Encontrado"_s, u"52 HRC Vt"_s } }, changed, u"52 HRC Vt"_s, u"Dureza"_s },
        { "test saved", platform::ColumnValues { { u"ID_ENSAIO"_s, m_traction } }, changed, u"45 HRC"_s, u"Tração"_s },
        { "line deleted", std::nullopt, deleted, u"47 HRC Qp"_s, u"Dureza"_s },
    };
    // Each case gets its own certificate, numbered 1 to 3, because the rows of earlier cases stay
    // in the same database.
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene = openLine(QString::number(++number), u"47 HRC Qp"_s);
        if (c.theirs) {
            auto other = m_session.openAnother();
            // The other side reads the row just before saving, so its loaded values match the
            // stored ones and its save goes through. The window's copy, loaded earlier, is the one
            // that falls behind.
            const auto row = other->selectOne(u"SELECT * FROM CERTIFICADO_MATERIAL_ITENS WHERE ID_CERTIFICADO_ITEM = ?"_s, { scene.line });
            (void)quality::saveCertificateLine(*other, m_theirs, m_two, scene.certificate, scene.line, *c.theirs,
                                               common::LoadedRecord::of(*row, *c.theirs));
        }
        else
            quality::deleteCertificateLine(*m_session.openAnother(), m_theirs, m_two, scene.certificate, scene.line);
        // Taken after the competing write and before the window's save, this is the state that
        // every refused save must leave untouched.
        const QString stored = storedLine(scene.line);
        // Makes sure the competing write really took place; without it the refusal would be tested
        // against an unchanged row.
        ASSERT_TRUE(stored.endsWith((c.theirs ? u"live | bia"_s : u"deleted | bia"_s))) << stored.toStdString();
        // A line deleted meanwhile is refused at every save, not only the first.
        for (int attempt = 0; attempt < (c.theirs ? 1 : 2); ++attempt) {
            // Only messages raised after this point are compared, so the refusal must be the
            // single one of this click.
            const qsizetype seen = messages().size();
            click(*scene.window, u"cmd_Salvar_Ensaio"_s);

            EXPECT_EQ(messages().mid(seen), QStringList { c.refusal });
            EXPECT_EQ(storedLine(scene.line), stored);
            EXPECT_EQ(count(u"SELECT COUNT(*) FROM CERTIFICADO_MATERIAL_ITENS WHERE ID_CERTIFICADO = ? AND EXCLUIDO = ?"_s,
                          { scene.certificate, false }),
                c.theirs ? 1 : 0)
                << "no line written in its place";
            ASSERT_TRUE(find<QWidget>(*scene.window, u"frame_Adiciona_Ensaios"_s)->isVisible()) << "the line stays open";
            // After a competing save the whole line is reloaded: in the "test saved" case the
            // typed "47 HRC Qp" gives way to the stored "45 HRC", although only the test had
            // changed. After a deletion the typed text stays.
            EXPECT_EQ(box(*scene.window, u"txt_Encontrado_Ensaio"_s)->text(), c.shownFound);
            EXPECT_EQ(combo(*scene.window, u"cbo_Ensaio_Realizado"_s)->currentText(), c.shownTest);
        }
        if (!c.theirs)
            continue;
        // The refusal has brought the entry up to the stored state, so the same line can now be
        // saved without reopening it.
        type(*scene.window, u"txt_Encontrado_Ensaio"_s, u"48 HRC Mz"_s);
        click(*scene.window, u"cmd_Salvar_Ensaio"_s);
        EXPECT_EQ(line(scene.line)->text(u"Encontrado"_s), u"48 HRC Mz"_s);
        EXPECT_EQ(line(scene.line)->text(u"USUARIO_ULT_ALT"_s), u"ana"_s);
        // The other workstation's choice of test has to outlive this save: Tração in the second
        // case, Dureza in the first, where only the found value was changed.
        EXPECT_EQ(line(scene.line)->int64(u"ID_ENSAIO"_s), c.shownTest == u"Tração"_s ? m_traction : m_hardness);
    }
}

} // namespace
