#pragma once

#include <QWidget>

class QKeyEvent;

namespace platform {

// Base of every business window. It previews the keys of all its controls, as the old
// windows did: Enter moves to the next control (multi-line editors keep their new line, and
// Ctrl+Enter breaks the line there too; push buttons are clicked) and Esc closes the window
// where the window says so. The apostrophe and quote keys type their characters ("D'Ávila",
// "Pau d'Alho"): every value reaches the database bound, never inside the SQL text. Its text
// boxes never hold a NUL character: one typed, pasted or set by the program is dropped, so no
// stored text is cut short by it.
class FormBase : public QWidget {
    Q_OBJECT
public:
    explicit FormBase(QWidget* parent = nullptr);

    // Closes the window: the MDI subwindow that shows it, or the window itself.
    void closeWindow();

protected:
    // Esc closes the window (nothing is asked, nothing is saved); off unless set.
    void setClosesOnEscape(bool closes) { m_closesOnEscape = closes; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void watch(QObject* object);
    [[nodiscard]] bool previewKey(QWidget* target, QKeyEvent* event);

    bool m_closesOnEscape = false;
};

} // namespace platform
