// Two workstations on one row of a register window, on either engine: the frame carries what it
// loaded of the row, so a save of a row another workstation saved or deleted meanwhile writes
// nothing, says what happened and shows what is stored.
#include "TestSession.h"

#include "common/RegisterFrameData.h"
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
class CostCentres : public common::RegisterFrame {
public:
    CostCentres()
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
    QString saveAfter(CostCentres& window, qint64 key, const std::function<void(platform::Database& other)>& meanwhile)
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
    CostCentres window;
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
    CostCentres window;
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

} // namespace
