/*
 * Gives each test a fresh database and a header that passes the required-field check, so that a
 * test changes just the box it is about. A test passes filledHeader() to the record under test
 * with m_stamp as the author of the save, then reads the result through db(). storedInvoice() goes
 * around that path and inserts a row directly, without the checks of a save.
 */
#pragma once

#include "FullSchema.h"
#include "TestDatabase.h"

#include "invoicing/InvoiceHeaderRecord.h"

#include <gtest/gtest.h>

namespace invoicing_test {

// A throwaway database with the whole schema and two companies, and the header a user fills
// before the first save.
class InvoiceHeaderFixture : public ::testing::Test {
protected:
    static constexpr qint64 kCompany = 1;
    static constexpr qint64 kOtherCompany = 2;

    platform::Database& db() { return m_database.db(); }

    // A stored invoice of the company, written directly.
    qint64 storedInvoice(qint64 company, const QVariant& number, const platform::ColumnValues& more = {})
    {
        platform::ColumnValues values { { QStringLiteral("ID_EMPRESA"), company }, { QStringLiteral("NUMERO_NFe"), number } };
        // The extra columns are appended and not merged, so they must not repeat the company or
        // the number.
        values.insert(values.end(), more.begin(), more.end());
        return db().insert(QStringLiteral("NOTA_FISCAL_SAIDA"), QStringLiteral("ID_NOTA_FISCAL_SAIDA"), values);
    }

    // Counts the invoices of both companies.
    qint64 countInvoices() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM NOTA_FISCAL_SAIDA")).toLongLong(); }

    // The values are texts as typed in the window. The exit time has no seconds, so it reads back
    // as 09:30:00. The customer is a bare id; no such row is created here.
    static invoicing::InvoiceHeader filledHeader(const QString& number)
    {
        invoicing::InvoiceHeader header;
        header.NUMERO_NFe = number;
        header.DATA_EMISSAO = QStringLiteral("10/03/2024");
        header.HORA_EMISSAO = QStringLiteral("09:15:00");
        header.DATA_SAIDA = QStringLiteral("10/03/2024");
        header.HORA_SAIDA = QStringLiteral("09:30");
        header.SERIE = QStringLiteral("1");
        header.TIPO_OPERACAO = QStringLiteral("1 - Saida");
        header.DESTINO_OPERACAO = QStringLiteral("1 - Operação interna");
        header.TIPO_EMISSAO = QStringLiteral("1 - Emissão normal");
        header.FINALIDADE_EMISSAO = QStringLiteral("1 - NFe Normal");
        header.CONSUMIDOR_FINAL = QStringLiteral("0 - Normal");
        header.TIPO_PAGAMENTO = QStringLiteral("1 - Pagamento à prazo");
        header.MEIO_PAGAMENTO = QStringLiteral("15 - Boleto Bancário");
        header.MEIO_PAGAMENTO_DESCRICAO = QStringLiteral("Boleto Bancário");
        header.MODALIDADE_FRETE = QStringLiteral("0 - do emitente");
        header.ID_ENTIDADE_CLIENTE = 7;
        return header;
    }

    // A fixed date, time and user let tests compare the stored stamps exactly.
    const common::AuditStamp m_stamp { QDate(2024, 3, 10), QTime(9, 40, 0), QStringLiteral("ana") };
    testing_support::TestDatabase m_database { testing_support::fullSchemaTemplate() };
};

} // namespace invoicing_test
