// Every register window of the main menu, as two workstations use it: a row opened in the window
// while another workstation saves it is not written over by the window's later save.
#include "ScreenCheck.h"
#include "ScreensFixture.h"
#include "ServerLink.h"
#include "WindowDriver.h"

#include "common/ui/RegisterFrame.h"
#include "common/ui/RegisterFrameField.h"
#include "platform/data/ColumnCatalog.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ActionOfButton.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "registers/UsuariosEmpresasRegister.h"

#include <QApplication>
#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <iostream>
#include <map>

namespace {

using namespace Qt::StringLiterals;

class StaleWindows : public testing_support::Screens {
protected:
    // The register frames a window is or holds that list rows of their own (a child frame lists
    // its owner's rows, which its window opens; its walk belongs to that window's tests).
    static QList<common::RegisterFrame*> registerFrames(QWidget* window)
    {
        if (auto* frame = qobject_cast<common::RegisterFrame*>(window))
            return { frame };
        QList<common::RegisterFrame*> frames;
        for (common::RegisterFrame* frame : window->findChildren<common::RegisterFrame*>()) {
            if (!frame->isChild())
                frames << frame;
        }
        return frames;
    }

    // The frame's first text box the user types into, with its column; none when it has none.
    static std::pair<QLineEdit*, QString> textBox(common::RegisterFrame* frame)
    {
        for (QLineEdit* box : frame->editFrame()->findChildren<QLineEdit*>()) {
            if (box->isReadOnly() || !box->isEnabled())
                continue;
            const QString column = frame->columnOf(box);
            if (column.isEmpty())
                continue;
            const auto capacity = common::declaredCapacity(frame->table(), column);
            if (capacity && capacity->kind == platform::ColumnCapacity::Kind::Text && (capacity->length == 0 || capacity->length >= 12))
                return { box, column };
        }
        return { nullptr, {} };
    }

    static QPushButton* saveButton(common::RegisterFrame* frame)
    {
        for (QPushButton* button : frame->editFrame()->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (platform::madeFor(button, platform::ButtonAction::Save))
                return button;
        }
        return nullptr;
    }

    // A row of the frame's table holding the text in the column, of the logged company where the
    // table keeps companies.
    qint64 storeRow(const common::RegisterFrame& frame, const QString& column, const QString& text)
    {
        platform::ColumnValues values { { column, text } };
        if (common::declaredCapacity(frame.table(), u"ID_EMPRESA"_s))
            values.emplace_back(u"ID_EMPRESA"_s, m_run.session().login.ID_EMPRESA_LOGADA);
        for (const auto& [stored, value] : extraColumns(frame.table())) {
            if (stored.compare(column, Qt::CaseInsensitive) != 0)
                values.emplace_back(stored, value);
        }
        return m_run.db().insert(frame.table(), frame.keyColumn(), values);
    }

    // What a row of these tables needs besides the text for its window's own checks to let the
    // save reach the write (a bank's name, an account's code and description, every term of a
    // payment form, a holiday's day and month); the walked text takes its own column.
    static platform::ColumnValues extraColumns(const QString& table)
    {
        static const std::map<QString, platform::ColumnValues> extra {
            { u"BANCOS"_s, { { u"BANCO"_s, u"Banco Vq"_s }, { u"FANTASIA"_s, u"Fantasia Vq"_s } } },
            { u"PLANO_DE_CONTAS"_s, { { u"Conta_Contabil"_s, u"1.1.01.004"_s }, { u"DESCRICAO"_s, u"Caixa Wz"_s } } },
            { u"FORMA_PGTO"_s, { { u"Descricao"_s, u"Prazo Kd"_s }, { u"Parcelas"_s, 2 }, { u"Fator"_s, 30 }, { u"Incremental"_s, 30 } } },
            { u"FERIADOS"_s, { { u"Data_Feriado"_s, QDate(2000, 4, 21) }, { u"Nome_Feriado"_s, u"Tiradentes Jm"_s } } },
        };
        const auto found = extra.find(table.toUpper());
        return found == extra.end() ? platform::ColumnValues {} : found->second;
    }

