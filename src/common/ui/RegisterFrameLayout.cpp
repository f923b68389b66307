// How the register frame lays itself out: the edit frame's label-and-field pairs and the Tab
// order through them, and the room the frame asks for, list and edit frame together.
#include "common/ui/RegisterFrame.h"

#include "platform/widgets/ListView.h"
#include "platform/widgets/TabOrder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>

namespace common {

namespace {

// Rows the list shows at the least and when the window opens at its size hint.
constexpr int kMinimumListRows = 4;
constexpr int kMinimumChildListRows = 2;
constexpr int kPreferredListRows = 10;

// A multi-line editor, a tab control or a register frame of the edited row's own lines
// takes a row of its own.
bool isWholeRow(const QWidget* control)
{
    return qobject_cast<const QPlainTextEdit*>(control) || qobject_cast<const QTextEdit*>(control)
        || qobject_cast<const QTabWidget*>(control) || qobject_cast<const RegisterFrame*>(control);
}

} // namespace

QLabel* RegisterFrame::addEditControl(const QString& label, QWidget* control)
{
    // A combo is as wide as its column, not as its longest entry.
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(12);
    }
    QLabel* caption = label.isEmpty() ? nullptr : new QLabel(label, m_editFrame);
    if (caption)
        caption->setBuddy(control);
    m_editControls.push_back({caption, control});
    placeEditControls();
    tabAsPlaced();
    return caption;
}

// Tab goes through the edit frame as the clerk reads it, whatever order its controls were made
// in: the controls row by row as they are placed, then the buttons beside them, the save button
// before VOLTAR.
void RegisterFrame::tabAsPlaced()
{
    QList<QWidget*> order;
    for (const EditControl& item : m_editControls)
        order << item.control;
    order << m_saveButton << m_backButton;
    platform::tabInOrder(order);
}

// Label-and-field pairs fill the rows left to right; a control without a label spans its
// pair, a multi-line editor, a tab control or a nested register frame a whole row of its own.
void RegisterFrame::placeEditControls()
{
    const int count = static_cast<int>(m_editControls.size());
    const int pairs = m_options.editColumns > 0 ? m_options.editColumns : count <= 1 ? 1 : count <= 6 ? 2 : 3;
    for (const EditControl& item : m_editControls) {
        if (item.label)
            m_fieldsLayout->removeWidget(item.label);
        m_fieldsLayout->removeWidget(item.control);
    }
    int row = 0;
    int pair = 0;
    for (const EditControl& item : m_editControls) {
        const bool wide = isWholeRow(item.control);
        if (wide && pair > 0) {
            ++row;
            pair = 0;
        }
        const int column = pair * 2;
        if (wide) {
            if (item.label)
                m_fieldsLayout->addWidget(item.label, row++, 0, 1, pairs * 2);
            m_fieldsLayout->addWidget(item.control, row++, 0, 1, pairs * 2);
            continue;
        }
        if (item.label) {
            m_fieldsLayout->addWidget(item.label, row, column);
            m_fieldsLayout->addWidget(item.control, row, column + 1);
        } else {
            m_fieldsLayout->addWidget(item.control, row, column, 1, 2);
        }
        if (++pair == pairs) {
            ++row;
            pair = 0;
        }
    }
    for (int p = 0; p < pairs; ++p)
        m_fieldsLayout->setColumnStretch(p * 2 + 1, 1);
}

// The strip under the list holds the button bar or, while a row is edited, the edit frame;
// the minimum keeps room for the edit frame, so it never opens crushed, and a child frame
// asks for fewer list rows, leaving room to the window it is part of.
QSize RegisterFrame::minimumSizeHint() const
{
    const QMargins margins = layout()->contentsMargins();
    const int rowHeight = std::max(m_list->fontMetrics().height() + 6, 18);
    const int rows = m_list->header()->sizeHint().height() + (isChild() ? kMinimumChildListRows : kMinimumListRows) * rowHeight
        + 2 * m_list->frameWidth();
    // Nor less than a minimum the window set on the list, or the window holding the frame would
    // squeeze the edit frame's boxes to make up the difference.
    const int listHeight = std::max(rows, m_list->minimumHeight());
    const int strip = std::max(m_buttonBar->sizeHint().height(), m_editFrame->minimumSizeHint().height());
    const int width = std::max({FormBase::minimumSizeHint().width(), m_editFrame->minimumSizeHint().width() + margins.left() + margins.right(),
                                m_buttonBar->sizeHint().width() + margins.left() + margins.right()});
    return {width, listHeight + layout()->spacing() + strip + margins.top() + margins.bottom()};
}

QSize RegisterFrame::sizeHint() const
{
    const QSize minimum = minimumSizeHint();
    const QMargins margins = layout()->contentsMargins();
    const int rowHeight = std::max(m_list->fontMetrics().height() + 6, 18);
    const int columnsWidth = m_list->header()->length() + 2 * m_list->frameWidth() + 24;
    const int width = std::max({minimum.width(), m_editFrame->sizeHint().width() + margins.left() + margins.right(),
                                std::min(columnsWidth, 1200)});
    const int listHeight = m_list->header()->sizeHint().height() + kPreferredListRows * rowHeight + 2 * m_list->frameWidth();
    const int strip = std::max(m_buttonBar->sizeHint().height(), m_editFrame->sizeHint().height());
    return {width, listHeight + layout()->spacing() + strip + margins.top() + margins.bottom()};
}

} // namespace common
