#include "common/ui/RegisterFrame.h"

#include "platform/data/CommittedWrites.h"
#include "common/Session.h"
#include "common/ui/ListAndComboRoutines.h"
#include "common/ui/WindowRoutines.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/DateText.h"
#include "platform/widgets/AwaitedOutcome.h"
#include "platform/widgets/WorkedOut.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"

#include <QAbstractButton>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace common {

namespace {

QString displayText(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDate)
        return platform::formatDate(value.toDate());
    return value.toString();
}

bool isNullOrEmpty(const QVariant& value)
{
    return value.isNull() || (value.metaType().id() == QMetaType::QString && value.toString().isEmpty());
}

} // namespace

RegisterFrame::RegisterFrame(RegisterFrameOptions options, QWidget* parent)
    : platform::FormBase(parent)
    , m_options(std::move(options))
    , m_list(new platform::ListView(this))
    , m_buttonBar(new QFrame(this))
    , m_editFrame(new QGroupBox(m_options.editFrameCaption, this))
    , m_fieldsLayout(new QGridLayout)
{
    if (isChild())
        platform::checkedColumnName(m_options.ownerColumn);
    setClosesOnEscape(!isChild());
    m_list->setObjectName(m_options.listName);
    m_list->addColumn(QStringLiteral("ID"), 0);
    m_list->setColumnHidden(0, true);
    connect(m_list, &QAbstractItemView::clicked, this, &RegisterFrame::listClicked);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &RegisterFrame::listDoubleClicked);
    // The current row follows the list however its current row moves: mouse, keys, program.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &RegisterFrame::followList);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &RegisterFrame::followList);
    common::onClickBelowRows(m_list, [this] { clickedBelowRows(); });

    m_buttonBar->setObjectName(m_options.buttonBarName);
    m_buttonBar->setFrameShape(QFrame::NoFrame);
    auto* bar = new QHBoxLayout(m_buttonBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addStretch();
    auto* removeButton = addButton(m_buttonBar, m_options.deleteButtonName, QStringLiteral("EXCLUIR"), platform::ButtonAction::Delete);
    auto* addNew = addButton(m_buttonBar, m_options.addButtonName, QStringLiteral("ADICIONAR"), platform::ButtonAction::Add);
    bar->addWidget(removeButton);
    bar->addWidget(addNew);
    connect(removeButton, &QPushButton::clicked, this, &RegisterFrame::remove);
    if (!m_options.offersDelete)
        removeButton->hide();
    connect(addNew, &QPushButton::clicked, this, &RegisterFrame::add);

    m_editFrame->setObjectName(m_options.editFrameName);
    auto* edit = new QHBoxLayout(m_editFrame);
    edit->addLayout(m_fieldsLayout, 1);
    auto* buttons = new QVBoxLayout;
    edit->addLayout(buttons);
    m_backButton = addButton(m_editFrame, m_options.backButtonName, QStringLiteral("VOLTAR"), platform::ButtonAction::Back);
    // SALVAR shows a disk, CONFIRMAR its tick; either stores the edit frame.
    m_saveButton = platform::makeSaveButton(m_editFrame, m_options.saveButtonName, m_options.saveTooltip,
        m_options.saveTooltip == QStringLiteral("SALVAR") ? platform::ButtonAction::Save : platform::ButtonAction::Confirm);
    // The save button first, then VOLTAR: as Tab reaches them from the last box.
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_backButton);
    buttons->addStretch();
    connect(m_backButton, &QPushButton::clicked, this, &RegisterFrame::back);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { static_cast<void>(save()); });
    m_editFrame->hide();

    auto* layout = new QVBoxLayout(this);
    if (isChild())
        layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_buttonBar);
    layout->addWidget(m_editFrame);
}

RegisterFrame::~RegisterFrame() = default;

QPushButton* RegisterFrame::addButton(QWidget* parent, const QString& name, const QString& tooltip, platform::ButtonAction action)
{
    QPushButton* button = platform::makeActionButton(parent, name, action, tooltip);
    return button;
}

RegisterFrameData& RegisterFrame::data()
{
    if (!m_data) {
        platform::Database& db = common::currentSession().database();
        if (isChild())
            m_data = std::make_unique<RegisterFrameData>(db, m_options.table, m_options.keyColumn,
                                                         RegisterOwner{m_options.ownerColumn, m_owner}, m_options.auditColumns);
        else if (!m_options.companyColumn.isEmpty())
            m_data = std::make_unique<RegisterFrameData>(
                db, m_options.table, m_options.keyColumn,
                RegisterOwner{m_options.companyColumn, common::currentSession().login.ID_EMPRESA_LOGADA}, m_options.auditColumns);
        else
            m_data = std::make_unique<RegisterFrameData>(db, m_options.table, m_options.keyColumn, m_options.auditColumns);
        m_data->setRecordName(m_options.recordName);
    }
    return *m_data;
}

