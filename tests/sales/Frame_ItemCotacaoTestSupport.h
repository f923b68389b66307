#pragma once

#include "TestSession.h"

#include "platform/text/Decimal.h"
#include "platform/widgets/ScopedDialogs.h"
#include "sales/ui/Frame_ItemCotacao.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace sales_test {

// The quotation lines frame hosted in a bare widget, as the quotation window hosts it, on a
// throwaway database: a logged company, a quotation, scripted dialogs and the user's moves.
class Frame_ItemCotacaoTest : public ::testing::Test {
protected:
    Frame_ItemCotacaoTest();

    platform::Database& db() { return m_session.db(); }
    qint64 quotation();
    qint64 item(const QString& description, const char* venda);
    qint64 addStructure(qint64 parent, qint64 child, const char* quantity);
    // Builds the frame (its combos read the database then) on the quotation.
    void open(qint64 idOrcamento);
    void type(const QString& box, const QString& text);
    // Types into the box and leaves it, as the Tab key would.
    void enter(const QString& box, const QString& text);
    [[nodiscard]] QString text(const QString& box);
    void click(const QString& button);
    void pick(const QString& combo, const QString& entry);
    void doubleClickRow(const QString& list, int row);
    void clickRow(const QString& list, int row);
    [[nodiscard]] int rows(const QString& list);
    [[nodiscard]] QString cell(const QString& list, int row, int column);
    [[nodiscard]] QString lastMessage();
    [[nodiscard]] platform::Decimal stored(const QString& sql, const QVariantList& params = {});
    [[nodiscard]] qint64 count(const QString& sql, const QVariantList& params = {});
    // A new line confirmed from the price boxes; its key.
    qint64 confirmLine(const QString& original, const QString& discount, const QString& quantity, const QString& freight = {},
                       const QString& other = {}, const QString& description = {});

    testing_support::TestSession m_session;
    platform::ScopedDialogs m_dialogs;
    qint64 m_empresa = 0;
    qint64 m_orcamento = 0;
    QWidget m_host;
    sales::Frame_ItemCotacao* m_frame = nullptr;
    std::unique_ptr<QSignalSpy> m_linesChanged;
};

} // namespace sales_test
