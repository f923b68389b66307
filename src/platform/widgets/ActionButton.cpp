/*
 * Builds buttons whose icon follows from a ButtonAction and records that action on the button, so
 * other code can ask what it does without reading its caption. The icon is looked up in the
 * desktop theme by name, with a fallback prepared beforehand from the application's style or
 * painted here. makeSaveButton builds on makeActionButton and then overwrites the recorded action,
 * so picture and purpose can differ. The record is a dynamic property holding the enum's number,
 * written by tellMadeFor and read by madeFor.
 */
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ActionOfButton.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

#include <optional>

namespace platform {

namespace {

struct IconSource {
    const char* themeName;
    // Empty where the style is not asked and drawnIcon supplies the fallback.
    std::optional<QStyle::StandardPixmap> standard;
};

IconSource sourceOf(ButtonAction action)
{
    switch (action) {
    case ButtonAction::Add:
        return {"list-add", std::nullopt};
    case ButtonAction::Delete:
        return {"edit-delete", QStyle::SP_TrashIcon};
    case ButtonAction::Save:
        return {"document-save", QStyle::SP_DialogSaveButton};
    case ButtonAction::Confirm:
        return {"dialog-ok-apply", QStyle::SP_DialogApplyButton};
    case ButtonAction::Back:
        return {"go-previous", QStyle::SP_ArrowBack};
    case ButtonAction::Close:
        return {"window-close", QStyle::SP_DialogCloseButton};
    case ButtonAction::Cancel:
        return {"dialog-cancel", QStyle::SP_DialogCancelButton};
    case ButtonAction::Refresh:
        return {"view-refresh", QStyle::SP_BrowserReload};
    case ButtonAction::Print:
        return {"document-print", std::nullopt};
    case ButtonAction::Search:
        return {"edit-find", std::nullopt};
    case ButtonAction::Edit:
        return {"document-edit", std::nullopt};
    case ButtonAction::Open:
        return {"document-open", QStyle::SP_DialogOpenButton};
    case ButtonAction::Download:
        return {"go-down", QStyle::SP_ArrowDown};
    case ButtonAction::Enter:
        return {"go-next", QStyle::SP_DialogOkButton};
    }
    // Reached only by a value outside the enum, since each enumerator returns above; the empty
    // optional then sends actionIcon to drawnIcon, which paints its default circle.
    return {"", std::nullopt};
}

// The actions Qt has no picture for are drawn in plain strokes: a plus, a printer, a
// magnifying glass, a pencil.
QIcon drawnIcon(ButtonAction action)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x2e, 0x5e, 0x9e), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (action) {
    case ButtonAction::Add:
        p.setPen(QPen(QColor(0x2e, 0x8b, 0x3e), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(16, 5, 16, 27);
        p.drawLine(5, 16, 27, 16);
        break;
    case ButtonAction::Print:
        p.drawRect(9, 4, 14, 8);     // paper going in
        p.drawRoundedRect(4, 12, 24, 11, 2, 2);
        p.drawRect(9, 20, 14, 8);    // paper coming out
        break;
    case ButtonAction::Search:
        p.drawEllipse(QPointF(13, 13), 8, 8);
        p.drawLine(19, 19, 28, 28);
        break;
    case ButtonAction::Edit: {
        QPainterPath pencil;
        pencil.moveTo(6, 26);
        pencil.lineTo(8, 19);
        pencil.lineTo(22, 5);
        pencil.lineTo(27, 10);
        pencil.lineTo(13, 24);
        pencil.closeSubpath();
        p.drawPath(pencil);
        break;
    }
    default:
        // Also serves an action whose style icon came back null, such as Delete under a style that
        // has no trash picture.
        p.drawEllipse(QPointF(16, 16), 10, 10);
        break;
    }
    return QIcon(pixmap);
}

} // namespace

QIcon actionIcon(ButtonAction action)
{
    const IconSource source = sourceOf(action);
    // The fallback is built on every call, even when the theme has the icon, because fromTheme
    // takes it ready made.
    QIcon fallback = source.standard ? QApplication::style()->standardIcon(*source.standard) : drawnIcon(action);
    if (fallback.isNull())
        fallback = drawnIcon(action);
    return QIcon::fromTheme(QString::fromLatin1(source.themeName), fallback);
}

namespace {

const char* const kActionProperty = "quintaraButtonAction";

} // namespace

QPushButton* makeActionButton(QWidget* parent, const QString& objectName, ButtonAction action, const QString& caption,
                              ButtonText text)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setIcon(actionIcon(action));
    button->setToolTip(caption);
    tellMadeFor(button, action);
    // Without text on the button, the caption still reaches assistive tools as its accessible
    // name.
    if (text == ButtonText::Shown)
        button->setText(caption);
    else
        button->setAccessibleName(caption);
    return button;
}

QPushButton* makeSaveButton(QWidget* parent, const QString& objectName, const QString& caption, ButtonAction picture, ButtonText text)
{
    QPushButton* button = makeActionButton(parent, objectName, picture, caption, text);
    // Must come after makeActionButton, which records the picture's action: with picture Confirm
    // the property first says Confirm and then Save, so madeFor(button, ButtonAction::Confirm) is
    // false afterwards.
    tellMadeFor(button, ButtonAction::Save);
    return button;
}

bool madeFor(const QAbstractButton* button, ButtonAction action)
{
    const QVariant made = button->property(kActionProperty);
    // An unset property converts to 0, which is also the number of Add; without the validity check
    // an unmarked button would pass for an Add button.
    return made.isValid() && made.toInt() == static_cast<int>(action);
}

void tellMadeFor(QAbstractButton* button, ButtonAction action)
{
    button->setProperty(kActionProperty, static_cast<int>(action));
}

} // namespace platform