void RegisterFrame::addListColumn(const QString& caption, int width, const QString& column, Qt::Alignment alignment)
{
    addListColumn(caption, width, [column](const platform::RowReader& row) { return displayText(row.value(column)); }, alignment);
}

void RegisterFrame::addListColumn(const QString& caption, int width, std::function<QString(const platform::RowReader&)> text,
                                  Qt::Alignment alignment)
{
    m_columns.push_back({caption, width, std::move(text)});
    m_list->addColumn(caption, width, alignment);
    if (width == 0)
        m_list->setColumnHidden(m_list->listModel()->columnCount() - 1, true);
}

QLineEdit* RegisterFrame::addTextBox(const QString& column, const QString& objectName, const QString& label, int maxLength)
{
    auto* box = new QLineEdit;
    box->setObjectName(objectName);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    addEditControl(label, box);
    addField(textField(column, box));
    return box;
}

void RegisterFrame::addField(RegisterFrameField field)
{
    if (field.control)
        fitToColumn(field, m_options.table, [control = field.control, column = field.column] { return boxCaption(control, column); });
    m_fields.push_back(std::move(field));
}

QString RegisterFrame::columnOf(const QWidget* control) const
{
    for (const RegisterFrameField& field : m_fields) {
        if (field.control == control && field.value)
            return field.column;
    }
    return {};
}

void RegisterFrame::addColumns(platform::ColumnValues&, bool) { }

void RegisterFrame::saveRelated(platform::Database&, qint64, bool) { }

std::optional<qint64> RegisterFrame::writeRow(qint64 key, platform::ColumnValues values)
{
    const LoadedRecord loaded = loadedFor(values);
    return data().save(
        key, std::move(values), AuditStamp::fromSession(),
        [this](platform::Database& db, qint64 saved, bool inserted) { saveRelated(db, saved, inserted); }, loaded);
}

LoadedRecord RegisterFrame::loaded() const
{
    return loadedFor({});
}

LoadedRecord RegisterFrame::loadedFor(const platform::ColumnValues& values) const
{
    if (!m_loadedRow)
        return {};
    QStringList columns;
    for (const RegisterFrameField& field : m_fields)
        columns << field.column;
    for (const auto& [column, value] : values) {
        if (!columns.contains(column, Qt::CaseInsensitive))
            columns << column;
    }
    return LoadedRecord::of(*m_loadedRow, columns);
}

bool RegisterFrame::removeRow(qint64 key)
{
    if (m_options.hardDelete)
        static_cast<void>(data().remove(key)); // a row already gone is as good as deleted
    else
        data().softDelete(key, AuditStamp::fromSession(), [this](platform::Database& db, qint64 deleted, bool) { deleteRelated(db, deleted); },
                          m_options.deleteStampsChange);
    return true;
}

void RegisterFrame::afterSave(qint64, bool) { }

void RegisterFrame::afterLoad(const platform::RowReader&) { }

QString RegisterFrame::deleteQuestion(qint64) const
{
    return m_options.deleteQuestion;
}

void RegisterFrame::deleteRelated(platform::Database&, qint64) { }

bool RegisterFrame::explainFailedDelete(qint64, const platform::DatabaseError&)
{
    return false;
}

void RegisterFrame::afterDelete(qint64) { }

platform::ListRow RegisterFrame::listRow(const platform::RowReader& row) const
{
    platform::ListRow item;
    item.key = row.int64(m_options.keyColumn);
    item.texts << QString::number(item.key);
    for (const ListColumn& column : m_columns)
        item.texts << column.text(row);
    return item;
}

std::vector<platform::ListRow> RegisterFrame::rowsOf(platform::Query& rows) const
{
    std::vector<platform::ListRow> items;
    while (rows.next())
        items.push_back(listRow(rows));
    return items;
}

std::vector<platform::ListRow> RegisterFrame::listRows()
{
    platform::Query rows = data().liveRows(m_options.orderBy);
    return rowsOf(rows);
}

void RegisterFrame::showError(const QString& what, const QString& detail)
{
    platform::tellFailure(what, detail);
}

