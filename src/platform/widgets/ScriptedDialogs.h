#pragma once

#include "platform/widgets/DialogService.h"

#include <deque>
#include <vector>

namespace platform {

// Test double of the dialog service: answers from queues the test filled, and keeps every
// request so the test can check what the user would have been asked. A question with no
// scripted answer throws std::logic_error naming it, so a test never passes on a question
// it did not expect. Messages that only have an OK button need no script: they are
// answered Ok (and recorded) without taking an answer from the queue.
class ScriptedDialogs : public DialogService {
public:
    void answerMessage(DialogAnswer answer);
    // std::nullopt scripts a cancelled input box.
    void answerInput(std::optional<QString> answer);
    // Serves the open and the save dialogs in the order asked; the empty text is a cancel.
    void answerFile(const QString& path);
    // The print dialog: std::nullopt cancels it, the empty text prints on the printer it was
    // given, a path prints to that PDF file (the dialog's "print to file").
    void answerPrint(std::optional<QString> pdfFile);

    DialogAnswer message(const MessageRequest& request) override;
    std::optional<QString> input(const InputRequest& request) override;
    QString openFile(const FileRequest& request) override;
    QString saveFile(const FileRequest& request) override;
    bool print(QPrinter& printer, const PrintRequest& request) override;

    const std::vector<MessageRequest>& messages() const { return m_messages; }
    const std::vector<InputRequest>& inputs() const { return m_inputs; }
    const std::vector<FileRequest>& openRequests() const { return m_openRequests; }
    const std::vector<FileRequest>& saveRequests() const { return m_saveRequests; }
    const std::vector<PrintRequest>& printRequests() const { return m_printRequests; }

    // Scripted answers nobody asked for yet.
    [[nodiscard]] std::size_t pendingAnswers() const;

private:
    QString nextFile(const char* kind, const FileRequest& request);

    std::deque<DialogAnswer> m_messageAnswers;
    std::deque<std::optional<QString>> m_inputAnswers;
    std::deque<QString> m_fileAnswers;
    std::deque<std::optional<QString>> m_printAnswers;
    std::vector<MessageRequest> m_messages;
    std::vector<InputRequest> m_inputs;
    std::vector<FileRequest> m_openRequests;
    std::vector<FileRequest> m_saveRequests;
    std::vector<PrintRequest> m_printRequests;
};

} // namespace platform
