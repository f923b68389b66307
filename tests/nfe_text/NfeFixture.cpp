/*
 * Builds one complete sample invoice in a test database and runs the NF-e text writer on it, so
 * that tests can compare the lines of the file it produces. The constructor writes the rows in
 * dependency order and keeps the ids it gets back in members that later steps and the tests use. A
 * test changes rows, works the totals out again when amounts moved, then generates: the options
 * and the queued answers go to the writer, and the written file comes back as checked lines. The
 * free functions at the end read a file and pick out its records.
 */
#include "NfeFixture.h"

#include "SchemaFixture.h"
#include "TestDatabase.h"

#include "invoicing/InvoiceTotals.h"
#include "platform/data/Database.h"
#include "platform/text/Windows1252.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;
using schema_fixture::dec;
using schema_fixture::upsert;

namespace nfe_text_test {

// The order matters: addresses need the state, city and country ids of writeReferenceRows, and the
// invoice and its titles need the company and partner ids of writeParties. The login is filled in
// last because it carries ids that the database hands out during those inserts.
NfeFixture::NfeFixture()
{
    writeReferenceRows();
    writeParties();
    writeInvoice();
    writeItems();
    writeTitles();
    common::LoginState& login = m_session.session().login;
    login.ID_EMPRESA_LOGADA = companyId;
    login.ID_ENTIDADE_EMPRESA_LOGADA = emitterId;
}

nfe_text::NfeRunOptions NfeFixture::options(nfe_text::NfeLayout layout) const
{
    nfe_text::NfeRunOptions options;
    options.layout = layout;
    options.companyId = companyId;
    options.emitterEntityId = emitterId;
    // This is a path inside the temporary folder. Nothing here creates the TXT folder itself, and
    // generate() answers with outputPath(), which lies directly in the temporary folder.
    options.proposedFolder = m_output.filePath(u"TXT"_s);
    options.desktopFolder = m_desktop.path();
    // The day and the zone are fixed so that tests can expect literal text: 14:30 on the invoice
    // is expected as 2024-03-05T14:30:00-03:00.
    options.today = QDate(2024, 3, 5);
    options.zone = QTimeZone("America/Sao_Paulo");
    options.settings.accessCnpj = u"99887766000105"_s;
    options.settings.responsibleCnpj = u"99887766000105"_s;
    options.settings.contact = u"Suporte Fiscal"_s;
    options.settings.email = u"fiscal@exemplo.com.br"_s;
    options.settings.phone = u"01155550000"_s;
    options.settings.previousPhone = u"01133330000"_s;
    return options;
}

QStringList NfeFixture::generate(const nfe_text::NfeRunOptions& options, RecordingQuestions& questions, const QString& key)
{
    // A test may generate more than once on one fixture. Removing the earlier file first keeps a
    // run that writes nothing from leaving old output behind to be taken for new.
    QFile::remove(outputPath());
    questions.answerFile(outputPath());
    // An empty key queues no answer at all, so a run that is not expected to ask for one is set up
    // without it.
    if (!key.isEmpty())
        questions.answerKey(key);
    nfe_text::NfeTxtWriter writer(db(), questions, options);
    const nfe_text::NfeTxtResult result = writer.run(kInvoiceId);
    // Any outcome other than Written gives an empty list, so tests check for emptiness before they
    // compare records. questionMarks is read at this point, which means a test has to set it
    // before it generates.
    return result.outcome == nfe_text::NfeOutcome::Written ? fileLines(outputPath(), questionMarks) : QStringList();
}

QStringList NfeFixture::generate(nfe_text::NfeLayout layout)
{
    RecordingQuestions questions;
    return generate(options(layout), questions);
}

void NfeFixture::set(const QString& table, const QString& key, qint64 id, const QString& column, const QVariant& value)
{
    db().update(table, key, id, {{column, value}});
}

void NfeFixture::refreshTotals()
{
    // The billed value has to be read before the recalculation and written back after it. A test
    // that sets it to 0 to mean "nothing billed" would otherwise depend on what the recalculation
    // leaves there.
    const QVariant billed = db().scalar(u"SELECT TT_VALOR_FATURA FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, {kInvoiceId});
    // ASSERT_TRUE needs a function that returns void, and on failure it leaves this function only;
    // the calling test goes on with the failure recorded.
    ASSERT_TRUE(invoicing::InvoiceTotals::CALCULA_VALOR_TOTAL_NOTA_FISCAL(db(), companyId, kInvoiceId));
    set(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, kInvoiceId, u"TT_VALOR_FATURA"_s, billed);
}

qint64 NfeFixture::code(const QString& table, const QString& key, const QString& column, const QString& value)
{
    // The row is found by its code and its key is returned, so several items can share one row:
    // writeItems asks for CFOP 6101 twice.
    return upsert(db(), table, key, column, value);
}

qint64 NfeFixture::address(qint64 idEntidade, const QString& type, const QString& street, const QString& number,
    const QString& city, const QString& uf)
{
    // Slot 0 is 3550308, slot 1 is 3106200, and whatever else is passed falls to slot 2, the row
    // written for 3509502. Callers must therefore keep to these three city codes; a fourth needs
    // its own reference row and its own slot.
    const int c = city == u"3550308"_s ? 0 : city == u"3106200"_s ? 1 : 2;
    // The state works the same way: "SP" takes slot 0 and any other text takes the MG row. The
    // city code is stored as given next to the city's id, so the two agree only for the known
    // codes. Complement, district and CEP are not parameters; callers add them with an update.
    return db().insert(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s,
        {{u"ID_ENTIDADE"_s, idEntidade}, {u"TIPO_END"_s, type}, {u"ID_PAIS"_s, m_brazil}, {u"Cod_Pais"_s, u"1058"_s},
            {u"ID_ESTADO"_s, m_states[uf == u"SP"_s ? 0 : 1]}, {u"ID_CIDADE"_s, m_cities[c]}, {u"Cod_Cidade"_s, city},
            {u"Rua"_s, street}, {u"Numero"_s, number}, {u"EXCLUIDO"_s, false}});
}

void NfeFixture::writeReferenceRows()
{
    platform::Database& d = db();
    // The slots of m_states and m_cities are fixed by position, and address() picks from them by
    // the same positions, so reordering these lines would attach addresses to the wrong place.
    m_states[0] = upsert(d, u"ESTADOS"_s, u"ID_ESTADO"_s, u"UF"_s, u"SP"_s, {{u"Cod_Estado"_s, u"35"_s}});
    m_states[1] = upsert(d, u"ESTADOS"_s, u"ID_ESTADO"_s, u"UF"_s, u"MG"_s, {{u"Cod_Estado"_s, u"31"_s}});
    m_cities[0] = upsert(d, u"CIDADES"_s, u"ID_CIDADE"_s, u"Cod_Cidade"_s, u"3550308"_s,
        {{u"Cidade"_s, u"São Paulo"_s}, {u"UF"_s, u"SP"_s}});
    m_cities[1] = upsert(d, u"CIDADES"_s, u"ID_CIDADE"_s, u"Cod_Cidade"_s, u"3106200"_s,
        {{u"Cidade"_s, u"Belo Horizonte"_s}, {u"UF"_s, u"MG"_s}});
    m_cities[2] = upsert(d, u"CIDADES"_s, u"ID_CIDADE"_s, u"Cod_Cidade"_s, u"3509502"_s,
        {{u"Cidade"_s, u"Campinas"_s}, {u"UF"_s, u"SP"_s}});
    m_brazil = upsert(d, u"PAIS"_s, u"ID_PAIS"_s, u"Cod_Pais"_s, u"1058"_s, {{u"Pais"_s, u"BRASIL"_s}});
    // The key column is also the column searched, so the row gets the id 3 itself. The emitter and
    // the items store that 3 directly instead of a looked-up id.
    upsert(d, u"CRT"_s, u"ID_CRT"_s, u"ID_CRT"_s, 3, {{u"Descricao"_s, u"3 - Regime Normal"_s}});
}

void NfeFixture::writeParties()
{
    platform::Database& d = db();
    // CNPJ and telephone are stored with their punctuation on purpose of the comparison:
    // 11.222.333/0001-81 is expected in the file as 11222333000181, and (11) 5555-1234 as
    // 1155551234.
    emitterId = d.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
        {{u"RazaoSocial"_s, u"Metalúrgica Exemplo Ltda"_s}, {u"Fantasia"_s, u"Exemplo"_s},
            {u"CNPJ"_s, u"11.222.333/0001-81"_s}, {u"IE"_s, u"110042490114"_s}, {u"Inscr_Municipal"_s, u"1234567"_s},
            {u"CNAE"_s, u"2599399"_s}, {u"ID_CRT"_s, 3}, {u"Telefone"_s, u"(11) 5555-1234"_s}, {u"EXCLUIDO"_s, false}});
    emitterAddressId = address(emitterId, u"Principal"_s, u"Rua das Flores"_s, u"100"_s, u"3550308"_s, u"SP"_s);
    d.update(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s, emitterAddressId,
        {{u"Complemento"_s, u"Galpão 2"_s}, {u"Bairro"_s, u"Centro"_s}, {u"CEP"_s, u"01310-100"_s}});
    // The company row points at the emitter's partner row, so it can be written only once
    // emitterId is known. Both ids go into the run's options and into the login.
    companyId = d.insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, {{u"ID_ENTIDADE"_s, emitterId}, {u"EXCLUIDO"_s, false}});

