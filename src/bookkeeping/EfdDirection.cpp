/*
 * Holds what separates the two directions of the export: view names, key and partner columns, the
 * date expression and the document type condition. The efdSources result is passed on to
 * efdPeriodFilter, whose placeholders efdPeriodValues fills.
 */
#include "bookkeeping/EfdDirection.h"

#include "platform/text/FileNameText.h"

namespace bookkeeping {

QString COLUNA_DATA_EFD(EfdDirection direction)
{
    return direction == EfdDirection::Exits ? QStringLiteral("DATA_SAIDA") : QStringLiteral("DATA_ENTRADA");
}

EfdSources efdSources(EfdDirection direction)
{
    if (direction == EfdDirection::Exits) {
        // The two empty members mean no limit by type: efdDocumentsLeftOut returns at once on an
        // empty condition.
        return {QStringLiteral("CON_EFD_C100"), QStringLiteral("CON_EFD_C170"), QStringLiteral("ID_NOTA_FISCAL_SAIDA"),
            QStringLiteral("ID_ENTIDADE_CLIENTE"), QStringLiteral("COALESCE(d.DATA_SAIDA, d.DATA_EMISSAO)"), QString(), {}};
    }
    // The fiscal documents block C holds: notas fiscais 01 and 1B, the producer's 04, NF-e 55
    // and NFC-e 65.
    const QStringList taken {QStringLiteral("01"), QStringLiteral("1B"), QStringLiteral("04"), QStringLiteral("55"),
        QStringLiteral("65")};
    // The condition and the list come from the same codes, so the notice to the clerk names
    // exactly the types the SQL takes.
    return {QStringLiteral("CON_EFD_C100_Entradas"), QStringLiteral("CON_EFD_C170_Entradas"),
        QStringLiteral("ID_NOTA_FISCAL_ENTRADA"), QStringLiteral("ID_ENTIDADE"), QStringLiteral("d.DATA_ENTRADA"),
        QStringLiteral("d.COD_TIPO_DOC IN ('%1')").arg(taken.join(QStringLiteral("', '"))), taken};
}

QString efdPeriodFilter(const EfdSources& sources)
{
    // The three placeholders bind by position, so efdPeriodValues must keep the order start, end,
    // company.
    return QStringLiteral("%1 >= ? AND %1 <= ? AND d.ID_EMPRESA = ?").arg(sources.periodDate);
}

QVariantList efdPeriodValues(const EfdPeriod& period)
{
    return {period.start, period.end, period.companyId};
}

QString proposedEfdFileName(const QString& companyName, EfdDirection direction, const QDate& today)
{
    // Only the name part goes through safeFileName, so the slash after BLOCO_C stays a folder
    // separator.
    QString namePart = companyName.left(10);
    namePart.replace(QLatin1Char(' '), QLatin1Char('_'));
    const QString word = direction == EfdDirection::Exits ? QStringLiteral("_C100_Saidas_") : QStringLiteral("_C100_Entradas_");
    return QStringLiteral("BLOCO_C/") + platform::safeFileName(namePart) + word + today.toString(QStringLiteral("dd_MM_yyyy"))
        + QStringLiteral("-.txt");
}

} // namespace bookkeeping
