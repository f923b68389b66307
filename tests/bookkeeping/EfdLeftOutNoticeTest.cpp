#include "bookkeeping/EfdLeftOutDocuments.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The notice of the documents an entries run leaves out for their type: one in the singular,
// none at all gives none, and a long list names twenty and counts the rest.
TEST(EfdLeftOutNotice, NamesEachDocumentAndWhyAndCountsWhatItDoesNotName)
{
    const bookkeeping::EfdSources entries = bookkeeping::efdSources(bookkeeping::EfdDirection::Entries);
    EXPECT_EQ(bookkeeping::efdLeftOutNotice({}, entries), QString());
    EXPECT_EQ(bookkeeping::efdLeftOutNotice({{u"7"_s, QString(), QString()}}, entries),
        u"Esta nota de entrada do período ficou fora do arquivo, porque o Tipo de Documento dela não é um dos que o "
        u"arquivo leva (01, 1B, 04, 55 ou 65):\n"
        u"\nNota 7, fornecedor não informado: sem Tipo de Documento."
        u"\n\nPara incluí-la, escolha o Tipo de Documento da nota em \"NFe Recebimento › Lançar NFe Recebimento\" e gere o "
        u"arquivo de novo."_s);

    std::vector<bookkeeping::EfdLeftOutDocument> many;
    for (int i = 1; i <= 23; ++i)
        many.push_back({QString::number(i), u"Fornecedor %1"_s.arg(i), u"57"_s});
    const QString notice = bookkeeping::efdLeftOutNotice(many, entries);
    EXPECT_TRUE(notice.startsWith(u"Estas 23 notas de entrada do período ficaram fora do arquivo"_s)) << notice.toStdString();
    EXPECT_TRUE(notice.contains(u"\nNota 20, fornecedor Fornecedor 20: Tipo de Documento 57.\nE mais 3 notas.\n"_s))
        << notice.toStdString();
    EXPECT_FALSE(notice.contains(u"Nota 21,"_s));
}

} // namespace
