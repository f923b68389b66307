#pragma once

#include <QWidget>

class QKeyEvent;

namespace platform {

// Base of every business window. It previews the keys of all its controls, as the old
// windows did: Enter moves to the next control (multi-line editors keep their new line,
// push buttons are clicked) and Esc is handed to escapePressed() so each window decides what
// it means. The apostrophe and quote keys type their characters ("D'Ávila", "Pau d'Alho"):
// every value reaches the database bound, never inside the SQL text.
class FormBase : public QWidget {
    Q_OBJECT
public:
    explicit FormBase(QWidget* parent = nullptr);

protected:
    // Does nothing unless the window gives Esc a meaning.
    virtual void escapePressed();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void watch(QObject* object);
    [[nodiscard]] bool previewKey(QWidget* target, QKeyEvent* event);
};

} // namespace platform
