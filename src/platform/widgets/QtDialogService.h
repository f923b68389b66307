#pragma once

#include "platform/widgets/DialogService.h"

namespace platform {

// The real dialogs: Qt's message box, input dialog and file dialogs, parented to the
// active window so they stay modal over it.
class QtDialogService : public DialogService {
public:
    DialogAnswer message(const MessageRequest& request) override;
    std::optional<QString> input(const InputRequest& request) override;
    QString openFile(const FileRequest& request) override;
    QString saveFile(const FileRequest& request) override;
    bool print(QPrinter& printer, const PrintRequest& request) override;

    // "Desc|*.a;*.b|Other|*.c" becomes "Desc (*.a *.b);;Other (*.c)". A description that
    // already ends with its patterns in brackets ("JPEG (*.jpg)") is not given them twice.
    static QString translateFilter(const QString& filter);
};

} // namespace platform