    // Being a contributor with an IE is the starting point from which tests reach the other cases,
    // by emptying the IE or by clearing the contributor flag.
    recipientId = d.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
        {{u"RazaoSocial"_s, u"Comércio Mineiro de Ferragens Ltda"_s}, {u"CNPJ"_s, u"34.028.316/0001-03"_s},
            {u"Contribuinte_ICMS"_s, true}, {u"IE"_s, u"0623079040081"_s}, {u"Email_NFe"_s, u"nfe@mineiro.com.br"_s},
            {u"Telefone"_s, u"(31) 3222-0000"_s}, {u"EXCLUIDO"_s, false}});
    recipientAddressId = address(recipientId, u"PRINCIPAL"_s, u"Av. Afonso Pena"_s, u"1500"_s, u"3106200"_s, u"MG"_s);
    d.update(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s, recipientAddressId,
        {{u"Complemento"_s, u"Sala 3"_s}, {u"Bairro"_s, u"Centro"_s}, {u"CEP"_s, u"30130-005"_s}});

    carrierId = d.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
        {{u"RazaoSocial"_s, u"Transportes Rápidos Ltda"_s}, {u"CNPJ"_s, u"11.444.777/0001-61"_s}, {u"EXCLUIDO"_s, false}});
    // The carrier's address id is not kept, since the invoice refers to the carrier by partner id
    // only.
    address(carrierId, u"Principal"_s, u"Rua do Porto"_s, u"7"_s, u"3550308"_s, u"SP"_s);
}