void RegisterFrame::loadList()
{
    clearList();
    if (isChild() && m_owner == 0)
        return;
    try {
        m_list->appendRows(listRows());
    } catch (const platform::DatabaseError& error) {
        showError(QStringLiteral("Não foi possível carregar a lista."), error.userText());
    }
}

void RegisterFrame::clearList()
{
    m_list->clear();
    setCurrentRow(0);
}

void RegisterFrame::setOwner(qint64 owner)
{
    if (!isChild() || owner == m_owner)
        return;
    if (m_mode != Mode::Browsing)
        back();
    else
        clearFields();
    m_owner = owner;
    m_data.reset();
    clearList();
}

void RegisterFrame::setButtonsEnabled(bool enabled)
{
    for (auto* button : m_buttonBar->findChildren<QAbstractButton*>())
        button->setEnabled(enabled);
}

void RegisterFrame::setLocked(bool locked)
{
    m_locked = locked;
    m_buttonBar->setEnabled(!locked);
    updateListEnabled();
}

void RegisterFrame::updateListEnabled()
{
    const bool usable = m_mode == Mode::Browsing || m_options.clickLoadsRow || (m_mode == Mode::Adding && !m_options.lockListWhileAdding);
    m_list->setEnabled(!m_locked && usable);
}

void RegisterFrame::clearFields()
{
    for (const RegisterFrameField& field : m_fields)
        field.clear();
    if (m_options.clearResetsCurrentRow)
        forgetCurrentRow();
}

void RegisterFrame::setCurrentRow(qint64 key)
{
    if (key == m_currentRowId)
        return;
    m_currentRowId = key;
    emit currentRowChanged(key);
}

void RegisterFrame::followList()
{
    setCurrentRow(m_list->currentKey());
}

// The list shows no chosen row any more, so nothing can act on the one chosen before.
void RegisterFrame::forgetCurrentRow()
{
    m_list->selectionModel()->clear();
    setCurrentRow(0);
}

void RegisterFrame::selectRow(qint64 key)
{
    for (int row = 0; row < m_list->rowCount(); ++row) {
        if (m_list->key(row) == key) {
            m_list->scrollToAndSelect(row);
            return;
        }
    }
}

void RegisterFrame::listClicked()
{
    followList();
    if (m_options.clickLoadsRow)
        loadClickedRow();
}

// The boxes show the clicked row, and the open frame writes that row; with no row chosen
// they are empty and the frame adds.
void RegisterFrame::loadClickedRow()
{
    if (m_locked)
        return;
    const qint64 key = m_currentRowId;
    clearFields();
    m_editedRowId = key;
    const bool loaded = key != 0 && loadRow();
    if (!loaded) {
        m_editedRowId = 0;
        clearFields();
    }
    if (m_mode != Mode::Browsing)
        m_mode = loaded ? Mode::Editing : Mode::Adding;
    markSaved();
}

void RegisterFrame::listDoubleClicked()
{
    followList();
    if (m_currentRowId != 0 && m_options.rowsEditable)
        static_cast<void>(edit(m_currentRowId));
}

bool RegisterFrame::edit(qint64 key)
{
    if (key == 0 || m_locked)
        return false;
    m_editedRowId = key;
    if (m_options.clearBeforeLoad)
        clearFields();
    if (!loadRow())
        return false;
    openEditFrame(Mode::Editing);
    markSaved();
    return true;
}

bool RegisterFrame::loadRow()
{
    m_loadedRow.reset();
    try {
        const std::optional<platform::Row> row = data().row(m_editedRowId);
        if (!row) {
            showError(QStringLiteral("Não foi possível carregar o registro."), QStringLiteral("O registro não existe mais no banco de dados."));
            return false;
        }
        for (const RegisterFrameField& field : m_fields) {
            const QVariant stored = row->value(field.column);
            if (!isNullOrEmpty(stored))
                field.show(stored);
        }
        m_loadedRow = row;
        afterLoad(*row);
    } catch (const platform::DatabaseError& error) {
        showError(QStringLiteral("Não foi possível carregar o registro."), error.userText());
        return false;
    }
    return true;
}

void RegisterFrame::add()
{
    if (m_locked)
        return;
    if (isChild() && m_owner == 0) {
        ownerMissing();
        return;
    }
    if (m_options.clearOnAdd)
        clearFields();
    if (m_options.addResetsCurrentRow)
        forgetCurrentRow();
    m_editedRowId = 0;
    openEditFrame(Mode::Adding);
    prepareNew();
    // A new record: what the cleared boxes and their defaults show is no work yet.
    markSaved();
}