    QString storedText(const common::RegisterFrame& frame, const QString& column, qint64 key)
    {
        return m_run.db()
            .scalar(u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(column, frame.table(), frame.keyColumn()), { key })
            .toString();
    }
};

// Each window opens the row as a user does (a double-click in its list); another workstation
// saves the row; the window's save of a typed change is refused with the "foi alterado em outra
// estação" message, the other workstation's value stays stored, and the window shows it.
TEST_F(StaleWindows, ChangedMeanwhileEveryRegisterWindowRefusesTheLaterSave)
{
    QStringList walked;
    QStringList withoutText;
    for (const QString& name : menuWindows()) {
        QPointer<QWidget> probe = open(name);
        if (probe.isNull())
            continue;
        const int frames = registerFrames(probe).size();
        close(probe);
        for (int index = 0; index < frames; ++index) [&] {
            SCOPED_TRACE(name.toStdString() + " frame " + std::to_string(index));
            platform::ScopedDialogs dialogs;
            QPointer<QWidget> window = open(name);
            ASSERT_FALSE(window.isNull());
            common::RegisterFrame* frame = registerFrames(window).value(index);
            ASSERT_NE(frame, nullptr);
            const auto [probeBox, column] = textBox(frame);
            close(window);
            if (!probeBox) {
                withoutText << name;
                return;
            }

            // The row stored before the window opens, as any row the window lists.
            const QString ours = u"Rw "_s + testing_support::someLetters();
            const QString theirs = u"Qx "_s + testing_support::someLetters();
            const QString typed = u"Tz "_s + testing_support::someLetters();
            common::RegisterFrame* shown = nullptr;
            window = open(name);
            ASSERT_FALSE(window.isNull());
            shown = registerFrames(window).value(index);
            const qint64 key = storeRow(*shown, column, ours);
            close(window);
            window = open(name);
            shown = registerFrames(window).value(index);
            ASSERT_NE(shown, nullptr);
            platform::ListView* list = shown->list();
            int row = -1;
            for (int r = 0; r < list->rowCount(); ++r) {
                if (list->key(r) == key)
                    row = r;
            }
            ASSERT_GE(row, 0) << "the stored row is listed";
            testing_support::clickRow(list, row);
            testing_support::doubleClickRow(list, row);
            ASSERT_EQ(shown->mode(), common::RegisterFrame::Mode::Editing);
            QLineEdit* box = textBox(shown).first;
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(box->isVisible());
            EXPECT_EQ(box->text(), ours);
            box->selectAll();
            testing_support::typeKeys(box, typed);

            {
                const auto other = m_run.openAnother();
                ASSERT_EQ(other->execute(u"UPDATE %1 SET %2 = ? WHERE %3 = ?"_s.arg(shown->table(), column, shown->keyColumn()),
                              { theirs, key }),
                          1);
            }
            const qsizetype seen = dialogs->messages().size();
            QPushButton* save = saveButton(shown);
            ASSERT_TRUE(save && save->isVisible() && save->isEnabled());
            QTest::mouseClick(save, Qt::LeftButton);
            QApplication::processEvents();

            ASSERT_GT(dialogs->messages().size(), seen) << "the refusal is told";
            const QString told = dialogs->messages().back().text;
            EXPECT_TRUE(told.endsWith(u" foi alterado em outra estação."_s) || told.endsWith(u" foi alterada em outra estação."_s))
                << told.toStdString();
            EXPECT_EQ(storedText(*shown, column, key), theirs) << "the other workstation's value stays";
            EXPECT_EQ(shown->mode(), common::RegisterFrame::Mode::Editing) << "the row stays open";
            EXPECT_EQ(textBox(shown).first->text(), theirs) << "the window shows what is stored";
            walked << name;
            close(window);
        }();
    }
    EXPECT_FALSE(walked.isEmpty());
    std::cout << "register windows walked: " << walked.join(u", "_s).toStdString() << "\nwithout a text box: "
              << withoutText.join(u", "_s).toStdString() << std::endl;
}

// The same windows on a connection through a relay that can drop a COMMIT's answer.
class UnknownOutcomeOfANewRow : public StaleWindows {
public:
    static void SetUpTestSuite() { s_link = testing_support::linkTheSuite(); }
    static void TearDownTestSuite() { testing_support::unlinkTheSuite(); }

protected:
    static inline testing_support::ServerLink* s_link = nullptr;

