#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;
class QWidget;

namespace platform {

enum class MessageIcon { None, Critical, Question, Exclamation, Information };
enum class MessageButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class DialogAnswer { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

// The request members all have defaults, so a request names only what it sets.

// A message box as the windows word it: text, title, icon, buttons and which of the
// buttons (1, 2 or 3, left to right) is the default.
struct MessageRequest {
    QString text {};
    QString title {};
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    int defaultButton = 1;

    bool operator==(const MessageRequest&) const = default;
};

// An input box: prompt, title and the proposed answer.
struct InputRequest {
    QString prompt {};
    QString title {};
    QString proposed {};

    bool operator==(const InputRequest&) const = default;
};

// A file dialog. The filter uses the "Description|*.a;*.b|Other|*.c" form the windows
// are written with; the dialog service translates it for Qt.
struct FileRequest {
    QString title {};
    QString filter {};
    QString folder {};
    QString fileName {};

    bool operator==(const FileRequest&) const = default;
};

// A print dialog for a document of pageCount pages: the user picks a printer (or printing to a
// PDF file) and the pages, and the printer given is set up as chosen.
struct PrintRequest {
    QString document {};
    int pageCount = 0;

    bool operator==(const PrintRequest&) const = default;
};

// Every question the program asks the user goes through one service, so that tests can
// script the answers and read back what was asked.
class DialogService {
public:
    virtual ~DialogService() = default;
    virtual DialogAnswer message(const MessageRequest& request) = 0;
    // The typed text, or nothing when the user cancelled.
    virtual std::optional<QString> input(const InputRequest& request) = 0;
    // The chosen path, or the empty text when the user cancelled.
    virtual QString openFile(const FileRequest& request) = 0;
    virtual QString saveFile(const FileRequest& request) = 0;
    // True when the user chose to print; false when cancelled.
    virtual bool print(QPrinter& printer, const PrintRequest& request) = 0;
};

// The service in use: the Qt one unless a test installed its own, each question checked to be
// asked outside any unit of work of the calling thread.
DialogService& dialogs();
// The service installed, as asked through dialogs().
DialogService& installedDialogs();
// Called, besides the log, when a question is asked while a unit of work is open on the calling
// thread (the tests make it a failure); nothing by default.
void setQuestionInsideUnitHandler(void (*handler)());
// Installs a service (not owned); nullptr restores the Qt one.
void setDialogs(DialogService* service);

// The windows' usual confirmation: a question with Yes and No, No being the default.
DialogAnswer askYesNo(const QString& text, const QString& title);

// The windows' usual messages, with the OK button alone and the title the window's text
// gives ("ERRO." where it names none).
void tell(const QString& text, const QString& title, MessageIcon icon);
void tellError(const QString& text, const QString& title = QStringLiteral("ERRO."));
// A step that failed: what was not done, a blank line, and why (the database layer's
// sentence). A save whose outcome is unknown (the connection went during its COMMIT) is told
// by that sentence alone, never as not done.
void tellFailure(const QString& what, const QString& why, const QString& title = QStringLiteral("ERRO."));

} // namespace platform
