/*
 * Builds in the database one interstate sales invoice with as many lines as the caller asks for,
 * and the options for a run over it. Rows are written in the order their ids are needed: partners,
 * then the company, then the invoice header, then the items that point to it. The totals come last
 * because they are worked out from the item rows already stored. The struct of ids returned by the
 * writing step is what the options are filled from, so that step has to run first.
 */
#include "LargeNfeInvoice.h"

#include "SchemaFixture.h"

#include "invoicing/InvoiceTotals.h"
#include "platform/data/Database.h"

#include <QDir>

#include <stdexcept>

using namespace Qt::StringLiterals;
using schema_fixture::dec;
using schema_fixture::upsert;

namespace nfe_text_fixture {

namespace {

// A partner with its main address in the city of `cityCode`.
qint64 party(platform::Database& db, const platform::ColumnValues& values, const QString& cityCode, const QString& uf,
    const QString& stateCode, const QString& city)
{
    const qint64 id = db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, values);
    // The address below stores ids, so country, state and city rows must exist before it. Each is
    // looked up by its official code or abbreviation, which lets both partners share the one
    // country row.
    const qint64 country = upsert(db, u"PAIS"_s, u"ID_PAIS"_s, u"Cod_Pais"_s, u"1058"_s, {{u"Pais"_s, u"BRASIL"_s}});
    const qint64 state = upsert(db, u"ESTADOS"_s, u"ID_ESTADO"_s, u"UF"_s, uf, {{u"Cod_Estado"_s, stateCode}});
    const qint64 cityId = upsert(db, u"CIDADES"_s, u"ID_CIDADE"_s, u"Cod_Cidade"_s, cityCode, {{u"Cidade"_s, city}, {u"UF"_s, uf}});
    db.insert(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s,
        {{u"ID_ENTIDADE"_s, id}, {u"TIPO_END"_s, u"Principal"_s}, {u"ID_PAIS"_s, country}, {u"Cod_Pais"_s, u"1058"_s},
            {u"ID_ESTADO"_s, state}, {u"ID_CIDADE"_s, cityId}, {u"Cod_Cidade"_s, cityCode}, {u"Rua"_s, u"Rua das Flores"_s},
            {u"Numero"_s, u"100"_s}, {u"Bairro"_s, u"Centro"_s}, {u"CEP"_s, u"01310-100"_s}, {u"EXCLUIDO"_s, false}});
    return id;
}

} // namespace

