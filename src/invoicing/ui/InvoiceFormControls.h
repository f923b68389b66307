#pragma once

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>

#include "platform/widgets/ActionOfButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ShownText.h"

// The small controls of the invoice window's pages, built and read alike.
namespace invoicing {

inline QLineEdit* makeInvoiceBox(const QString& objectName)
{
    auto* box = new QLineEdit;
    box->setObjectName(objectName);
    return box;
}

inline platform::ComboBox* makeInvoiceCombo(const QString& objectName)
{
    auto* combo = new platform::ComboBox;
    combo->setObjectName(objectName);
    combo->setMinimumContentsLength(8);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

// A picture button of the old window, known by its hint: the hint is its text and tool tip.
inline QPushButton* makeInvoiceButton(const QString& objectName, const QString& hint)
{
    auto* button = new QPushButton(hint);
    button->setObjectName(objectName);
    button->setToolTip(hint);
    return button;
}

// The invoice window's button that stores the page or entry it sits in, as every save is known.
inline QPushButton* makeInvoiceSaveButton(const QString& objectName, const QString& hint)
{
    QPushButton* button = makeInvoiceButton(objectName, hint);
    platform::tellMadeFor(button, platform::ButtonAction::Save);
    return button;
}

// A caption over its control, in the grid's cell (row, column) of label/control pairs.
inline void addCaptioned(QGridLayout* grid, int row, int column, const QString& caption, QWidget* control, int span = 1)
{
    grid->addWidget(new QLabel(caption), row * 2, column, 1, span);
    grid->addWidget(control, row * 2 + 1, column, 1, span);
}

// Writes the text a box, a combo or a multi-line box shows (platform::shownText reads it).
inline void setControlText(QWidget* control, const QString& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(control)) {
        edit->setPlainText(text);
    } else if (auto* box = qobject_cast<QLineEdit*>(control)) {
        box->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    }
}

} // namespace invoicing
