#include "platform/widgets/DialogService.h"

#include "platform/widgets/QtDialogService.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"

namespace platform {

namespace {
DialogService* g_installed = nullptr;

} // namespace

DialogService& installedDialogs()
{
    static QtDialogService qtDialogs;
    return g_installed ? *g_installed : qtDialogs;
}

namespace {

void (*g_questionInsideUnit)() = nullptr;

// Every question is asked outside a unit of work: a unit never waits for the clerk, so the
// server may end one that goes quiet (a COMMIT the network swallowed) after its idle limit, and
// no other workstation waits on rows a question holds.
void checkNoUnitOpen()
{
    if (Transaction::openOnThisThread() == 0)
        return;
    qCritical("a question is asked inside a unit of work");
    if (g_questionInsideUnit)
        g_questionInsideUnit();
}

// The installed service, each question checked first.
class UnitFreeDialogs final : public DialogService {
public:
    DialogAnswer message(const MessageRequest& request) override
    {
        checkNoUnitOpen();
        return installedDialogs().message(request);
    }
    std::optional<QString> input(const InputRequest& request) override
    {
        checkNoUnitOpen();
        return installedDialogs().input(request);
    }
    QString openFile(const FileRequest& request) override
    {
        checkNoUnitOpen();
        return installedDialogs().openFile(request);
    }
    QString saveFile(const FileRequest& request) override
    {
        checkNoUnitOpen();
        return installedDialogs().saveFile(request);
    }
    bool print(QPrinter& printer, const PrintRequest& request) override
    {
        checkNoUnitOpen();
        return installedDialogs().print(printer, request);
    }
};
} // namespace

DialogService& dialogs()
{
    static UnitFreeDialogs checked;
    return checked;
}

void setQuestionInsideUnitHandler(void (*handler)())
{
    g_questionInsideUnit = handler;
}

void setDialogs(DialogService* service)
{
    // The checked service asks the installed one: installing it would ask itself.
    g_installed = service == &dialogs() ? nullptr : service;
}

DialogAnswer askYesNo(const QString& text, const QString& title)
{
    MessageRequest request;
    request.text = text;
    request.title = title;
    request.icon = MessageIcon::Question;
    request.buttons = MessageButtons::YesNo;
    request.defaultButton = 2;
    return dialogs().message(request);
}

void tell(const QString& text, const QString& title, MessageIcon icon)
{
    dialogs().message({.text = text, .title = title, .icon = icon});
}

void tellError(const QString& text, const QString& title)
{
    tell(text, title, MessageIcon::Critical);
}

void tellFailure(const QString& what, const QString& why, const QString& title)
{
    // A save whose COMMIT answer was lost may have been written: what the window would say was
    // not done is not known, so the clerk reads the unknown outcome alone.
    if (DatabaseError::tellsOutcomeUnknown(why)) {
        tellError(why, title);
        return;
    }
    tellError(what + QStringLiteral("\n\n") + why, title);
}

} // namespace platform
