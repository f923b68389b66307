#include "common/ui/RegisterFrame.h"

#include "common/ui/WindowRoutines.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/DateText.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "common/Session.h"

#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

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
    setClosesOnEscape(true);
    m_list->setObjectName(m_options.listName);
    m_list->addColumn(QStringLiteral("ID"), 0);
    m_list->setColumnHidden(0, true);
    connect(m_list, &QAbstractItemView::clicked, this, &RegisterFrame::listClicked);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &RegisterFrame::listDoubleClicked);
    m_list->viewport()->installEventFilter(this); // a click where no row is

    m_buttonBar->setObjectName(m_options.buttonBarName);
    m_buttonBar->setFrameShape(QFrame::NoFrame);
    auto* bar = new QHBoxLayout(m_buttonBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addStretch();
    connect(addButton(m_buttonBar, m_options.deleteButtonName, QStringLiteral("EXCLUIR"), platform::ButtonAction::Delete),
            &QPushButton::clicked, this, &RegisterFrame::remove);
    connect(addButton(m_buttonBar, m_options.addButtonName, QStringLiteral("ADICIONAR"), platform::ButtonAction::Add),
            &QPushButton::clicked, this, &RegisterFrame::add);

    m_editFrame->setObjectName(m_options.editFrameName);
    auto* edit = new QHBoxLayout(m_editFrame);
    edit->addLayout(m_fieldsLayout, 1);
    connect(addButton(m_editFrame, m_options.backButtonName, QStringLiteral("VOLTAR"), platform::ButtonAction::Back),
            &QPushButton::clicked, this, &RegisterFrame::back);
    connect(addButton(m_editFrame, m_options.saveButtonName, m_options.saveTooltip,
                      m_options.saveTooltip == QStringLiteral("SALVAR") ? platform::ButtonAction::Save : platform::ButtonAction::Confirm),
            &QPushButton::clicked, this, [this] { static_cast<void>(save()); });
    m_editFrame->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_buttonBar);
    layout->addWidget(m_editFrame);
}

RegisterFrame::~RegisterFrame() = default;

QPushButton* RegisterFrame::addButton(QWidget* parent, const QString& name, const QString& tooltip, platform::ButtonAction action)
{
    QPushButton* button = platform::makeActionButton(parent, name, action, tooltip);
    parent->layout()->addWidget(button);
    return button;
}

RegisterFrameData& RegisterFrame::data()
{
    if (!m_data)
        m_data = std::make_unique<RegisterFrameData>(common::currentSession().database(), m_options.table, m_options.keyColumn,
                                                     m_options.auditColumns);
    return *m_data;
}

void RegisterFrame::addListColumn(const QString& caption, int width, const QString& column)
{
    addListColumn(caption, width, [column](const platform::RowReader& row) { return displayText(row.value(column)); });
}

