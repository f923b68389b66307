#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The two directions of the bookkeeping export: the company's own outgoing invoices, or the
// supplier invoices it received. One design; everything that differs is read from here.
namespace bookkeeping {

enum class EfdDirection { Exits, Entries };

// What a run selects: both days included, one company.
struct EfdPeriod {
    QDate start;
    QDate end;
    qint64 companyId = 0;
};

// The views and columns a direction reads. The period filter compares `periodDate` of the
// documents view (alias "d"): an exit without an exit date counts on its issue date.
struct EfdSources {
    QString documents;   // CON_EFD_C100 / CON_EFD_C100_Entradas
    QString lines;       // CON_EFD_C170 / CON_EFD_C170_Entradas
    QString documentKey; // ID_NOTA_FISCAL_SAIDA / ID_NOTA_FISCAL_ENTRADA
    QString partner;     // ID_ENTIDADE_CLIENTE / ID_ENTIDADE
    QString periodDate;  // an expression over "d"
    QString documentTypes; // the condition on "d" that limits the documents written, or empty
    QStringList takenTypes; // the document types that condition takes ("01", "1B" …), or empty
};

[[nodiscard]] EfdSources efdSources(EfdDirection direction);

// "<periodDate> >= ? AND <periodDate> <= ? AND d.ID_EMPRESA = ?" and its three values.
[[nodiscard]] QString efdPeriodFilter(const EfdSources& sources);
[[nodiscard]] QVariantList efdPeriodValues(const EfdPeriod& period);

// The date column the period filter compares ("DATA_SAIDA" / "DATA_ENTRADA").
[[nodiscard]] QString COLUNA_DATA_EFD(EfdDirection direction);

// The proposed path, relative to the program's data folder: "BLOCO_C/", the first 10
// characters of the company name with blanks as "_" (and whatever a file name cannot hold as
// "_"), "_C100_Saidas_" or "_C100_Entradas_", the day of the export as dd_mm_yyyy, "-.txt".
// "ACME IND LTDA" on 05/03/2024 gives "BLOCO_C/ACME_IND_L_C100_Saidas_05_03_2024-.txt".
[[nodiscard]] QString proposedEfdFileName(const QString& companyName, EfdDirection direction, const QDate& today);

} // namespace bookkeeping
