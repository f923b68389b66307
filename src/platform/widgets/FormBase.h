#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QKeyEvent;

namespace platform {

// Base of every business window. It previews the keys of all its controls, as the old
// windows did: Enter moves to the next control (multi-line editors keep their new line, and
// Ctrl+Enter breaks the line there too; push buttons are clicked) and Esc closes the window
// where the window says so. The apostrophe and quote keys type their characters ("D'Ávila",
// "Pau d'Alho"): every value reaches the database bound, never inside the SQL text. Its text
// boxes never hold a NUL character: one typed, pasted or set by the program is dropped, so no
// stored text is cut short by it.
// Esc never drops typed work: a window holding unsaved changes asks "Deseja sair sem salvar?"
// (No the default) before it closes. Typing into any of its boxes counts as a change until the
// window says its work is saved, loaded afresh or dropped (markSaved()).
class FormBase : public QWidget {
    Q_OBJECT
public:
    explicit FormBase(QWidget* parent = nullptr);

    // Closes the window: the MDI subwindow that shows it, or the window itself.
    void closeWindow();

    // Whether the window holds changes not saved yet: by default, typing since the last
    // markSaved(). A window with an editing state of its own narrows it.
    [[nodiscard]] virtual bool hasUnsavedChanges() const;

    // Esc on a window holding unsaved changes: asks, and true when the user chose to leave them.
    [[nodiscard]] static bool confirmLeavingUnsaved();

    // How the application shows what is stored in a window whose click met a COMMIT of unknown
    // outcome and that did not reload it itself (it opens the window afresh), once that click
    // is over, or once the server says that COMMIT stored its unit.
    static void showStoredAfterUnknownOutcome(std::function<void(FormBase*)> show);

protected:
    // Esc closes the window (asking first while it holds unsaved changes); off unless set.
    void setClosesOnEscape(bool closes) { m_closesOnEscape = closes; }
    // The typed work was saved, replaced by a load, or dropped on purpose: all of it, or
    // only what was typed into the boxes of one part (a line entry saved on its own).
    void markSaved(const QWidget* part = nullptr);
    // Typing into this box (a search, a filter) changes nothing a close could lose.
    void ignoreTypingIn(QWidget* box);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void watch(QObject* object);
    [[nodiscard]] bool previewKey(QWidget* target, QKeyEvent* event);

    void noteTyping(QWidget* target, const QKeyEvent* event);

    bool m_closesOnEscape = false;
    // The boxes typed into since their work was last saved.
    QList<QPointer<QWidget>> m_typed;
};

} // namespace platform
