// Two workstations on one row of a register window, on either engine: the frame carries what it
// loaded of the row, so a save of a row another workstation saved or deleted meanwhile writes
// nothing, says what happened and shows what is stored.
#include "TestSession.h"

#include "common/LiveRows.h"
#include "common/RegisterFrameData.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "common/ui/RegisterFrame.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

// A register over CCUSTO, as the cost-centre window is built on the frame.
class StaleCostCentres : public common::RegisterFrame {
public:
    StaleCostCentres()
        : common::RegisterFrame(options())
    {
        addListColumn(u"Centro de Custo"_s, 300, u"Descricao"_s);
        addTextBox(u"Descricao"_s, u"txt_DescriUnidadeMedida"_s, u"Descrição"_s, 100);
    }

private:
    static common::RegisterFrameOptions options()
    {
        common::RegisterFrameOptions o;
        o.table = u"CCUSTO"_s;
        o.keyColumn = u"ID_CCusto"_s;
        o.orderBy = u"Descricao"_s;
        o.listName = u"lstv_CentroCusto"_s;
        o.saveButtonName = u"cmd_SalvarCentrodeCusto"_s;
        return o;
    }
};

const common::AuditStamp kOther { QDate(2025, 3, 14), QTime(9, 30), u"BIA"_s };

class StaleWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_run.session().DATA_SERVIDOR = QDate(2025, 3, 14);
        m_run.session().login.USUARIO_LOGADO = u"ana"_s;
    }

    qint64 addRow(const QString& description) { return m_run.db().insert(u"CCUSTO"_s, u"ID_CCusto"_s, { { u"Descricao"_s, description } }); }

    QString stored(qint64 key)
    {
        const auto row = m_run.db().selectOne(u"SELECT Descricao, EXCLUIDO FROM CCUSTO WHERE ID_CCusto = ?"_s, { key });
        return row->text(u"Descricao"_s) + (row->flag(u"EXCLUIDO"_s) ? u" | deleted"_s : u" | live"_s);
    }

    // The window opened on the row, its box typed, while the other workstation acts; then saved.
    QString saveAfter(StaleCostCentres& window, qint64 key, const std::function<void(platform::Database& other)>& meanwhile)
    {
        auto* list = window.findChild<platform::ListView*>(u"lstv_CentroCusto"_s);
        const int row = list->listModel()->findRow(QString::number(key), platform::FindCriterion::Text);
        const QPoint centre = list->visualRect(list->model()->index(row, 1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
        EXPECT_EQ(window.mode(), common::RegisterFrame::Mode::Editing);
        window.findChild<QLineEdit*>(u"txt_DescriUnidadeMedida"_s)->setText(u"Manutenção Predial"_s);
        meanwhile(*m_run.openAnother());
        const std::size_t before = m_dialogs->messages().size();
        QTest::mouseClick(window.findChild<QPushButton*>(u"cmd_SalvarCentrodeCusto"_s), Qt::LeftButton);
        return m_dialogs->messages().size() > before ? m_dialogs->messages().back().text : QString();
    }

    testing_support::TestSession m_run;
    platform::ScopedDialogs m_dialogs;
};

TEST_F(StaleWindows, ChangedMeanwhileARegisterFrameRefusesTheLaterSaveAndShowsTheStoredRow)
{
    const qint64 key = addRow(u"Usinagem"_s);
    StaleCostCentres window;
    window.resize(500, 400);
    window.show();

    const QString message = saveAfter(window, key, [key](platform::Database& other) {
        // The other workstation's window, opened and saved on the same row.
        common::RegisterFrameData data(other, u"CCUSTO"_s, u"ID_CCusto"_s);
        const common::LoadedRecord loaded = common::LoadedRecord::of(*data.row(key), { u"Descricao"_s });
        (void)data.save(key, { { u"Descricao"_s, u"Usinagem CNC"_s } }, kOther, {}, loaded);
    });

    EXPECT_TRUE(message.startsWith(u"O registro não foi salvo."_s)) << message.toStdString();
    EXPECT_TRUE(message.endsWith(u"O registro foi alterado em outra estação."_s)) << message.toStdString();
    EXPECT_EQ(stored(key), u"Usinagem CNC | live"_s);
    EXPECT_EQ(window.mode(), common::RegisterFrame::Mode::Editing) << "the row stays open, as stored";
    auto* box = window.findChild<QLineEdit*>(u"txt_DescriUnidadeMedida"_s);
    EXPECT_EQ(box->text(), u"Usinagem CNC"_s);

    // Saved again from what it now shows, the edit is stored.
    box->setText(u"Usinagem CNC e Torno"_s);
    QTest::mouseClick(window.findChild<QPushButton*>(u"cmd_SalvarCentrodeCusto"_s), Qt::LeftButton);
    EXPECT_EQ(stored(key), u"Usinagem CNC e Torno | live"_s);
}

// A row deleted meanwhile is not revived; the frame keeps what was typed until VOLTAR.
TEST_F(StaleWindows, ChangedMeanwhileARegisterFrameRefusesARowDeletedMeanwhileAndKeepsTheTyping)
{
    const qint64 key = addRow(u"Pintura"_s);
    StaleCostCentres window;
    window.resize(500, 400);
    window.show();

    const QString message = saveAfter(window, key, [key](platform::Database& other) {
        common::RegisterFrameData(other, u"CCUSTO"_s, u"ID_CCusto"_s).softDelete(key, kOther);
    });

    EXPECT_TRUE(message.startsWith(u"O registro não foi salvo."_s)) << message.toStdString();
    EXPECT_TRUE(message.endsWith(u"O registro foi excluído em outra estação."_s)) << message.toStdString();
    EXPECT_EQ(stored(key), u"Pintura | deleted"_s);
    EXPECT_EQ(window.mode(), common::RegisterFrame::Mode::Editing);
    EXPECT_EQ(window.findChild<QLineEdit*>(u"txt_DescriUnidadeMedida"_s)->text(), u"Manutenção Predial"_s);

    // Saved again, it is refused again and still writes nothing.
    QTest::mouseClick(window.findChild<QPushButton*>(u"cmd_SalvarCentrodeCusto"_s), Qt::LeftButton);
    EXPECT_TRUE(m_dialogs->messages().back().text.endsWith(u"O registro foi excluído em outra estação."_s));
    EXPECT_EQ(stored(key), u"Pintura | deleted"_s);
}

// The save of a loaded record requires what its window loaded: a save back that hands over
// nothing (or not every column it writes), or a register's update of another owner's row, is a
// usage error, not a refusal the window would take for another workstation's doing, and
// writes nothing. What was loaded is compared only where it is required: a plain lock handed
// it is a usage error too.
TEST_F(StaleWindows, ChangedMeanwhileASaveBackWithoutWhatTheWindowLoadedIsAUsageErrorAndWritesNothing)
{
    const qint64 key = addRow(u"Caldeiraria"_s);
    platform::Database& db = m_run.db();
    common::RegisterFrameData data(db, u"CCUSTO"_s, u"ID_CCusto"_s);
    const common::GuardedDocument document { u"CCUSTO"_s, u"ID_CCusto"_s, key, u"O registro"_s, std::nullopt };
    const platform::ColumnValues typed { { u"Descricao"_s, u"Solda Vk"_s } };
    const auto row = *data.row(key);
    const common::LoadedRecord otherColumn = common::LoadedRecord::of(row, { u"EXCLUIDO"_s });
    const std::vector<std::pair<const char*, std::function<void()>>> saves {
        { "register update without what was loaded", [&] { (void)data.save(key, typed, kOther); } },
        { "register update with a written column not loaded", [&] { (void)data.save(key, typed, kOther, {}, otherColumn); } },
        { "lock of a save back without what was loaded",
            [&] {
                platform::Transaction transaction(db);
                (void)common::requireLoadedRecord(db, document);
                (void)db.update(u"CCUSTO"_s, u"ID_CCusto"_s, key, typed);
                transaction.commit();
            } },
        { "the same, the refusal returned",
            [&] {
                platform::Transaction transaction(db);
                if (common::lockLoadedRecord(db, document))
                    (void)db.update(u"CCUSTO"_s, u"ID_CCusto"_s, key, typed);
                transaction.commit();
            } },
        { "the write handed back by the lock, of a column not loaded",
            [&] {
                common::GuardedDocument loaded = document;
                loaded.loaded = otherColumn;
                platform::Transaction transaction(db);
                (void)common::requireLoadedRecord(db, loaded).write(typed);
                transaction.commit();
            } },
        { "the same, the refusal returned, into the row narrowed by its owner",
            [&] {
                common::GuardedDocument loaded = document;
                loaded.loaded = otherColumn;
                platform::Transaction transaction(db);
                if (const common::LockedRecord locked = common::lockLoadedRecord(db, loaded))
                    (void)locked.writeInto(common::LiveRows::byKey(u"CCUSTO"_s, u"ID_CCusto"_s, key).where(u"Descricao"_s, u"Caldeiraria"_s),
                                           typed);
                transaction.commit();
            } },
        { "the write handed back by the lock, into another row",
            [&] {
                common::GuardedDocument loaded = document;
                loaded.loaded = common::LoadedRecord::of(row, typed);
                platform::Transaction transaction(db);
                (void)common::requireLoadedRecord(db, loaded).writeInto(common::LiveRows::byKey(u"CCUSTO"_s, u"ID_CCusto"_s, key + 1), typed);
                transaction.commit();
            } },
        { "one save of a loaded record without it", [&] {
             platform::Transaction transaction(db);
             (void)common::saveLoadedRecord(db, document, typed);
             transaction.commit();
         } },
        { "a plain lock handed what was loaded, which it would not compare",
            [&] {
                common::GuardedDocument loaded = document;
                loaded.loaded = common::LoadedRecord::of(row, typed);
                platform::Transaction transaction(db);
                if (common::lockLiveDocument(db, loaded))
                    (void)db.update(u"CCUSTO"_s, u"ID_CCusto"_s, key, typed);
                transaction.commit();
            } },
        { "a row locked its own way, compared without what was loaded",
            [&] {
                platform::Transaction transaction(db);
                const auto locked = db.selectOne(u"SELECT Descricao FROM CCUSTO WHERE ID_CCusto = ?"_s + db.dialect().rowLockSuffix, { key });
                if (common::changedRefusal(document, *locked).isEmpty())
                    (void)db.update(u"CCUSTO"_s, u"ID_CCusto"_s, key, typed);
                transaction.commit();
            } },
    };
    for (const auto& [what, save] : saves) {
        SCOPED_TRACE(what);
        EXPECT_THROW(save(), platform::DatabaseError);
        EXPECT_EQ(stored(key), u"Caldeiraria | live"_s);
        EXPECT_TRUE(db.selectOne(u"SELECT USUARIO_ULT_ALT FROM CCUSTO WHERE ID_CCusto = ?"_s, { key })->isNull(u"USUARIO_ULT_ALT"_s));
    }

    // With what the window loaded, the same update is stored.
    (void)data.save(key, typed, kOther, {}, common::LoadedRecord::of(row, typed));
    EXPECT_EQ(stored(key), u"Solda Vk | live"_s);
}

} // namespace
