#pragma once

#include "platform/widgets/ListRow.h"

#include "platform/widgets/ActionButton.h"
#include <QString>
#include <QStyle>

#include <initializer_list>
#include <utility>

class QPushButton;
class QWidget;

namespace platform {
class ListView;
}

// Small builders shared by the windows of this area that are laid out as the register
// windows without being built on their frame (companies of a group, personnel, rates panel).
namespace registers {

// A picture button without caption, its word as tooltip, added to the parent's layout.
QPushButton* addPictureButton(QWidget* parent, const QString& objectName, const QString& tooltip, platform::ButtonAction action);

// A list whose first column ("ID" or "id") is the hidden key; widths in pixels.
platform::ListView* makeKeyedList(
    QWidget* parent, const QString& objectName, const QString& keyCaption, std::initializer_list<std::pair<QString, int>> columns);

} // namespace registers