    // The frame's own "ADICIONAR".
    static QPushButton* frameAddButton(common::RegisterFrame* frame)
    {
        for (QPushButton* button : frame->buttonBar()->findChildren<QPushButton*>()) {
            if (button->text().compare(u"ADICIONAR"_s, Qt::CaseInsensitive) == 0
                || button->toolTip().compare(u"ADICIONAR"_s, Qt::CaseInsensitive) == 0)
                return button;
        }
        return nullptr;
    }

    // Types the value into the frame's box of the column, as a user does; false when the frame
    // has no such box to type into.
    static bool typeColumn(common::RegisterFrame* frame, const QString& column, const QString& text)
    {
        for (QLineEdit* box : frame->editFrame()->findChildren<QLineEdit*>()) {
            if (frame->columnOf(box).compare(column, Qt::CaseInsensitive) != 0 || !testing_support::usableOnScreen(box))
                continue;
            QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
            box->selectAll();
            testing_support::typeKeys(box, text);
            return true;
        }
        return false;
    }

    static QString typedText(const QVariant& value)
    {
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(u"dd/MM/yyyy"_s);
        return value.toString();
    }

    static bool listed(common::RegisterFrame* frame, qint64 key)
    {
        for (int r = 0; r < frame->list()->rowCount(); ++r) {
            if (frame->list()->key(r) == key)
                return true;
        }
        return false;
    }
};

// Each window adds a row as a user does (ADICIONAR, the boxes typed, the save clicked), and the
// answer to its COMMIT is lost on the way back: the clerk is told that whether it was stored is
// not known, the row was stored once, the window shows it as stored (open for editing where the
// rows are edited, the entry closed where they are not), and a second click on the save stores
// no second row.
TEST_F(UnknownOutcomeOfANewRow, EveryRegisterWindowShowsTheStoredRowAndASecondClickStoresNoSecondRow)
{
    if (!s_link)
        GTEST_SKIP() << "an embedded file answers its COMMIT in the program itself";
    const QString unknown = platform::DatabaseError::sentence(platform::DatabaseFailure::OutcomeUnknown);
    QStringList walked;
    QStringList refusedByChecks;
    QStringList withoutText;
    for (const QString& name : menuWindows()) {
        QPointer<QWidget> probe = open(name);
        if (probe.isNull())
            continue;
        const int frames = registerFrames(probe).size();
        close(probe);
        for (int index = 0; index < frames; ++index) [&] {
            SCOPED_TRACE(name.toStdString() + " frame " + std::to_string(index));
            platform::ScopedDialogs dialogs;
            QPointer<QWidget> window = open(name);
            ASSERT_FALSE(window.isNull());
            common::RegisterFrame* frame = registerFrames(window).value(index);
            ASSERT_NE(frame, nullptr);
            const QString column = textBox(frame).second;
            QPushButton* add = frameAddButton(frame);
            if (column.isEmpty() || !add || !add->isVisible() || !add->isEnabled()) {
                withoutText << name;
                close(window);
                return;
            }
            QTest::mouseClick(add, Qt::LeftButton);
            QApplication::processEvents();
            ASSERT_EQ(frame->mode(), common::RegisterFrame::Mode::Adding);
            const QString typed = u"Nw "_s + testing_support::someLetters();
            for (const auto& [extra, value] : extraColumns(frame->table())) {
                if (extra.compare(column, Qt::CaseInsensitive) != 0)
                    (void)typeColumn(frame, extra, typedText(value));
            }
            ASSERT_TRUE(typeColumn(frame, column, typed));
            const auto stored = [&] {
                return m_run.db().scalar(u"SELECT COUNT(*) FROM %1 WHERE %2 = ?"_s.arg(frame->table(), column), { typed }).toInt();
            };

            const std::size_t seen = dialogs->messages().size();
            QPushButton* save = saveButton(frame);
            ASSERT_TRUE(save && save->isVisible() && save->isEnabled());
            s_link->cutAfterNextCommit();
            QTest::mouseClick(save, Qt::LeftButton);
            QApplication::processEvents();
            if (!s_link->commitCut()) {
                // The window's own checks want more than these boxes: nothing reached the database.
                s_link->keepNextCommit();
                ASSERT_EQ(stored(), 0);
                refusedByChecks << name + u" ("_s + (dialogs->messages().size() > seen ? dialogs->messages().back().text : QString()) + u')';
                close(window);
                return;
            }
            QStringList told;
            for (std::size_t m = seen; m < dialogs->messages().size(); ++m)
                told << dialogs->messages().at(m).text;
            EXPECT_TRUE(told.contains(unknown)) << told.join(u" | "_s).toStdString();
            for (const QString& message : told)
                EXPECT_FALSE(message.contains(u"não foi"_s) || message.contains(u"nada foi"_s)) << message.toStdString();

            ASSERT_EQ(stored(), 1) << "stored once";
            const qint64 key = m_run.db()
                                   .scalar(u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(frame->keyColumn(), frame->table(), column), { typed })
                                   .toLongLong();
            ASSERT_FALSE(window.isNull()) << "the window showed what is stored itself";
            EXPECT_NE(frame->mode(), common::RegisterFrame::Mode::Adding) << "the entry stays a new row";
            EXPECT_TRUE(listed(frame, key)) << "the stored row is listed";
            if (frame->mode() == common::RegisterFrame::Mode::Editing) {
                EXPECT_EQ(frame->editedRowId(), key);
                EXPECT_EQ(textBox(frame).first->text(), typed) << "the boxes show the stored row";
                ASSERT_TRUE(save->isVisible() && save->isEnabled());
                QTest::mouseClick(save, Qt::LeftButton);
                QApplication::processEvents();
                EXPECT_EQ(stored(), 1) << "a second click stored a second row";
            } else {
                EXPECT_FALSE(save->isVisible()) << "the save of the entry can be clicked again";
            }
            walked << name;
            close(window);
        }();
    }
    EXPECT_FALSE(walked.isEmpty());
    std::cout << "register windows walked: " << walked.join(u", "_s).toStdString()
              << "\nrefused by their own checks before the database: " << refusedByChecks.join(u", "_s).toStdString()
              << "\nwithout a text box or ADICIONAR: " << withoutText.join(u", "_s).toStdString() << std::endl;
}

// "Usuários × Empresas" open on a user while another workstation changes the user's companies:
// ATUALIZAR writes only the check boxes the clerk changed, so the other workstation's change to
// another company stays; a company both changed is refused with the guard's message, and the
// list then shows what is stored.
TEST_F(StaleWindows, ChangedMeanwhileUsuariosEmpresasKeepsWhatAnotherWorkstationChanged)
{
    platform::Database& db = m_run.db();
    const QString name = u"Ana "_s + testing_support::someLetters();
    const qint64 user = db.insert(u"USUARIOS"_s, u"ID_USUARIO"_s, { { u"Usuario"_s, u"ana.k"_s }, { u"Nome_Completo"_s, name }, { u"EXCLUIDO"_s, false } });
    const auto company = [&](const QString& razao, bool enabled) {
        const qint64 owner = db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, razao } });
        const qint64 id = db.insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, owner }, { u"EXCLUIDO"_s, false } });
        db.insert(u"USUARIOS_EMPRESAS"_s, u"ID_USUARIO_EMPRESA"_s, { { u"ID_Usuario"_s, user }, { u"ID_EMPRESA"_s, id }, { u"Habilitada"_s, enabled } });
        return id;
    };
    const qint64 alfa = company(u"Alfa Wq"_s, true);
    const qint64 beta = company(u"Beta Zk"_s, false);
    const auto enabled = [&](qint64 id) {
        return db.selectOne(u"SELECT Habilitada FROM USUARIOS_EMPRESAS WHERE ID_Usuario = ? AND ID_EMPRESA = ?"_s, { user, id })->flag(u"Habilitada"_s);
    };
    // The other workstation's window, listing the user's companies and flipping one.
    const auto flipElsewhere = [&](qint64 id) {
        const auto other = m_run.openAnother();
        registers::UsuariosEmpresasRegister pairs(*other);
        const std::vector<registers::UsuarioEmpresaPair> listed = pairs.pairs(user);
        std::vector<std::pair<qint64, bool>> checks;
        for (const registers::UsuarioEmpresaPair& pair : listed)
            checks.emplace_back(pair.idEmpresa, pair.idEmpresa == id ? !pair.habilitada : pair.habilitada);
        EXPECT_TRUE(pairs.update(user, listed, checks, { QDate(2026, 3, 5), QTime(9, 0), u"BIA"_s }).empty());
    };

    QPointer<QWidget> window = open(u"Form_Uusarios_Empresas"_s);
    ASSERT_FALSE(window.isNull());
    auto* users = testing_support::find<platform::ListView>(window, u"lstv_Usuarios_Empresas"_s);
    const int userRow = testing_support::rowWith(users, 1, name);
    ASSERT_GE(userRow, 0);
    testing_support::clickRow(users, userRow);
    testing_support::doubleClickRow(users, userRow);
    auto* companies = testing_support::find<platform::ListView>(window, u"LstV_Empresas"_s);
    const auto rowOf = [&](const QString& razao) { return testing_support::rowWith(companies, 3, razao); };
    ASSERT_GE(rowOf(u"Beta Zk"_s), 0);

    // Alfa taken away elsewhere; this window enables Beta only.
    flipElsewhere(alfa);
    EXPECT_TRUE(testing_support::tickRow(companies, rowOf(u"Beta Zk"_s)));
    qsizetype seen = m_dialogs->messages().size();
    testing_support::click(window, u"cmd_ATUALIZAR"_s);
    EXPECT_EQ(testing_support::messageTexts(m_dialogs).mid(seen), QStringList { u"Atulizado com sucesso."_s });
    EXPECT_FALSE(enabled(alfa)) << "the other workstation's change stays";
    EXPECT_TRUE(enabled(beta));
    EXPECT_FALSE(companies->isChecked(rowOf(u"Alfa Wq"_s))) << "the list shows what is stored";

    // Alfa enabled again elsewhere while this window enables it too: refused, the list reloaded.
    flipElsewhere(alfa);
    const QString storedBy = db.scalar(u"SELECT USUARIO_ULT_ALT FROM USUARIOS_EMPRESAS WHERE ID_Usuario = ? AND ID_EMPRESA = ?"_s, { user, alfa }).toString();
    EXPECT_TRUE(testing_support::tickRow(companies, rowOf(u"Alfa Wq"_s)));
    seen = m_dialogs->messages().size();
    testing_support::click(window, u"cmd_ATUALIZAR"_s);
    EXPECT_EQ(testing_support::messageTexts(m_dialogs).mid(seen),
              QStringList { registers::UsuariosEmpresasRegister::changedPairMessage(u"Alfa Wq"_s) });
    EXPECT_TRUE(enabled(alfa));
    EXPECT_EQ(db.scalar(u"SELECT USUARIO_ULT_ALT FROM USUARIOS_EMPRESAS WHERE ID_Usuario = ? AND ID_EMPRESA = ?"_s, { user, alfa }).toString(),
              storedBy);
    EXPECT_TRUE(companies->isChecked(rowOf(u"Alfa Wq"_s)));
    close(window);
}

} // namespace
