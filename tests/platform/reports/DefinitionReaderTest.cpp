/*
 * Checks how DefinitionReader::read turns report XML into a definition, and which XML it refuses.
 * One full sample is read and its parts are compared, including values the XML does not spell out.
 * Then a list of broken or forbidden variants goes through the same call, and each must end in a
 * ReportError. Both tests pass the name x.rpt, which the error text has to repeat.
 */
#include "platform/reports/DefinitionReader.h"
#include "platform/reports/ReportError.h"

#include <gtest/gtest.h>

using platform::reports::DefinitionReader;
using platform::reports::ReportError;
using platform::reports::TotalKind;
using platform::reports::ValueKind;

namespace {

// The CDATA section lets the query hold a bare "<" without breaking the XML. {selection} and :end
// are still placeholders here: reading a definition needs no database and no values.
const char* kValid = R"(<?xml version="1.0" encoding="UTF-8"?>
<report title="Faturamento por data" orientation="landscape" period="range">
  <query company="NOTA_FISCAL_SAIDA.ID_EMPRESA"><![CDATA[
    SELECT N.DATA_EMISSAO, I.DESCRI_ITEM, I.VALOR_SUBTOTAL FROM NOTA_FISCAL_SAIDA N
      JOIN NOTA_FISCAL_SAIDA_ITENS I ON I.ID_NOTA_FISCAL_SAIDA = N.ID_NOTA_FISCAL_SAIDA
     WHERE {selection} AND N.DATA_EMISSAO < :end ORDER BY N.DATA_EMISSAO
  ]]></query>
  <formula name="Saldo">{I.QUANTIDADE} - {I.QUANTIDADE}</formula>
  <group key="DATA_EMISSAO" caption="Emissão" kind="date"/>
  <column field="DESCRI_ITEM" caption="Produto" width="60"/>
  <column field="VALOR_SUBTOTAL" caption="Valor" width="25" kind="number" total="sum"/>
  <subreport file="Sub.rpt" caption="Itens"><parameter name="nota" column="ID_NOTA_FISCAL_SAIDA"/></subreport>
</report>)";

TEST(DefinitionReader, ReadsEveryPart)
{
    const auto d = DefinitionReader::read(kValid, QStringLiteral("x.rpt"));
    EXPECT_EQ(d.title, QStringLiteral("Faturamento por data"));
    EXPECT_TRUE(d.landscape);
    EXPECT_EQ(d.companyColumn, QStringLiteral("NOTA_FISCAL_SAIDA.ID_EMPRESA"));
    // The size checks are ASSERTs because the lines after them index into the list.
    ASSERT_EQ(d.columns.size(), 2u);
    EXPECT_EQ(d.columns[1].kind, ValueKind::Number);
    EXPECT_EQ(d.columns[1].total, TotalKind::Sum);
    // The sample sets neither alignment nor mask on this column, so the reader has to supply both
    // for a number.
    EXPECT_EQ(d.columns[1].alignment, Qt::AlignRight);
    EXPECT_EQ(d.columns[1].mask, QStringLiteral("###,##0.00"));
    ASSERT_EQ(d.groups.size(), 1u);
    EXPECT_EQ(d.groups[0].kind, ValueKind::Date);
    ASSERT_EQ(d.subreports.size(), 1u);
    EXPECT_EQ(d.subreports[0].parameters.at(0).second, QStringLiteral("ID_NOTA_FISCAL_SAIDA"));
    EXPECT_EQ(d.tables(), (QStringList { QStringLiteral("NOTA_FISCAL_SAIDA"), QStringLiteral("NOTA_FISCAL_SAIDA_ITENS") }));
}

// Definitions are data: a document type declaration, an entity, a query that writes or that
// could carry a second statement, are refused with a message naming the file.
TEST(DefinitionReader, RefusesWhatIsNotData)
{
    // A sound query and column, put in wherever a case has %1, so that the refusal must come from
    // what surrounds them: a missing title, another root element, a negative width, a sum over
    // text, a subreport path that climbs out of its folder or a missing end tag.
    const QString query = QStringLiteral("<query>SELECT A FROM T WHERE {selection}</query><column field=\"A\"/>");
    const std::vector<QString> refused = {
        QStringLiteral("<!DOCTYPE report [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><report title=\"t\">%1</report>").arg(query),
        QStringLiteral("<report title=\"t\"><query>SELECT &x; FROM T</query><column field=\"A\"/></report>"),
        QStringLiteral("<report title=\"t\"><query>DELETE FROM ITEM</query><column field=\"A\"/></report>"),
        QStringLiteral("<report title=\"t\"><query>SELECT A FROM T; DROP TABLE ITEM</query><column field=\"A\"/></report>"),
        QStringLiteral("<report title=\"t\"><query>SELECT A FROM T -- x</query><column field=\"A\"/></report>"),
        QStringLiteral("<report title=\"t\"><query>WITH x AS (SELECT 1) UPDATE T SET A = 1</query><column field=\"A\"/></report>"),
        QStringLiteral("<report title=\"t\">%1<script/></report>").arg(query),
        QStringLiteral("<report title=\"t\"><query>SELECT A FROM T</query></report>"),
        QStringLiteral("<report>%1</report>").arg(query),
        QStringLiteral("<relatorio title=\"t\">%1</relatorio>").arg(query),
        QStringLiteral("<report title=\"t\">%1<column field=\"A; DROP\"/></report>").arg(query),
        QStringLiteral("<report title=\"t\">%1<column field=\"A\" width=\"-3\"/></report>").arg(query),
        QStringLiteral("<report title=\"t\">%1<column field=\"A\" kind=\"text\" total=\"sum\"/></report>").arg(query),
        QStringLiteral("<report title=\"t\">%1<subreport file=\"../x.rpt\"/></report>").arg(query),
        QStringLiteral("<report title=\"t\">%1").arg(query),
        QStringLiteral("not xml at all"),
    };
    for (const QString& xml : refused) {
        // Coming back from read is the failure. ADD_FAILURE does not end the test, so the loop
        // goes on to the next text.
        try {
            static_cast<void>(DefinitionReader::read(xml.toUtf8(), QStringLiteral("x.rpt")));
            ADD_FAILURE() << "accepted: " << xml.toStdString();
        } catch (const ReportError& e) {
            // The name is found only if the reader puts its second argument into the message.
            EXPECT_TRUE(e.text().contains(QStringLiteral("x.rpt"))) << e.text().toStdString();
        }
    }
}

} // namespace