void RegisterFrame::addListColumn(const QString& caption, int width, std::function<QString(const platform::RowReader&)> text)
{
    m_columns.push_back({caption, width, std::move(text)});
    m_list->addColumn(caption, width);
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

void RegisterFrame::addEditControl(const QString& label, QWidget* control)
{
    const int column = m_controlCount++;
    if (!label.isEmpty())
        m_fieldsLayout->addWidget(new QLabel(label), 0, column);
    m_fieldsLayout->addWidget(control, 1, column);
}

void RegisterFrame::addField(RegisterFrameField field)
{
    m_fields.push_back(std::move(field));
}

void RegisterFrame::addColumns(platform::ColumnValues&, bool) { }

void RegisterFrame::saveRelated(platform::Database&, qint64, bool) { }

void RegisterFrame::afterSave(qint64, bool) { }

void RegisterFrame::afterLoad(const platform::RowReader&) { }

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

void RegisterFrame::showError(const QString& what, const QString& detail)
{
    platform::tellFailure(what, detail);
}

void RegisterFrame::loadList()
{
    m_list->clear();
    try {
        platform::Query rows = data().liveRows(m_options.orderBy);
        std::vector<platform::ListRow> items;
        while (rows.next())
            items.push_back(listRow(rows));
        m_list->appendRows(std::move(items));
    } catch (const platform::DatabaseError& error) {
        showError(QStringLiteral("Não foi possível carregar a lista."), error.userText());
    }
}

void RegisterFrame::clearFields()
{
    for (const RegisterFrameField& field : m_fields)
        field.clear();
    if (m_options.clearResetsCurrentRow)
        m_currentRowId = 0;
}

void RegisterFrame::listClicked()
{
    m_currentRowId = m_list->currentKey();
}

void RegisterFrame::listDoubleClicked()
{
    if (m_currentRowId == 0)
        return;
    listClicked();
    if (m_currentRowId == 0)
        return;
    m_editedRowId = m_currentRowId;
    if (m_options.clearBeforeLoad)
        clearFields();
    loadRow();
    openEditFrame(Mode::Editing);
}

void RegisterFrame::loadRow()
{
    try {
        const std::optional<platform::Row> row = data().row(m_editedRowId);
        if (!row)
            return;
        for (const RegisterFrameField& field : m_fields) {
            const QVariant stored = row->value(field.column);
            if (!isNullOrEmpty(stored))
                field.show(stored);
        }
        afterLoad(*row);
    } catch (const platform::DatabaseError& error) {
        showError(QStringLiteral("Não foi possível carregar o registro."), error.userText());
    }
}

void RegisterFrame::add()
{
    if (m_options.clearOnAdd)
        clearFields();
    if (m_options.addResetsCurrentRow)
        m_currentRowId = 0;
    m_editedRowId = 0;
    openEditFrame(Mode::Adding);
    prepareNew();
}

// The list stays locked while the edit frame is open, so the row being edited cannot change
// under the user.
void RegisterFrame::openEditFrame(Mode mode)
{
    m_mode = mode;
    m_buttonBar->hide();
    m_editFrame->show();
    m_list->setEnabled(mode == Mode::Adding && !m_options.lockListWhileAdding);
}

void RegisterFrame::closeEditFrame()
{
    m_mode = Mode::Browsing;
    m_editFrame->hide();
    m_buttonBar->show();
    m_list->setEnabled(true);
}

bool RegisterFrame::save()
{
    if (m_mode == Mode::Browsing)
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
    platform::ColumnValues values;
    for (const RegisterFrameField& field : m_fields)
        values.emplace_back(field.column, field.value());
    addColumns(values, inserting);

    qint64 key = 0;
    try {
        key = data().save(inserting ? 0 : m_editedRowId, std::move(values), AuditStamp::fromSession(),
                          [this](platform::Database& db, qint64 saved, bool inserted) { saveRelated(db, saved, inserted); });
    } catch (const platform::DatabaseError& error) {
        showError(QStringLiteral("O registro não foi salvo."), error.userText());
        return false;
    } catch (const std::exception& error) {
        showError(QStringLiteral("O registro não foi salvo."), QString::fromUtf8(error.what()));
        return false;
    }
    clearFields();
    loadList();
    closeEditFrame();
    afterSave(key, inserting);
    return true;
}

void RegisterFrame::back()
{
    clearFields();
    closeEditFrame();
}

void RegisterFrame::remove()
{
    if (m_mode != Mode::Browsing)
        return;
    const platform::MessageRequest question{m_options.deleteQuestion, QStringLiteral("EXCLUINDO"), platform::MessageIcon::Question,
                                            platform::MessageButtons::YesNo, 2};
    if (m_currentRowId == 0) {
        if (m_options.askDeleteWithoutRow && platform::dialogs().message(question) == platform::DialogAnswer::Yes)
            loadList();
        return;
    }
    if (platform::dialogs().message(question) != platform::DialogAnswer::Yes)
        return;
    const qint64 key = m_currentRowId;
    try {
        if (m_options.hardDelete)
            static_cast<void>(data().remove(key)); // a row already gone is as good as deleted
        else
            data().softDelete(key, AuditStamp::fromSession());
    } catch (const platform::DatabaseError& error) {
        if (!explainFailedDelete(key, error))
            showError(QStringLiteral("O registro não foi excluído."), error.userText());
        return;
    }
    // The deleted row is no longer in the list, so it can no longer be the chosen one.
    m_currentRowId = 0;
    loadList();
    afterDelete(key);
}

bool RegisterFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == m_list->viewport() && m_list->rowCount() == 0
        && !m_options.emptyListClickMessage.isEmpty()) {
        platform::tellError(m_options.emptyListClickMessage);
    }
    return platform::FormBase::eventFilter(watched, event);
}

void RegisterFrame::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame && frame->mdiArea()) {
        frame->move(0, 0);
        CENTRALIZA_FORM(frame->mdiArea(), this);
    }
    closeEditFrame();
    loadList();
}

} // namespace common