void NfeFixture::writeInvoice()
{
    // The id is given explicitly so that kInvoiceId holds whatever the database would have
    // numbered next. The totals agree with the rows of writeItems: products 250.00 + 450.00 +
    // 59.70 = 759.70, and with ST 79.65 and IPI 57.50 the invoice comes to 896.85. Change an item
    // and these have to follow, or refreshTotals() has to run.
    db().insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s,
        {{u"ID_NOTA_FISCAL_SAIDA"_s, kInvoiceId}, {u"ID_EMPRESA"_s, companyId}, {u"MODELO"_s, u"55"_s},
            {u"FORMATO_IMPRESSAO"_s, u"1"_s}, {u"COMPRADOR_PRESENTE"_s, u"1"_s}, {u"PROCESSO_EMISSAO"_s, u"0"_s},
            {u"NUMERO_NFe"_s, 1234}, {u"SERIE"_s, 1}, {u"DATA_EMISSAO"_s, QDate(2024, 3, 5)},
            {u"HORA_EMISSAO"_s, QTime(14, 30)}, {u"DATA_SAIDA"_s, QDate(2024, 3, 5)}, {u"HORA_SAIDA"_s, QTime(15, 0)},
            {u"NATUREZA_OPERACAO"_s, u"Venda de produção do estabelecimento"_s},
            {u"TIPO_OPERACAO"_s, u"1 - Saida"_s}, {u"DESTINO_OPERACAO"_s, u"2 - Operação interestadual"_s},
            {u"TIPO_EMISSAO"_s, u"1 - Emissão normal"_s}, {u"FINALIDADE_EMISSAO"_s, u"1 - NFe Normal"_s},
            {u"CONSUMIDOR_FINAL"_s, u"0 - Normal"_s}, {u"TIPO_PAGAMENTO"_s, u"1 - Pagamento à prazo"_s},
            {u"MEIO_PAGAMENTO"_s, u"15 - Boleto Bancário"_s}, {u"ID_ENTIDADE_CLIENTE"_s, recipientId},
            {u"ID_ENTIDADE_END"_s, recipientAddressId}, {u"ID_ENTIDADE_TRANSP"_s, carrierId},
            {u"MODALIDADE_FRETE"_s, u"0 - do emitente"_s}, {u"PLACA_VEICULO"_s, u"ABC1D23"_s},
            {u"SIGLA_UF_PLACA"_s, u"SP"_s}, {u"RNTC_VEICULO"_s, u"12345678"_s}, {u"QUANT_VOLUME"_s, 2},
            {u"ESPECIE_VOLUME"_s, u"CAIXA"_s}, {u"MARCA_VOLUME"_s, u"QUINT"_s}, {u"NUMERACAO_VOLUME"_s, u"1-2"_s},
            {u"PESO_LIQUIDO"_s, dec("42.5")}, {u"PESO_BRUTO"_s, dec("45")}, {u"OBS"_s, u"Pedido do cliente 4471."_s},
            {u"TT_BC_ICMS"_s, dec("700.00")}, {u"TT_VALOR_ICMS"_s, dec("84.00")}, {u"TT_BC_ICMS_ST"_s, dec("742.50")},
            {u"TT_VALOR_ICMS_ST"_s, dec("79.65")}, {u"TT_VALOR_PRODUTOS"_s, dec("759.70")},
            {u"TT_VALOR_IPI"_s, dec("57.50")}, {u"TT_VALOR_PIS"_s, dec("11.56")}, {u"TT_VALOR_COFINS"_s, dec("53.20")},
            {u"TT_VALOR_NOTA"_s, dec("896.85")}, {u"TT_VALOR_FATURA"_s, dec("896.85")},
            {u"TT_VALOR_TRIB"_s, dec("206.26")}, {u"EXCLUIDO"_s, false}});
}

