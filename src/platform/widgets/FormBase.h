#pragma once

#include <QStringList>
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
// Esc never drops work: a window holding unsaved changes asks "Deseja sair sem salvar?" (No the
// default) before it closes. Work is what its record boxes show against what they showed when the
// window last loaded, added or saved its record (markSaved(), and a save click that stored
// something), however it got there: typing, the mouse, the wheel, a pick, a value worked out
// from these. A box back at that value is no work.
class FormBase : public QWidget {
    Q_OBJECT
public:
    explicit FormBase(QWidget* parent = nullptr);

    // Closes the window: the MDI subwindow that shows it, or the window itself.
    void closeWindow();

    // Whether the window holds changes not saved yet: by default, a record box showing something
    // else than at the last markSaved(). A window with an editing state of its own narrows it.
    [[nodiscard]] virtual bool hasUnsavedChanges() const;

    // Esc on a window holding unsaved changes: asks, and true when the user chose to leave them.
    [[nodiscard]] static bool confirmLeavingUnsaved();
    // The program's end or the log-off over work held in the windows of those titles: asks once,
    // naming them and telling what stays stored all the same (kept), and true when the user chose
    // to leave it all.
    [[nodiscard]] static bool confirmLeavingUnsavedIn(const QStringList& windowTitles, const QStringList& kept = {});

    // How the application shows what is stored in a window whose click met a COMMIT of unknown
    // outcome and that did not reload it itself (it opens the window afresh), once that click
    // is over, or once the server says that COMMIT stored its unit.
    static void showStoredAfterUnknownOutcome(std::function<void(FormBase*)> show);

protected:
    // Esc closes the window (asking first while it holds unsaved changes); off unless set.
    void setClosesOnEscape(bool closes) { m_closesOnEscape = closes; }
    // The record was loaded, added or saved, or its changes dropped on purpose: what the boxes
    // show once the calling routine is done with them is what leaving compares with; all of
    // them, or those of one panel (a line entry saved on its own, a record loaded into one panel).
    void markSaved(const QWidget* panel = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void watch(QObject* object);
    void watchBeforeScrollArea(QWidget* widget);
    [[nodiscard]] bool previewKey(QWidget* target, QKeyEvent* event);
    // The user acts on the window: boxes made since its last snapshot take what they show.
    void noteUserAction(const QWidget* target, const QEvent* event);

    bool m_closesOnEscape = false;
};

} // namespace platform
