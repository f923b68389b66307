/*
 * Sets up the locale, Qt's translations and the wheel rule at construction, then passes each event
 * through one guard. notify() hands the base class's delivery to deliverGuarded(), which turns an
 * escaping exception into text for showEscapedError() and returns false.
 */
#include "shell/ui/QuintaraApplication.h"

#include "platform/data/DatabaseError.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/WheelRule.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtDebug>

#include <exception>

namespace shell {

using namespace Qt::StringLiterals;

namespace {

void showEscapedError(const QString& detail)
{
    // This runs inside a catch clause of deliverGuarded(), which no longer protects it: an
    // exception from the message box would leave notify(), so it falls back to the log.
    try {
        platform::tellFailure(u"Ocorreu um erro e a operação foi interrompida."_s, detail);
    } catch (...) {
        // Nothing more can be shown; the program still goes on.
        qCritical().noquote() << detail;
    }
}

} // namespace

QuintaraApplication::QuintaraApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    platform::installWheelRule(*this);
    if (!usePortuguese())
        qWarning("Qt's pt_BR translations were not found: Qt's own texts stay in English.");
}

bool QuintaraApplication::notify(QObject* receiver, QEvent* event)
{
    return deliverGuarded([&] { return QApplication::notify(receiver, event); });
}

bool QuintaraApplication::usePortuguese()
{
    const QLocale portuguese(QLocale::Portuguese, QLocale::Brazil);
    // Set before the translations are tried, so dates and numbers follow pt_BR even when this
    // returns false.
    QLocale::setDefault(portuguese);
    // Owned by the application: it lives as long as the texts it translates.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // The locale overload builds the file name from prefix and separator, trying qt_pt_BR before
    // shorter forms such as qt_pt.
    if (!translator->load(portuguese, u"qt"_s, u"_"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

bool QuintaraApplication::deliverGuarded(const std::function<bool()>& deliver)
{
    try {
        // Clauses are tried in order, so a DatabaseError is shown with its userText() before the
        // general ones are considered.
        return deliver();
    } catch (const platform::DatabaseError& error) {
        showEscapedError(error.userText());
    } catch (const std::exception& error) {
        showEscapedError(QString::fromUtf8(error.what()));
    } catch (...) {
        showEscapedError(u"Erro desconhecido."_s);
    }
    return false;
}

} // namespace shell
