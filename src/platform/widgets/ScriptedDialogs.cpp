/*
 * Answers dialogs from memory instead of showing them. Each call records its request, then, except
 * for OK-only messages, takes the oldest answer from the queue for its kind, or throws when that
 * queue is empty. Order matters only within a queue, and the open and save dialogs share one.
 * Answers must be queued before the tested code asks, since no call waits.
 */
#include "platform/widgets/ScriptedDialogs.h"

#include <QPrinter>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace platform {

namespace {

std::vector<DialogAnswer> allowedAnswers(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return {DialogAnswer::Ok};
    case MessageButtons::OkCancel:
        return {DialogAnswer::Ok, DialogAnswer::Cancel};
    case MessageButtons::AbortRetryIgnore:
        return {DialogAnswer::Abort, DialogAnswer::Retry, DialogAnswer::Ignore};
    case MessageButtons::YesNoCancel:
        return {DialogAnswer::Yes, DialogAnswer::No, DialogAnswer::Cancel};
    case MessageButtons::YesNo:
        return {DialogAnswer::Yes, DialogAnswer::No};
    case MessageButtons::RetryCancel:
        return {DialogAnswer::Retry, DialogAnswer::Cancel};
    }
    // An empty list makes message() reject whatever answer was scripted.
    return {};
}

// Callers read the front of a queue right after their empty check, so this must never return.
[[noreturn]] void unexpected(const std::string& what, const QString& text)
{
    throw std::logic_error(what + ": \"" + text.toStdString() + "\"");
}

} // namespace

void ScriptedDialogs::answerMessage(DialogAnswer answer)
{
    m_messageAnswers.push_back(answer);
}

void ScriptedDialogs::answerInput(std::optional<QString> answer)
{
    m_inputAnswers.push_back(std::move(answer));
}

void ScriptedDialogs::answerFile(const QString& path)
{
    m_fileAnswers.push_back(path);
}

void ScriptedDialogs::answerPrint(std::optional<QString> pdfFile)
{
    m_printAnswers.push_back(std::move(pdfFile));
}

DialogAnswer ScriptedDialogs::message(const MessageRequest& request)
{
    // Recorded before anything can throw, so a failing question still appears in messages().
    m_messages.push_back(request);
    if (request.buttons == MessageButtons::Ok)
        return DialogAnswer::Ok;
    if (m_messageAnswers.empty())
        unexpected("unscripted message", request.text);
    const DialogAnswer answer = m_messageAnswers.front();
    // Taken off before the check: a Cancel scripted for a YesNo message throws and is used up.
    m_messageAnswers.pop_front();
    const auto allowed = allowedAnswers(request.buttons);
    if (std::find(allowed.begin(), allowed.end(), answer) == allowed.end())
        unexpected("scripted answer is not one of the buttons of message", request.text);
    return answer;
}

std::optional<QString> ScriptedDialogs::input(const InputRequest& request)
{
    m_inputs.push_back(request);
    if (m_inputAnswers.empty())
        unexpected("unscripted input box", request.prompt);
    auto answer = std::move(m_inputAnswers.front());
    m_inputAnswers.pop_front();
    return answer;
}

QString ScriptedDialogs::openFile(const FileRequest& request)
{
    m_openRequests.push_back(request);
    return nextFile("unscripted open-file dialog", request);
}

QString ScriptedDialogs::saveFile(const FileRequest& request)
{
    m_saveRequests.push_back(request);
    return nextFile("unscripted save-file dialog", request);
}

bool ScriptedDialogs::print(QPrinter& printer, const PrintRequest& request)
{
    m_printRequests.push_back(request);
    if (m_printAnswers.empty())
        unexpected("unscripted print dialog", request.document);
    const std::optional<QString> answer = std::move(m_printAnswers.front());
    m_printAnswers.pop_front();
    // A cancel leaves the printer as it was.
    if (!answer)
        return false;
    if (!answer->isEmpty()) {
        // Setting the format explicitly gives a PDF even when the file name has another suffix.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*answer);
    }
    return true;
}

QString ScriptedDialogs::nextFile(const char* kind, const FileRequest& request)
{
    // An untitled dialog is named by its filter in the error.
    if (m_fileAnswers.empty())
        unexpected(kind, request.title.isEmpty() ? request.filter : request.title);
    QString path = m_fileAnswers.front();
    m_fileAnswers.pop_front();
    return path;
}

std::size_t ScriptedDialogs::pendingAnswers() const
{
    // Two messages scripted and one asked leaves 1; zero means the script was used up.
    return m_messageAnswers.size() + m_inputAnswers.size() + m_fileAnswers.size() + m_printAnswers.size();
}

} // namespace platform