void NfeFixture::writeItems()
{
    platform::Database& d = db();
    const qint64 unit = code(u"UNIDADES"_s, u"ID_Unidade"_s, u"Unidade"_s, u"UN"_s);
    const qint64 origin = code(u"ORIGEM"_s, u"ID_ORIGEM"_s, u"COD_ORIGEM"_s, u"0"_s);
    const qint64 celi = code(u"CELI"_s, u"ID_CELI"_s, u"COD"_s, u"999"_s);
    const auto ncm = [&](const QString& value) { return code(u"NCM"_s, u"ID_NCM"_s, u"NCM"_s, value); };
    const auto cfop = [&](const QString& value) { return code(u"CFOP"_s, u"ID_CFOP"_s, u"CFOP"_s, value); };
    // The three names follow from the table's: "CST_IPI" gives the key ID_CST_IPI and the code
    // column COD_CST_IPI. A table that breaks this pattern cannot be looked up here.
    const auto cst = [&](const char* table, const QString& value) {
        const QString t = QString::fromLatin1(table);
        return code(t, u"ID_"_s + t, u"COD_"_s + t, value);
    };
    // The flag decides which code the current layout sends: item 1001 is expected as PAR-M8, while
    // 1002 and 1003 are expected under their ids.
    const struct Register {
        qint64 id;
        const char* code;
        bool sendCode;
    } registers[] = {{1001, "PAR-M8", true}, {1002, "VAL-12", false}, {1003, "ANE-20", false}};
    for (const Register& r : registers) {
        d.insert(u"ITEM"_s, u"ID_ITEM"_s,
            {{u"ID_ITEM"_s, r.id}, {u"COD_EXT_ITEM"_s, QString::fromLatin1(r.code)},
                {u"Enviar_CodInterno_NFe"_s, r.sendCode}, {u"EXCLUIDO"_s, false}});
    }

    const platform::ColumnValues common {{u"ID_NOTA_FISCAL_SAIDA"_s, kInvoiceId}, {u"ID_Unidade"_s, unit},
        {u"ID_ORIGEM"_s, origin}, {u"ID_ESTOQUE_DEPOSITO"_s, 1}, {u"ID_CELI"_s, celi}, {u"ID_CRT"_s, 3}, {u"EXCLUIDO"_s, false}};
    // The values are taken by copy, so putting the shared columns in front of them changes neither
    // the caller's list nor the common one.
    const auto item = [&](platform::ColumnValues values) {
        values.insert(values.begin(), common.begin(), common.end());
        return d.insert(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, values);
    };
    // The amounts follow from the base of 100 x 2.50 = 250.00: ICMS 12% is 30.00, IPI 5% is 12.50,
    // PIS 1.65% is 4.125 rounded to 4.13 and COFINS 7.60% is 19.00. Their sum is the 65.63 of
    // VALOR_TRIB.
    itemIds[0] = item({{u"ID_ITEM"_s, 1001}, {u"DESCRI_ITEM"_s, u"PARAFUSO SEXTAVADO M8"_s},
        {u"ID_NCM"_s, ncm(u"73181500"_s)}, {u"ID_CFOP"_s, cfop(u"6101"_s)}, {u"QUANTIDADE"_s, dec("100")},
        {u"VALOR_UNITARIO"_s, dec("2.50")}, {u"VALOR_SUBTOTAL"_s, dec("250.00")}, {u"ID_CST_ICMS"_s, cst("CST_ICMS", u"00"_s)},
        {u"MODALIDADE_BC"_s, u"3 - Valor da operação"_s}, {u"VALOR_BC_ICMS"_s, dec("250.00")},
        {u"ALIQ_ICMS"_s, dec("12")}, {u"VALOR_ICMS"_s, dec("30.00")}, {u"ID_CST_IPI"_s, cst("CST_IPI", u"50"_s)},
        {u"VALOR_BC_IPI"_s, dec("250.00")}, {u"ALIQ_IPI"_s, dec("5")}, {u"VALOR_IPI"_s, dec("12.50")},
        {u"ID_CST_PIS"_s, cst("CST_PIS", u"01"_s)}, {u"VALOR_BC_PIS"_s, dec("250.00")}, {u"ALIQ_PIS"_s, dec("1.65")},
        {u"VALOR_PIS"_s, dec("4.13")}, {u"ID_CST_COFINS"_s, cst("CST_COFINS", u"01"_s)},
        {u"VALOR_BC_COFINS"_s, dec("250.00")}, {u"ALIQ_COFINS"_s, dec("7.60")}, {u"VALOR_COFINS"_s, dec("19.00")},
        {u"VALOR_TRIB"_s, dec("65.63")}});
    // This is the item with tax substitution. Its ST base is 450.00 plus 45.00 of IPI, raised by
    // the 50% margin: 495.00 x 1.5 = 742.50. At 18% that is 133.65, less the item's own ICMS of
    // 54.00, which leaves 79.65.
    itemIds[1] = item({{u"ID_ITEM"_s, 1002}, {u"DESCRI_ITEM"_s, u"VALVULA ESFERA 1/2 POL"_s},
        {u"ID_NCM"_s, ncm(u"84818099"_s)}, {u"ID_CEST"_s, code(u"CEST"_s, u"ID_CEST"_s, u"CEST"_s, u"28.038.00"_s)},
        {u"ID_CFOP"_s, cfop(u"6401"_s)}, {u"QUANTIDADE"_s, dec("10")}, {u"VALOR_UNITARIO"_s, dec("45.00")},
        {u"VALOR_SUBTOTAL"_s, dec("450.00")}, {u"ID_CST_ICMS"_s, cst("CST_ICMS", u"10"_s)},
        {u"MODALIDADE_BC"_s, u"3 - Valor da operação"_s}, {u"VALOR_BC_ICMS"_s, dec("450.00")},
        {u"ALIQ_ICMS"_s, dec("12")}, {u"VALOR_ICMS"_s, dec("54.00")},
        {u"MODALIDADE_BC_ST"_s, u"4 - Margem Valor Agregado (%)"_s}, {u"ALIQ_MVA_ST"_s, dec("50")},
        {u"VALOR_BC_ICMS_ST"_s, dec("742.50")}, {u"ALIQ_ICMS_ST"_s, dec("18")}, {u"VALOR_ICMS_ST"_s, dec("79.65")},
        {u"UF_ICMS_ST"_s, u"MG"_s}, {u"ID_CST_IPI"_s, cst("CST_IPI", u"50"_s)}, {u"VALOR_BC_IPI"_s, dec("450.00")},
        {u"ALIQ_IPI"_s, dec("10")}, {u"VALOR_IPI"_s, dec("45.00")}, {u"ID_CST_PIS"_s, cst("CST_PIS", u"01"_s)},
        {u"VALOR_BC_PIS"_s, dec("450.00")}, {u"ALIQ_PIS"_s, dec("1.65")}, {u"VALOR_PIS"_s, dec("7.43")},
        {u"ID_CST_COFINS"_s, cst("CST_COFINS", u"01"_s)}, {u"VALOR_BC_COFINS"_s, dec("450.00")},
        {u"ALIQ_COFINS"_s, dec("7.60")}, {u"VALOR_COFINS"_s, dec("34.20")}, {u"VALOR_TRIB"_s, dec("140.63")}});
    // This item adds only its 59.70 to the invoice's totals: it has no tax bases, and its credit
    // of 1.53 (2.56% of 59.70) has a column of its own.
    itemIds[2] = item({{u"ID_ITEM"_s, 1003}, {u"DESCRI_ITEM"_s, u"ANEL DE VEDACAO 20MM"_s},
        {u"ID_NCM"_s, ncm(u"40169300"_s)}, {u"ID_CFOP"_s, cfop(u"6101"_s)}, {u"QUANTIDADE"_s, dec("3")},
        {u"VALOR_UNITARIO"_s, dec("19.90")}, {u"VALOR_SUBTOTAL"_s, dec("59.70")}, {u"ID_CST_ICMS"_s, cst("CST_ICMS", u"101"_s)},
        {u"ALIQ_ICMS_CRED_SN"_s, dec("2.56")}, {u"VALOR_CRED_ICMS_SN"_s, dec("1.53")},
        {u"ID_CST_IPI"_s, cst("CST_IPI", u"53"_s)}, {u"ID_CST_PIS"_s, cst("CST_PIS", u"49"_s)},
        {u"ID_CST_COFINS"_s, cst("CST_COFINS", u"49"_s)}});
}