// The list stays locked while the edit frame is open, so the row being edited cannot change
// under the user.
void RegisterFrame::openEditFrame(Mode mode)
{
    m_unknownCommit = {};
    m_mode = mode;
    m_buttonBar->hide();
    m_editFrame->show();
    updateListEnabled();
    emit editingChanged(true);
}

void RegisterFrame::closeEditFrame()
{
    m_unknownCommit = {};
    const bool wasEditing = m_mode != Mode::Browsing;
    m_mode = Mode::Browsing;
    m_editFrame->hide();
    m_buttonBar->show();
    updateListEnabled();
    if (wasEditing)
        emit editingChanged(false);
}

bool RegisterFrame::save()
{
    if (m_mode == Mode::Browsing)
        return false;
    // What the edit frame's boxes work out when left is worked out again for them as they stand.
    if (!platform::workOutBeforeSave(m_editFrame))
        return false;
    for (const RegisterFrameField& field : m_fields) {
        if (!field.problem)
            continue;
        if (const QString problem = field.problem(); !problem.isEmpty()) {
            platform::tellError(problem, QStringLiteral("ERRO"));
            return false;
        }
    }
    if (!validate())
        return false;

    const bool inserting = m_mode == Mode::Adding;
    // The entry's earlier save met a lost COMMIT answer the server could not settle then: asked
    // now, and nothing is saved again while it cannot say.
    if (m_unknownCommit && settleUnknownCommit(m_unknownCommit.ask()) != platform::CommitOutcome::Aborted)
        return false;
    platform::ColumnValues values;
    for (const RegisterFrameField& field : m_fields) {
        if (field.value)
            values.emplace_back(field.column, field.value());
    }
    addColumns(values, inserting);

    std::optional<qint64> written;
    try {
        written = writeRow(inserting ? 0 : m_editedRowId, std::move(values));
    } catch (const DocumentRefused& refused) {
        // The edited row (or what it hangs off) went away or changed on another workstation.
        showError(m_options.saveFailureText, refused.message());
        if (!inserting)
            reloadAfterRefusal();
        return false;
    } catch (const platform::DatabaseError& error) {
        // A value already stored is named by the caption of the box that edits its column.
        showError(m_options.saveFailureText, error.userText([this](const QString& column) {
            for (const RegisterFrameField& field : m_fields) {
                if (field.control && field.column.compare(column, Qt::CaseInsensitive) == 0)
                    return boxCaption(field.control, QString());
            }
            return QString();
        }));
        // Whether the save was stored is not known where it was sent: the server is asked, and
        // the window shows what is stored once it says; until then it saves nothing of the entry.
        if (error.failure() == platform::DatabaseFailure::OutcomeUnknown) {
            m_unknownCommit = platform::lastUnknownCommit();
            // Shown only once the server said committed; an entry left meanwhile shows the list.
            platform::showWhatIsStored(this, [this] {
                if (m_unknownCommit)
                    (void)settleUnknownCommit(platform::CommitOutcome::Committed);
                else
                    loadList();
            });
        }
        return false;
    } catch (const std::exception& error) {
        showError(m_options.saveFailureText, QString::fromUtf8(error.what()));
        return false;
    }
    if (!written)
        return false;
    const qint64 key = *written;
    if (m_options.keepEditingAfterSave) {
        editStoredRow(key);
        afterSave(key, inserting);
        markSaved();
        return true;
    }
    clearFields();
    loadList();
    closeEditFrame();
    // The row just edited was the chosen one and stays chosen (unless the window's clear
    // routine forgets it); a new row is not chosen.
    if (!inserting && !m_options.clearResetsCurrentRow)
        selectRow(key);
    afterSave(key, inserting);
    markSaved();
    return true;
}

// The boxes show the row as stored, and the next save updates it.
void RegisterFrame::editStoredRow(qint64 key)
{
    loadList();
    m_editedRowId = key;
    m_mode = Mode::Editing;
    clearFields();
    static_cast<void>(loadRow());
    selectRow(key);
    followList();
    updateListEnabled();
    markSaved();
}