LargeNfeInvoice writeLargeNfeInvoice(platform::Database& db, int items)
{
    LargeNfeInvoice invoice;
    // Here the id column is also the lookup column, so the row is sure to have id 3 and the
    // emitter below can name it directly.
    upsert(db, u"CRT"_s, u"ID_CRT"_s, u"ID_CRT"_s, 3, {{u"Descricao"_s, u"3 - Regime Normal"_s}});
    invoice.emitterId = party(db,
        {{u"RazaoSocial"_s, u"Metalúrgica Exemplo Ltda"_s}, {u"Fantasia"_s, u"Exemplo"_s}, {u"CNPJ"_s, u"11.222.333/0001-81"_s},
            {u"IE"_s, u"110042490114"_s}, {u"ID_CRT"_s, 3}, {u"EXCLUIDO"_s, false}},
        u"3550308"_s, u"SP"_s, u"35"_s, u"São Paulo"_s);
    invoice.companyId = db.insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, {{u"ID_ENTIDADE"_s, invoice.emitterId}, {u"EXCLUIDO"_s, false}});
    // The customer sits in MG and the emitter in SP, which has to agree with the interstate
    // destination in the header and with CFOP 6101 on the items.
    const qint64 recipient = party(db,
        {{u"RazaoSocial"_s, u"Comércio Mineiro de Ferragens Ltda"_s}, {u"CNPJ"_s, u"34.028.316/0001-03"_s},
            {u"Contribuinte_ICMS"_s, true}, {u"IE"_s, u"0623079040081"_s}, {u"EXCLUIDO"_s, false}},
        u"3106200"_s, u"MG"_s, u"31"_s, u"Belo Horizonte"_s);

    invoice.invoiceId = db.insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s,
        {{u"ID_EMPRESA"_s, invoice.companyId}, {u"MODELO"_s, u"55"_s}, {u"FORMATO_IMPRESSAO"_s, u"1"_s},
            {u"COMPRADOR_PRESENTE"_s, u"1"_s}, {u"PROCESSO_EMISSAO"_s, u"0"_s}, {u"NUMERO_NFe"_s, 1234}, {u"SERIE"_s, 1},
            {u"DATA_EMISSAO"_s, QDate(2024, 3, 5)}, {u"HORA_EMISSAO"_s, QTime(14, 30)},
            {u"NATUREZA_OPERACAO"_s, u"Venda de produção do estabelecimento"_s}, {u"TIPO_OPERACAO"_s, u"1 - Saida"_s},
            {u"DESTINO_OPERACAO"_s, u"2 - Operação interestadual"_s}, {u"TIPO_EMISSAO"_s, u"1 - Emissão normal"_s},
            {u"FINALIDADE_EMISSAO"_s, u"1 - NFe Normal"_s}, {u"CONSUMIDOR_FINAL"_s, u"0 - Normal"_s},
            {u"TIPO_PAGAMENTO"_s, u"0 - Pagamento à vista"_s}, {u"MEIO_PAGAMENTO"_s, u"01 - Dinheiro"_s},
            {u"MODALIDADE_FRETE"_s, u"9 - Sem frete"_s}, {u"ID_ENTIDADE_CLIENTE"_s, recipient},
            {u"TT_VALOR_FATURA"_s, dec("1000")}, {u"EXCLUIDO"_s, false}});

    // Works only for tables whose id column is "ID_" plus the table name, as CFOP gives ID_CFOP.
    // UNIDADES has ID_Unidade, so its row is fetched with a direct call.
    const auto code = [&db](const QString& table, const QString& column, const QString& value) {
        return upsert(db, table, u"ID_"_s + table, column, value);
    };
    const qint64 unit = upsert(db, u"UNIDADES"_s, u"ID_Unidade"_s, u"Unidade"_s, u"UN"_s);
    const qint64 origin = code(u"ORIGEM"_s, u"COD_ORIGEM"_s, u"0"_s);
    const qint64 ncm = code(u"NCM"_s, u"NCM"_s, u"73181500"_s);
    const qint64 cfop = code(u"CFOP"_s, u"CFOP"_s, u"6101"_s);
    const qint64 cst = code(u"CST_ICMS"_s, u"COD_CST_ICMS"_s, u"00"_s);
    // The reference ids are fetched once before the loop, so each turn costs two inserts. With
    // zero items the loop is skipped and the totals are still requested.
    for (int i = 0; i < items; ++i) {
        const qint64 item = db.insert(u"ITEM"_s, u"ID_ITEM"_s,
            {{u"COD_EXT_ITEM"_s, u"COD-%1"_s.arg(i)}, {u"Enviar_CodInterno_NFe"_s, true}, {u"EXCLUIDO"_s, false}});
        // The amounts agree to the cent without rounding: 2 x 1.25 = 2.50, and 18% of 2.50 = 0.45.
        // Keep them in step when changing one, since a file whose item value differs from quantity
        // times unit value is not written.
        db.insert(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s,
            {{u"ID_NOTA_FISCAL_SAIDA"_s, invoice.invoiceId}, {u"ID_ITEM"_s, item}, {u"DESCRI_ITEM"_s, u"ITEM %1"_s.arg(i)},
                {u"ID_Unidade"_s, unit}, {u"ID_ORIGEM"_s, origin}, {u"ID_NCM"_s, ncm}, {u"ID_CFOP"_s, cfop},
                {u"ID_CST_ICMS"_s, cst}, {u"MODALIDADE_BC"_s, u"3 - Valor da operação"_s}, {u"QUANTIDADE"_s, dec("2")},
                {u"VALOR_UNITARIO"_s, dec("1.25")}, {u"VALOR_SUBTOTAL"_s, dec("2.50")}, {u"VALOR_BC_ICMS"_s, dec("2.50")},
                {u"ALIQ_ICMS"_s, dec("18")}, {u"VALOR_ICMS"_s, dec("0.45")}, {u"EXCLUIDO"_s, false}});
    }
    // The totals its items give, as every item save stores them.
    if (!invoicing::InvoiceTotals::CALCULA_VALOR_TOTAL_NOTA_FISCAL(db, invoice.companyId, invoice.invoiceId))
        throw std::logic_error("the large invoice's totals were not stored");
    return invoice;
}

nfe_text::NfeRunOptions largeNfeInvoiceOptions(const LargeNfeInvoice& invoice, const QString& folder)
{
    nfe_text::NfeRunOptions options;
    options.companyId = invoice.companyId;
    options.emitterEntityId = invoice.emitterId;
    // QDir::filePath only joins the names; it does not create the folder.
    options.proposedFolder = QDir(folder).filePath(u"TXT"_s);
    // The same day as the invoice's DATA_EMISSAO, fixed so that the run does not depend on the
    // machine's clock.
    options.today = QDate(2024, 3, 5);
    options.zone = QTimeZone("America/Sao_Paulo");
    return options;
}

} // namespace nfe_text_fixture
