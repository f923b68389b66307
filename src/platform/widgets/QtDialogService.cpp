/*
 * Turns the program's dialog requests into modal Qt dialogs and hands back plain answers. A
 * message goes through two mappings, one for its icon and one for its buttons; the button mapping
 * serves twice, to build the box and to translate the clicked button back. The file dialogs share
 * the start path and the filter translation, and an empty path from them means the user cancelled.
 * Nothing is kept between calls, but print changes the caller's printer.
 */
#include "platform/widgets/QtDialogService.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include <utility>
#include <vector>

namespace platform {

namespace {

using Button = std::pair<QMessageBox::StandardButton, DialogAnswer>;

// The order of each list matters: message() counts the request's default button along it, so
// reordering a case changes which button is preselected.
std::vector<Button> buttonsOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return {{QMessageBox::Ok, DialogAnswer::Ok}};
    case MessageButtons::OkCancel:
        return {{QMessageBox::Ok, DialogAnswer::Ok}, {QMessageBox::Cancel, DialogAnswer::Cancel}};
    case MessageButtons::AbortRetryIgnore:
        return {{QMessageBox::Abort, DialogAnswer::Abort},
                {QMessageBox::Retry, DialogAnswer::Retry},
                {QMessageBox::Ignore, DialogAnswer::Ignore}};
    case MessageButtons::YesNoCancel:
        return {{QMessageBox::Yes, DialogAnswer::Yes},
                {QMessageBox::No, DialogAnswer::No},
                {QMessageBox::Cancel, DialogAnswer::Cancel}};
    case MessageButtons::YesNo:
        return {{QMessageBox::Yes, DialogAnswer::Yes}, {QMessageBox::No, DialogAnswer::No}};
    case MessageButtons::RetryCancel:
        return {{QMessageBox::Retry, DialogAnswer::Retry}, {QMessageBox::Cancel, DialogAnswer::Cancel}};
    }
    // A value no case handles still gets an Ok button, so the user can dismiss the box.
    return {{QMessageBox::Ok, DialogAnswer::Ok}};
}

QMessageBox::Icon iconOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// A box closed without a button (title bar) counts as its cancel-like answer, as it did.
DialogAnswer closedAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return DialogAnswer::Ok;
    case MessageButtons::AbortRetryIgnore:
        return DialogAnswer::Abort;
    case MessageButtons::YesNo:
        return DialogAnswer::No;
    // Covers OkCancel, YesNoCancel and RetryCancel, which all offer Cancel.
    default:
        return DialogAnswer::Cancel;
    }
}

// Folder "docs" and file "a.txt" give "docs/a.txt", while an absolute file name comes out of
// filePath() unchanged. With both empty the path is empty and Qt chooses where to start.
QString startPath(const FileRequest& request)
{
    if (request.fileName.isEmpty())
        return request.folder;
    if (request.folder.isEmpty())
        return request.fileName;
    return QDir(request.folder).filePath(request.fileName);
}

} // namespace

DialogAnswer QtDialogService::message(const MessageRequest& request)
{
    QMessageBox box(iconOf(request.icon), request.title, request.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    const auto buttons = buttonsOf(request.buttons);
    for (const auto& [standard, answer] : buttons)
        box.addButton(standard);
    // The request counts buttons from 1: for YesNo, 2 becomes index 1, which is No. A 0 wraps to a
    // huge unsigned index, so the single comparison below rejects it along with numbers past the
    // end, and Qt then picks the default itself.
    const auto defaultIndex = static_cast<std::size_t>(request.defaultButton - 1);
    if (defaultIndex < buttons.size())
        box.setDefaultButton(buttons[defaultIndex].first);
    box.exec();
    // Without a clicked button this is NoButton, which matches no entry below, so closedAnswer()
    // decides.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& [standard, answer] : buttons) {
        if (standard == clicked)
            return answer;
    }
    return closedAnswer(request.buttons);
}

std::optional<QString> QtDialogService::input(const InputRequest& request)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(request.title);
    dialog.setLabelText(request.prompt);
    dialog.setTextValue(request.proposed);
    // The nullopt keeps a cancel apart from an accepted empty text, which comes back as an empty
    // string.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QString QtDialogService::openFile(const FileRequest& request)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), request.title, startPath(request),
                                        translateFilter(request.filter));
}

QString QtDialogService::saveFile(const FileRequest& request)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), request.title, startPath(request),
                                        translateFilter(request.filter));
}

bool QtDialogService::print(QPrinter& printer, const PrintRequest& request)
{
    // Set before the dialog runs, so the name stays on the printer even when the user cancels.
    printer.setDocName(request.document);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    if (request.pageCount > 0)
        dialog.setMinMax(1, request.pageCount);
    return dialog.exec() == QDialog::Accepted;
}

QString QtDialogService::translateFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Walks the parts in pairs of description and patterns; a last description without patterns is
    // dropped. An empty filter splits into one empty part, so the loop never runs and the result
    // is empty.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            pattern = pattern.trimmed();
        const QString bracketed = QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        if (description.endsWith(bracketed))
            entries << description;
        else if (description.isEmpty())
            entries << bracketed;
        else
            entries << description + QLatin1Char(' ') + bracketed;
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace platform