// The entry's save whose COMMIT answer was lost, as the server said. Committed: the frame shows
// what is stored (a new row as after a save, open for editing where rows are edited, closed where
// they are not, so a further click updates it or cannot be made; an edited row read afresh).
// Aborted: the entry stays as typed, and the next save stores it. Unknown: nothing is shown or
// saved; the clerk reads that the outcome is still unknown.
platform::CommitOutcome RegisterFrame::settleUnknownCommit(platform::CommitOutcome outcome)
{
    if (outcome == platform::CommitOutcome::Unknown)
        showError(m_options.saveFailureText, platform::DatabaseError::sentence(platform::DatabaseFailure::OutcomeStillUnknown));
    else if (outcome == platform::CommitOutcome::Committed)
        showStoredOfUnknownCommit();
    if (outcome != platform::CommitOutcome::Unknown)
        m_unknownCommit = {};
    return outcome;
}

void RegisterFrame::showStoredOfUnknownCommit()
{
    if (m_mode == Mode::Editing) {
        reloadAfterRefusal();
        return;
    }
    const std::optional<qint64> key = m_unknownCommit.insertInto(m_options.table);
    if (key && m_options.rowsEditable) {
        editStoredRow(*key);
    } else {
        clearFields();
        loadList();
        closeEditFrame();
    }
    markSaved();
}

// Nothing was written. A row another workstation saved meanwhile is shown as stored and stays
// open for editing; a row it deleted keeps the frame and what was typed, so the user can copy
// it before leaving with VOLTAR.
void RegisterFrame::reloadAfterRefusal()
{
    const qint64 key = m_editedRowId;
    std::optional<platform::Row> stored;
    try {
        stored = key != 0 ? data().row(key) : std::nullopt;
    } catch (const platform::DatabaseError&) {
        return;
    }
    if (!stored || stored->flag(QStringLiteral("EXCLUIDO")) || m_mode != Mode::Editing)
        return;
    loadList();
    clearFields();
    m_editedRowId = key;
    static_cast<void>(loadRow());
    selectRow(key);
    followList();
    updateListEnabled();
    markSaved();
}

void RegisterFrame::back()
{
    // VOLTAR drops the typed record on purpose.
    clearFields();
    closeEditFrame();
    markSaved();
}

void RegisterFrame::remove()
{
    if (m_mode != Mode::Browsing || m_locked || !m_options.offersDelete)
        return;
    const qint64 key = m_currentRowId;
    const platform::MessageRequest question{deleteQuestion(key), m_options.deleteQuestionTitle, platform::MessageIcon::Question,
                                            platform::MessageButtons::YesNo, 2};
    if (key == 0) {
        if (m_options.askDeleteWithoutRow && platform::dialogs().message(question) == platform::DialogAnswer::Yes)
            loadList();
        return;
    }
    if (platform::dialogs().message(question) != platform::DialogAnswer::Yes)
        return;
    try {
        if (!removeRow(key))
            return;
    } catch (const platform::DatabaseError& error) {
        if (!explainFailedDelete(key, error))
            showError(QStringLiteral("O registro não foi excluído."), error.userText());
        return;
    }
    loadList();
    afterDelete(key);
}

// A click beside the rows: the list's click signal is not raised there.
void RegisterFrame::clickedBelowRows()
{
    if (m_list->rowCount() == 0 && !m_options.emptyListClickMessage.isEmpty())
        platform::tellError(m_options.emptyListClickMessage);
    else if (m_list->rowCount() > 0 && m_list->currentKey() == 0 && !m_options.noRowChosenClickMessage.isEmpty())
        platform::tellError(m_options.noRowChosenClickMessage);
    if (m_options.clickLoadsRow) {
        followList();
        loadClickedRow();
    }
}

bool RegisterFrame::eventFilter(QObject* watched, QEvent* event)
{
    // A child frame leaves Enter and Esc to the window it is part of.
    if (isChild() && event->type() == QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    return platform::FormBase::eventFilter(watched, event);
}

void RegisterFrame::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    if (m_listLoaded)
        return;
    m_listLoaded = true;
    if (isChild())
        return;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame && frame->mdiArea()) {
        // Opens at its size hint, within the main window.
        const QSize area = frame->mdiArea()->viewport()->size();
        const QSize wanted = frame->sizeHint().expandedTo(frame->minimumSizeHint());
        frame->resize(std::min(wanted.width(), std::max(area.width(), frame->minimumSizeHint().width())),
                      std::min(wanted.height(), std::max(area.height(), frame->minimumSizeHint().height())));
        frame->move(0, 0);
        CENTRALIZA_FORM(frame->mdiArea(), this);
    }
    closeEditFrame();
    loadList();
}

} // namespace common
