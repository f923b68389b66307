#pragma once

#include "OutsideFileCheck.h"
#include "TestSession.h"

#include "RecordingQuestions.h"

#include "nfe_text/NfeTxtWriter.h"

#include <QTemporaryDir>

namespace nfe_text_test {

// The invoice of the layout's reference example, written straight into the tables of a
// throwaway database: "Metalúrgica Exemplo Ltda" sells three items to "Comércio Mineiro de
// Ferragens Ltda", invoice id 42, number 1234, with a carrier, two titles and the settings of
// GA02 and ZD. Tests change rows to reach the other cases.
class NfeFixture {
public:
    static constexpr qint64 kInvoiceId = 42;

    NfeFixture();

    platform::Database& db() { return m_session.db(); }
    testing_support::TestSession& session() { return m_session; }

    // Options of a run: the fixture's company, São Paulo's time zone, 05/03/2024, folders of
    // the test's own.
    nfe_text::NfeRunOptions options(nfe_text::NfeLayout layout = nfe_text::NfeLayout::Current) const;
    QString outputFolder() const { return m_output.path(); }
    QString desktopFolder() const { return m_desktop.path(); }
    QString outputPath(const QString& name = QStringLiteral("nfe.txt")) const { return m_output.filePath(name); }

    // Runs the writer, answering the save dialog with outputPath() (and the XML dialog with
    // `key` when asked); the lines of the file written, empty when none was.
    QStringList generate(const nfe_text::NfeRunOptions& options, RecordingQuestions& questions, const QString& key = {});
    QStringList generate(nfe_text::NfeLayout layout = nfe_text::NfeLayout::Current);

    // Works the invoice's totals out again from its items, as every item save does, keeping
    // what the invoice bills (TT_VALOR_FATURA) as the test left it.
    void refreshTotals();
    // Changes one column of a row.
    void set(const QString& table, const QString& key, qint64 id, const QString& column, const QVariant& value);
    // A reference row's key by its code (added when missing).
    qint64 code(const QString& table, const QString& key, const QString& column, const QString& value);
    // A live address of a partner.
    qint64 address(qint64 idEntidade, const QString& type, const QString& street, const QString& number,
        const QString& city, const QString& uf);

    qint64 companyId = 0;
    qint64 emitterId = 0;
    qint64 emitterAddressId = 0;
    qint64 recipientId = 0;
    qint64 recipientAddressId = 0;
    qint64 carrierId = 0;
    qint64 itemIds[3] = {};
    qint64 titleIds[2] = {};
    // Whether a text the test stored holds a "?", which the file's check then takes as typed.
    testing_support::QuestionMarks questionMarks = testing_support::QuestionMarks::None;

private:
    void writeReferenceRows();
    void writeParties();
    void writeInvoice();
    void writeItems();
    void writeTitles();

    testing_support::TestSession m_session;
    QTemporaryDir m_output;
    QTemporaryDir m_desktop;
    qint64 m_cities[3] = {};
    qint64 m_states[2] = {};
    qint64 m_brazil = 0;
};

// The file's lines as the writer wrote them (CR LF), the file checked as every file for an
// outside reader is (testing_support::checkedOutsideFileLines).
QStringList fileLines(const QString& path,
    testing_support::QuestionMarks questionMarks = testing_support::QuestionMarks::None);
// The lines of one record.
QStringList records(const QStringList& lines, const QString& identifier);
// The number of fields of a line ("C02|1|" has 1).
int fieldCount(const QString& line);
// The bytes of a file; empty when it is missing.
QByteArray fileBytes(const QString& path);
// A copy of a written file kept under test-artifacts/nfe in the build folder for inspection
// (SQLite run).
void keepArtifact(const QString& path, const char* name);

} // namespace nfe_text_test
