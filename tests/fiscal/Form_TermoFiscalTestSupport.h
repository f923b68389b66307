#pragma once

#include "TestSession.h"
#include "WindowDriver.h"

#include "platform/widgets/ScopedDialogs.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

class QWidget;

namespace platform {
class ListView;
}

namespace fiscal_text_test {

using testing_support::typeKeys;

// A 100-character text holding an apostrophe and a double quote, the marks that once had to
// be kept out of the SQL text.
[[nodiscard]] QString quotedHundredCharacters();

// The fiscal text registers (terms, operation natures) driven as a user does, on a throwaway
// database of the engine the test runs on, with scripted dialogs and a logged user.
class TextRegisterWindowTest : public ::testing::Test {
protected:
    static inline const QDate kServerDate {2026, 5, 4};
    static inline const QString kUser = QStringLiteral("ana");

    TextRegisterWindowTest();

    platform::Database& db() { return m_run.db(); }
    qint64 count(const QString& sql, const QVariantList& params = {});
    qint64 addRow(const QString& table, const QString& key, const QString& column, const QString& text);

    template <typename T> T* find(QWidget& window, const QString& name) { return testing_support::find<T>(window, name); }
    // Clicks a shown, enabled button; fails the test otherwise.
    void click(QWidget& window, const QString& button);
    // Replaces a line box's text by typing.
    void type(QWidget& window, const QString& box, const QString& text);
    void clickRow(QWidget& window, const QString& list, int row);
    void doubleClickRow(QWidget& window, const QString& list, int row);
    // A click on the list below its last row.
    void clickBesideRows(QWidget& window, const QString& list);
    [[nodiscard]] QStringList column(QWidget& window, const QString& list, int column);
    [[nodiscard]] int rowWith(QWidget& window, const QString& list, const QString& text);

    testing_support::TestSession m_run;
    platform::ScopedDialogs m_dialogs;
};

} // namespace fiscal_text_test
