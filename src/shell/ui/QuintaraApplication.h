#pragma once

#include <QApplication>

#include <functional>

namespace shell {

// The program's application object. Qt's own texts (Yes/No, OK/Cancel, the file dialog, the
// text boxes' context menu) speak Portuguese and pt_BR is the default locale. The wheel follows
// the program's one rule for every window (installWheelRule()). Every event is
// delivered under a last-resort guard: an error a window let escape from one of its event
// handlers is shown and the program goes on, instead of ending with it.
class QuintaraApplication : public QApplication {
public:
    QuintaraApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Makes pt_BR the default locale and installs Qt's pt_BR translations (Debian package
    // qt6-translations-l10n) on the running application. False when they could not be loaded:
    // the program then runs with Qt's English texts.
    static bool usePortuguese();

    // Runs one delivery; an exception escaping it is shown (title "ERRO.") and the event
    // counts as not handled.
    static bool deliverGuarded(const std::function<bool()>& deliver);
};

} // namespace shell