void NfeFixture::writeTitles()
{
    const auto title = [&](const QDate& due, const char* value) {
        return db().insert(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s,
            {{u"ID_EMPRESA"_s, companyId}, {u"C_RECEBER"_s, true}, {u"ID_ENTIDADE"_s, recipientId},
                {u"ID_NOTA_FISCAL_SAIDA"_s, kInvoiceId}, {u"Data_Vencimento"_s, due}, {u"Valor_Final"_s, dec(value)},
                {u"CANCELADA"_s, false}, {u"EXCLUIDO"_s, false}});
    };
    // Stored out of due order: the file lists them by due date.
    titleIds[1] = title(QDate(2024, 5, 4), "448.43");
    // The indexes follow the due date and not the order of insertion, so titleIds[0] is the first
    // instalment. The two add up to the billed value: 448.42 + 448.43 = 896.85.
    titleIds[0] = title(QDate(2024, 4, 4), "448.42");
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // The file is opened without text mode, so line ends arrive as they were written. A file that
    // cannot be opened gives the same empty result as one without content.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void keepArtifact(const QString& path, const char* name)
{
    // Runs on the other engines stop here, so they do not replace the copy that the SQLite run
    // left under the same name.
    if (testing_support::TestDatabase::engine() != platform::Engine::Sqlite)
        return;
    QDir().mkpath(u"test-artifacts/nfe"_s);
    const QString target = u"test-artifacts/nfe/"_s + QString::fromLatin1(name);
    // QFile::copy does not overwrite an existing target, so the copy of an earlier run has to go
    // first. The folder is relative to the working directory.
    QFile::remove(target);
    QFile::copy(path, target);
}

QStringList fileLines(const QString& path, testing_support::QuestionMarks questionMarks)
{
    return testing_support::checkedOutsideFileLines(fileBytes(path), questionMarks);
}

QStringList records(const QStringList& lines, const QString& identifier)
{
    QStringList found;
    for (const QString& line : lines) {
        // The whole first field is compared, not a prefix: asking for "C02" does not bring "C02a",
        // and asking for "I" leaves out "I18" and "I25".
        if (line.section(u'|', 0, 0) == identifier)
            found.append(line);
    }
    return found;
}

int fieldCount(const QString& line)
{
    // Both the identifier and the last field are closed by a pipe, hence the one taken off:
    // "H|1||" has three pipes and two fields. A line without a pipe gives -1.
    return static_cast<int>(line.count(u'|')) - 1;
}

} // namespace nfe_text_test
