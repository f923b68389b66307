/*
 * Finds the period's documents that the type condition keeps out of the file and words the notice
 * about them. efdDocumentsLeftOut negates the condition held in EfdSources, and efdLeftOutNotice
 * turns its rows into text, taking the accepted codes from the same EfdSources. Both give an empty
 * result when there is nothing to report.
 */
#include "bookkeeping/EfdLeftOutDocuments.h"

#include "platform/data/Database.h"
#include "platform/data/Query.h"

#include <algorithm>

namespace bookkeeping {

namespace {

// Caps the lines that name a document; the rest are only counted.
constexpr int kNamedAtMost = 20;

QString reasonOf(const EfdLeftOutDocument& document)
{
    return document.documentType.isEmpty() ? QStringLiteral("sem Tipo de Documento")
                                           : QStringLiteral("Tipo de Documento %1").arg(document.documentType);
}

// "01, 1B, 04, 55 ou 65".
QString listed(const QStringList& codes)
{
    // With no code or just one there is nothing to put "ou" between, and back() needs a list that
    // is not empty.
    if (codes.size() < 2)
        return codes.join(QString());
    return codes.mid(0, codes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" ou ") + codes.back();
}

} // namespace

std::vector<EfdLeftOutDocument> efdDocumentsLeftOut(platform::Database& db, const EfdSources& sources, const EfdPeriod& period)
{
    // An empty condition would also leave "NOT ()" in the query, which is not valid SQL.
    if (sources.documentTypes.isEmpty())
        return {};
    // A type not chosen is Null, which no IN list takes either.
    const QString sql = QStringLiteral(
        "SELECT d.NUMERO_NFe, d.COD_TIPO_DOC, e.RazaoSocial FROM %1 d LEFT JOIN ENTIDADE e ON e.ID_ENTIDADE = d.%2 "
        "WHERE %3 AND (d.COD_TIPO_DOC IS NULL OR NOT (%4)) "
        "AND EXISTS (SELECT 1 FROM %5 l WHERE l.%6 = d.%6) ORDER BY d.NUMERO_NFe, d.%6")
                            .arg(sources.documents, sources.partner, efdPeriodFilter(sources), sources.documentTypes,
                                sources.lines, sources.documentKey);
    std::vector<EfdLeftOutDocument> documents;
    // The left join keeps documents whose partner has no ENTIDADE row, and the EXISTS drops those
    // without lines. The key in the ORDER BY settles the order of equal numbers.
    platform::Query rows = db.select(sql, efdPeriodValues(period));
    while (rows.next()) {
        // The values follow the member order of EfdLeftOutDocument; all three are QString, so a
        // swap would still compile.
        documents.push_back({rows.text(QStringLiteral("NUMERO_NFe")).trimmed(), rows.text(QStringLiteral("RazaoSocial")).trimmed(),
            rows.text(QStringLiteral("COD_TIPO_DOC")).trimmed()});
    }
    return documents;
}

QString efdLeftOutNotice(const std::vector<EfdLeftOutDocument>& documents, const EfdSources& sources)
{
    if (documents.empty())
        return {};
    QString text = documents.size() == 1
        ? QStringLiteral("Esta nota de entrada do período ficou fora do arquivo, porque o Tipo de Documento dela")
        : QStringLiteral("Estas %1 notas de entrada do período ficaram fora do arquivo, porque o Tipo de Documento delas")
              .arg(documents.size());
    text += QStringLiteral(" não é um dos que o arquivo leva (%1):\n").arg(listed(sources.takenTypes));
    // With 23 documents, 20 are named and the closing line says "E mais 3 notas."; with 21 it
    // takes the singular; up to 20 there is none.
    const int named = std::min(static_cast<int>(documents.size()), kNamedAtMost);
    for (int i = 0; i < named; ++i) {
        const EfdLeftOutDocument& d = documents[static_cast<std::size_t>(i)];
        // The three texts go in through one arg call, so a "%3" inside a supplier's name is not
        // taken for a placeholder.
        text += QStringLiteral("\nNota %1, fornecedor %2: %3.")
                    .arg(d.number, d.supplier.isEmpty() ? QStringLiteral("não informado") : d.supplier, reasonOf(d));
    }
    const int more = static_cast<int>(documents.size()) - named;
    if (more > 0)
        text += more == 1 ? QStringLiteral("\nE mais 1 nota.") : QStringLiteral("\nE mais %1 notas.").arg(more);
    text += documents.size() == 1 ? QStringLiteral("\n\nPara incluí-la, escolha o Tipo de Documento da nota")
                                  : QStringLiteral("\n\nPara incluí-las, escolha o Tipo de Documento de cada nota");
    text += QStringLiteral(" em \"NFe Recebimento › Lançar NFe Recebimento\" e gere o arquivo de novo.");
    return text;
}

} // namespace bookkeeping
