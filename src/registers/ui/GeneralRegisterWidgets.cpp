/*
 * Builds a picture button and a list with a hidden key column, both created as children of the
 * given parent.
 */
#include "registers/ui/GeneralRegisterWidgets.h"

#include "platform/widgets/ListView.h"

#include <QLayout>
#include <QPushButton>

namespace registers {

QPushButton* addPictureButton(QWidget* parent, const QString& objectName, const QString& tooltip, platform::ButtonAction action)
{
    QPushButton* button = platform::makeActionButton(parent, objectName, action, tooltip);
    // A parent without a layout still owns the button, but the caller then has to position it.
    if (parent->layout())
        parent->layout()->addWidget(button);
    return button;
}

platform::ListView* makeKeyedList(
    QWidget* parent, const QString& objectName, const QString& keyCaption, std::initializer_list<std::pair<QString, int>> columns)
{
    auto* list = new platform::ListView(parent);
    list->setObjectName(objectName);
    // The key takes column 0, so the caller's own columns count from 1.
    list->addColumn(keyCaption, 0);
    list->setColumnHidden(0, true);
    for (const auto& [caption, width] : columns)
        list->addColumn(caption, width);
    return list;
}

} // namespace registers
