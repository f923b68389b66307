// The invoice header row: strict reading of the typed boxes, what empty boxes store, what a
// change keeps, and the load giving back what the save takes; on both engines.
#include "InvoiceHeaderFixture.h"
#include "SchemaFixture.h"

#include "invoicing/InvoiceTotals.h"
#include "platform/data/Query.h"

#include <functional>

using namespace Qt::StringLiterals;
using invoicing::InvoiceHeader;
using invoicing::InvoiceHeaderRecord;

namespace {

using InvoiceHeaderRecordTest = invoicing_test::InvoiceHeaderFixture;

// Each case spoils one box of an otherwise valid header, so the message can come from that box
// alone.
TEST_F(InvoiceHeaderRecordTest, ABoxThatDoesNotParseNamesItselfAndStoresNothing)
{
    struct Case {
        // A pointer to member lets the table name the box to spoil, and one loop serves them all.
        QString InvoiceHeader::*box;
        const char* typed;
        const char* message;
    };
    // A number passes several checks, each with its own message. For the series, 1,5 fails as not
    // whole, while 1000 and 0 are whole but outside 1 to 999. For the invoice number, 3000000000
    // is above the 32-bit limit of 2147483647 and 0 is below the minimum of 1.
    const Case cases[] = {
        { &InvoiceHeader::DATA_EMISSAO, "31/02/2024", "A data informada em Data Emissão não é válida (use dd/mm/aaaa)." },
        { &InvoiceHeader::DATA_SAIDA, "2024-03-10", "A data informada em Data Saída não é válida (use dd/mm/aaaa)." },
        { &InvoiceHeader::HORA_EMISSAO, "25:00", "Digite uma hora do tipo HH:MM ou HH:MM:SS no campo Hr. Emissão." },
        { &InvoiceHeader::HORA_SAIDA, "9h30", "Digite uma hora do tipo HH:MM ou HH:MM:SS no campo Hr. Saída." },
        { &InvoiceHeader::NUMERO_NFe, "12A", "O valor informado em Nº NF-e não é um número (use só algarismos, com vírgula antes dos decimais)." },
        { &InvoiceHeader::NUMERO_NFe, "3000000000", "Nº NF-e: informe um número inteiro de -2147483648 a 2147483647." },
        { &InvoiceHeader::SERIE, "1,5", "Série: informe um número inteiro." },
        { &InvoiceHeader::QUANT_VOLUME, "-2", "Qtde Volume: o valor não pode ser negativo." },
        { &InvoiceHeader::PESO_BRUTO, "dez", "O valor informado em Peso Bruto não é um número (use só algarismos, com vírgula antes dos decimais)." },
        { &InvoiceHeader::PESO_LIQUIDO, "1,2,3", "O valor informado em Peso Liquido não é um número (use só algarismos, com vírgula antes dos decimais)." },
        { &InvoiceHeader::SERIE, "1000", "Série: o valor deve estar entre 1 e 999." },
        { &InvoiceHeader::SERIE, "0", "Série: o valor deve estar entre 1 e 999." },
        { &InvoiceHeader::NUMERO_NFe, "0", "Nº NF-e: o valor não pode ser menor que 1." },
        { &InvoiceHeader::PESO_BRUTO, "-1", "Peso Bruto: o valor não pode ser negativo." },
        { &InvoiceHeader::PESO_LIQUIDO, "-0,5", "Peso Liquido: o valor não pode ser negativo." },
    };
    InvoiceHeaderRecord record(db(), kCompany);
    for (const Case& c : cases) {
        // Built anew for each case, so the previous bad value does not linger and get reported
        // first.
        InvoiceHeader header = filledHeader(u"10"_s);
        header.*c.box = QString::fromUtf8(c.typed);
        // An id of 0 asks for a new invoice, so a refusal that came too late would leave a row
        // behind for the count after the loop to find.
        const auto outcome = record.SALVAR_NF(0, header, m_stamp);
        EXPECT_EQ(outcome.refusal, QString::fromUtf8(c.message)) << c.typed;
    }
    EXPECT_EQ(countInvoices(), 0);
}

TEST_F(InvoiceHeaderRecordTest, EmptyBoxesStoreNullsExceptTheSeriesAndTheReturnedIpi)
{
    InvoiceHeader header;
    header.NUMERO_NFe = u"5"_s;
    // Three blanks are not an empty box: the text is stored as typed, without trimming, as the
    // check further down expects.
    header.OBS = u"   "_s;
    // A negative id means no customer, and the row reads back 0 instead of -3.
    header.ID_ENTIDADE_CLIENTE = -3;
    InvoiceHeaderRecord record(db(), kCompany);
    const auto outcome = record.SALVAR_NF(0, header, m_stamp);
    // Stops the test if the save was refused, since the id used below would then mean nothing; the
    // refusal text goes into the failure output.
    ASSERT_TRUE(outcome.stored()) << outcome.refusal.toStdString();
    const auto row = record.load(outcome.id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->int64(u"SERIE"_s), 0);
    EXPECT_EQ(row->decimal(u"TT_VALOR_IPI_DEVOL"_s), platform::Decimal());
    for (const char* column : { "DATA_EMISSAO", "HORA_SAIDA", "TIPO_OPERACAO", "PESO_BRUTO", "QUANT_VOLUME", "MEIO_PAGAMENTO" })
        EXPECT_TRUE(row->isNull(QString::fromLatin1(column))) << column;
    EXPECT_EQ(row->text(u"OBS"_s), u"   "_s);
    EXPECT_EQ(row->int64(u"ID_ENTIDADE_CLIENTE"_s), 0);
    // These columns are not filled from any box set here; the save supplies the fixed values
    // itself.
    for (const auto& [column, value] : { std::pair { "MODELO", "55" }, std::pair { "FORMATO_IMPRESSAO", "1" },
             std::pair { "COMPRADOR_PRESENTE", "1" }, std::pair { "PROCESSO_EMISSAO", "0" } })
        EXPECT_EQ(row->text(QString::fromLatin1(column)), QString::fromLatin1(value)) << column;
    const InvoiceHeader shown = InvoiceHeaderRecord::fromRow(*row);
    EXPECT_EQ(shown.SERIE, u"0"_s);
}

// Fills nearly every box, saves, loads, saves what was loaded and loads again. The second load
// must equal the first, so opening and saving an invoice without edits does not alter it.
TEST_F(InvoiceHeaderRecordTest, WhatTheLoadShowsTheSaveTakesBack)
{
    InvoiceHeader header = filledHeader(u"123"_s);
    header.PLACA_VEICULO = u"ABC1D23"_s;
    header.SIGLA_UF_PLACA = u"SP"_s;
    header.RNTC_VEICULO = u"RNTC-9"_s;
    // The point groups thousands and the comma marks decimals, so this is 1234.5. It is shown
    // again as 1234,5, without the grouping.
    header.PESO_BRUTO = u"1.234,5"_s;
    header.PESO_LIQUIDO = u"1200,125"_s;
    header.QUANT_VOLUME = u"12"_s;
    header.NUMERACAO_VOLUME = u"1 a 12"_s;
    header.ESPECIE_VOLUME = u"CAIXA"_s;
    // The apostrophe would end a quoted SQL text, so it comes back intact only if the value is
    // bound or escaped.
    header.MARCA_VOLUME = u"D'Ávila"_s;
    header.OBS = u"linha 1\nlinha 2"_s;
    header.NATUREZA_OPERACAO = u"VENDA DE MERCADORIA"_s;
    // Too many digits for a 64-bit integer, so the value has to stay text all the way.
    header.BA02_refNFe = u"35240312345678000199550010000001231000001234"_s;
    header.ID_FORMA_PGTO = 3;
    header.ID_ENTIDADE_END = 4;
    header.ID_ENTIDADE_END_RETIRADA = 5;
    header.ID_ENTIDADE_TRANSP = 6;
    header.ID_TERMO_FISCAL = 8;
    header.ID_MODELO_NFe = 9;
    // Beyond the 32767 of a signed 16-bit integer, so an id narrowed anywhere on the way would
    // come back changed.
    header.ID_ENTIDADE_MARKETPLACE = 40000;
    InvoiceHeaderRecord record(db(), kCompany);
    const auto outcome = record.SALVAR_NF(0, header, m_stamp);
    ASSERT_TRUE(outcome.stored()) << outcome.refusal.toStdString();

    InvoiceHeader shown = InvoiceHeaderRecord::fromRow(*record.load(outcome.id));
    EXPECT_EQ(shown.HORA_SAIDA, u"09:30:00"_s);
    EXPECT_EQ(shown.PESO_BRUTO, u"1234,5"_s);
    EXPECT_EQ(shown.PESO_LIQUIDO, u"1200,125"_s);
    EXPECT_EQ(shown.ID_ENTIDADE_MARKETPLACE, 40000);
    // Saved again unchanged, the row reads the same.
    ASSERT_TRUE(record.SALVAR_NF(outcome.id, shown, m_stamp, InvoiceHeaderRecord::loadedOf(*record.load(outcome.id))).stored());
    EXPECT_EQ(InvoiceHeaderRecord::fromRow(*record.load(outcome.id)), shown);
    // The time and the gross weight are shown in normal form, 09:30:00 and 1234,5. Taking over
    // those two lets the whole header be compared at once, with the other boxes exactly as typed.
    header.HORA_SAIDA = shown.HORA_SAIDA;
    header.PESO_BRUTO = shown.PESO_BRUTO;
    EXPECT_EQ(shown, header);
}

TEST_F(InvoiceHeaderRecordTest, AChangeKeepsTheCreationStampsAndTheCompany)
{
    InvoiceHeaderRecord record(db(), kCompany);
    const auto created = record.SALVAR_NF(0, filledHeader(u"77"_s), m_stamp);
    ASSERT_TRUE(created.stored());
    // Puts values in the row that differ from the ones a save writes, so the later checks can tell
    // rewritten columns from columns left alone.
    db().execute(
        u"UPDATE NOTA_FISCAL_SAIDA SET MODELO = ?, PROCESSO_EMISSAO = ? WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { u"65"_s, u"3"_s, created.id });

    // Differs from the first stamp in date, time and user, so a creation stamp overwritten by the
    // change cannot go unnoticed.
    const common::AuditStamp later { QDate(2024, 4, 2), QTime(17, 5, 0), u"bruno"_s };
    InvoiceHeader changed = filledHeader(u"77"_s);
    changed.CANCELADA = true; // shown, never written by a save: the cancellation alone sets it
    // Taken after the direct update above, so that it describes the row as the save will find it.
    const common::LoadedRecord loaded = InvoiceHeaderRecord::loadedOf(*record.load(created.id));
    ASSERT_TRUE(record.SALVAR_NF(created.id, changed, later, loaded).stored());
    const auto row = record.load(created.id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->date(u"DATA_CADASTRO"_s), QDate(2024, 3, 10));
    EXPECT_EQ(row->text(u"USUARIO_CADASTRO"_s), u"ana"_s);
    EXPECT_EQ(row->int64(u"ID_EMPRESA"_s), kCompany);
    EXPECT_EQ(row->date(u"DATA_ULT_ALT"_s), QDate(2024, 4, 2));
    EXPECT_EQ(row->text(u"USUARIO_ULT_ALT"_s), u"bruno"_s);
    // The change writes the fixed values again: 65 becomes 55 here, and 3 becomes 0 below.
    EXPECT_EQ(row->text(u"MODELO"_s), u"55"_s);
    EXPECT_EQ(row->text(u"PROCESSO_EMISSAO"_s), u"0"_s);
    EXPECT_FALSE(row->flag(u"CANCELADA"_s));

    // Another company's invoice is neither changed nor read.
    const auto refused = InvoiceHeaderRecord(db(), kOtherCompany)
                             .SALVAR_NF(created.id, filledHeader(u"1"_s), later, InvoiceHeaderRecord::loadedOf(*record.load(created.id)));
    // The other company gets the plain not-found message, the same one the cancellation gives it,
    // and nothing tells it that the invoice exists.
    EXPECT_EQ(refused.refusal, u"A Nota Fiscal não foi encontrada."_s);
    // Still 77 and not the 1 from the refused header, so the refusal came before any write.
    EXPECT_EQ(record.load(created.id)->int64(u"NUMERO_NFe"_s), 77);
}

// No item carries returned IPI, so the header's total of it is 0 whatever the row held: every
// save writes 0, and the file's total of returned IPI is its items' sum.
TEST_F(InvoiceHeaderRecordTest, EverySaveStoresNoIpiGivenBack)
{
    InvoiceHeaderRecord record(db(), kCompany);
    const auto created = record.SALVAR_NF(0, filledHeader(u"60"_s), m_stamp);
    ASSERT_TRUE(created.stored()) << created.refusal.toStdString();
    EXPECT_EQ(record.load(created.id)->decimal(u"TT_VALOR_IPI_DEVOL"_s), platform::Decimal());
    // A row stored before: its total held the 7,00, which go with it.
    db().update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, created.id,
        { { u"TT_VALOR_IPI_DEVOL"_s, QVariant::fromValue(*platform::Decimal::fromSql(u"7.00"_s)) },
            { u"TT_VALOR_NOTA"_s, QVariant::fromValue(*platform::Decimal::fromSql(u"7.00"_s)) } });
    // Loaded after the direct write, so both the header and the loaded record passed to the save
    // carry the row with the 7.00 in it.
    const auto stored = record.load(created.id);
    ASSERT_TRUE(stored);
    const auto saved = record.SALVAR_NF(created.id, InvoiceHeaderRecord::fromRow(*stored), m_stamp, InvoiceHeaderRecord::loadedOf(*stored));
    ASSERT_TRUE(saved.stored()) << saved.refusal.toStdString();
    EXPECT_EQ(record.load(created.id)->decimal(u"TT_VALOR_IPI_DEVOL"_s), platform::Decimal());
    // With no items to add up, the invoice total falls from 7.00 to 0 together with the returned
    // IPI; a total left as it was would still include it.
    EXPECT_EQ(record.load(created.id)->decimal(u"TT_VALOR_NOTA"_s), platform::Decimal()) << "an invoice without items";
}

// A save changing what the invoice bills (its purpose, its means of payment) works the invoice's
// totals out again from its items, in the same unit; the stored totals never wait for the next
// item's save.
TEST_F(InvoiceHeaderRecordTest, TheTotalsFollowTheSaveOfWhatTheInvoiceBills)
{
    InvoiceHeaderRecord record(db(), kCompany);
    const auto created = record.SALVAR_NF(0, filledHeader(u"50"_s), m_stamp);
    ASSERT_TRUE(created.stored()) << created.refusal.toStdString();
    // The item is inserted directly, which does not touch the header's totals; the calculation
    // after it brings them to their starting values.
    db().insert(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s,
        { { u"ID_NOTA_FISCAL_SAIDA"_s, created.id }, { u"VALOR_SUBTOTAL"_s, QVariant::fromValue(*platform::Decimal::fromSql(u"100.00"_s)) },
            { u"IND_TOT_FAZ_PARTE"_s, true }, { u"EXCLUIDO"_s, false } });
    ASSERT_TRUE(invoicing::InvoiceTotals::CALCULA_VALOR_TOTAL_NOTA_FISCAL(db(), kCompany, created.id));
    // The column name is placed in the text because SQL cannot bind a name as a parameter. A null
    // total becomes -1, so it cannot pass for an expected 0.
    const auto amount = [&](const char* column) {
        return platform::Decimal::fromVariant(
            db().scalar(u"SELECT %1 FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s.arg(QString::fromLatin1(column)), { created.id }))
            .value_or(platform::Decimal::fromInt(-1));
    };
    // typed makes the user's edit on the loaded header; nota and fatura are the invoice total and
    // the billed total expected after the save.
    struct Case {
        const char* change;
        std::function<void(InvoiceHeader&)> typed;
        const char* nota;
        const char* fatura;
    };
    // Each case starts from what the previous one stored, so the order counts. The second restores
    // the bank slip, so the 0 billed in the third comes from the purpose alone and not from the
    // means of payment.
    const Case cases[] = {
        { "paid by nothing", [](InvoiceHeader& h) { h.MEIO_PAGAMENTO = u"90 - Sem Pagamento"_s; }, "100", "0" },
        { "paid again", [](InvoiceHeader& h) { h.MEIO_PAGAMENTO = u"15 - Boleto Bancário"_s; }, "100", "100" },
        { "a return", [](InvoiceHeader& h) { h.FINALIDADE_EMISSAO = u"4 - Devolução de Mecadoria"_s; }, "100", "0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const auto stored = record.load(created.id);
        ASSERT_TRUE(stored);
        InvoiceHeader header = InvoiceHeaderRecord::fromRow(*stored);
        c.typed(header);
        const auto saved = record.SALVAR_NF(created.id, header, m_stamp, InvoiceHeaderRecord::loadedOf(*stored));
        ASSERT_TRUE(saved.stored()) << saved.refusal.toStdString();
        EXPECT_EQ(amount("TT_VALOR_NOTA"), *platform::Decimal::fromSql(QString::fromLatin1(c.nota)));
        EXPECT_EQ(amount("TT_VALOR_FATURA"), *platform::Decimal::fromSql(QString::fromLatin1(c.fatura)));
        // The products total is 100 in each case: these edits change what is billed, not what the
        // items are worth.
        EXPECT_EQ(amount("TT_VALOR_PRODUTOS"), *platform::Decimal::fromSql(u"100"_s));
    }
}

// A save changing the operation or the customer works the destination state's shares out again:
// they are totalled where the items' lines write them, an interstate sale to a customer who is no
// ICMS contributor.
TEST_F(InvoiceHeaderRecordTest, TheDestinationSharesFollowTheSaveOfTheOperationAndTheCustomer)
{
    // Creates a customer that differs from the next one just in whether it contributes ICMS, and
    // returns its id.
    const auto customer = [&](bool contributor) {
        return db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
            { { u"RazaoSocial"_s, u"Cliente"_s }, { u"Contribuinte_ICMS"_s, contributor }, { u"EXCLUIDO"_s, false } });
    };
    const qint64 consumer = customer(false);
    const qint64 contributor = customer(true);
    InvoiceHeaderRecord record(db(), kCompany);
    InvoiceHeader first = filledHeader(u"51"_s);
    // Replaces the fixture's bare id 7 with a customer that exists, because the shares depend on
    // whether the customer is a contributor.
    first.ID_ENTIDADE_CLIENTE = consumer;
    const auto created = record.SALVAR_NF(0, first, m_stamp);
    ASSERT_TRUE(created.stored()) << created.refusal.toStdString();
    // The item carries a destination share of 6.00 throughout. Whether the header totals it
    // depends on the operation and the customer, not on any edit to the item.
    db().insert(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s,
        { { u"ID_NOTA_FISCAL_SAIDA"_s, created.id }, { u"VALOR_SUBTOTAL"_s, schema_fixture::dec("100.00") },
            { u"IND_TOT_FAZ_PARTE"_s, true }, { u"EXCLUIDO"_s, false },
            { u"ID_CST_ICMS"_s, schema_fixture::upsert(db(), u"CST_ICMS"_s, u"ID_CST_ICMS"_s, u"COD_CST_ICMS"_s, u"00"_s) },
            { u"VALOR_BC_ICMS"_s, schema_fixture::dec("100.00") }, { u"VALOR_ICMS"_s, schema_fixture::dec("12.00") },
            { u"VALOR_ICMS_INTER_DEST"_s, schema_fixture::dec("6.00") } });
    ASSERT_TRUE(invoicing::InvoiceTotals::CALCULA_VALOR_TOTAL_NOTA_FISCAL(db(), kCompany, created.id));
    // One condition changes per case. Interstate with the consumer gives 6.00, the contributor
    // takes it to 0, the consumer brings it back, and an operation within the state takes it to 0
    // again. Both conditions have to hold, and the total has to move both ways.
    const struct {
        const char* change;
        const char* destination;
        qint64 customer;
        const char* shares;
    } cases[] = {
        { "made interstate", "2 - Operação interestadual", consumer, "6.00" },
        { "sold to a contributor", "2 - Operação interestadual", contributor, "0" },
        { "sold to the consumer again", "2 - Operação interestadual", consumer, "6.00" },
        { "made within the state", "1 - Operação interna", consumer, "0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const auto stored = record.load(created.id);
        ASSERT_TRUE(stored);
        InvoiceHeader header = InvoiceHeaderRecord::fromRow(*stored);
        // Both fields are set in each case, but one of them already has its stored value, so the
        // save sees a single change.
        header.DESTINO_OPERACAO = QString::fromUtf8(c.destination);
        header.ID_ENTIDADE_CLIENTE = c.customer;
        const auto saved = record.SALVAR_NF(created.id, header, m_stamp, InvoiceHeaderRecord::loadedOf(*stored));
        ASSERT_TRUE(saved.stored()) << saved.refusal.toStdString();
        EXPECT_EQ(platform::Decimal::fromVariant(db().scalar(
                      u"SELECT TT_VALOR_ICMS_UF_Dest FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { created.id })),
            schema_fixture::decimal(c.shares));
    }
}

TEST_F(InvoiceHeaderRecordTest, RequiredFieldsAndThePlateState)
{
    EXPECT_FALSE(InvoiceHeaderRecord::requiredFieldsBlank(filledHeader(u"1"_s)));
    // The nine required text boxes. The customer is required too, but it is an id and is checked
    // separately below.
    QString InvoiceHeader::*const required[] = { &InvoiceHeader::SERIE, &InvoiceHeader::TIPO_OPERACAO, &InvoiceHeader::DESTINO_OPERACAO,
        &InvoiceHeader::TIPO_EMISSAO, &InvoiceHeader::FINALIDADE_EMISSAO, &InvoiceHeader::CONSUMIDOR_FINAL, &InvoiceHeader::TIPO_PAGAMENTO,
        &InvoiceHeader::MEIO_PAGAMENTO_DESCRICAO, &InvoiceHeader::MODALIDADE_FRETE };
    for (const auto box : required) {
        InvoiceHeader header = filledHeader(u"1"_s);
        // One box is emptied in a fresh header, so the list of blanks must have exactly one entry;
        // a second would mean that filledHeader() lacks a required value.
        header.*box = QString();
        EXPECT_TRUE(InvoiceHeaderRecord::requiredFieldsBlank(header));
        EXPECT_EQ(InvoiceHeaderRecord::blankRequiredFields(header).size(), 1);
        header.*box = u" "_s; // blanks count as filled
        EXPECT_FALSE(InvoiceHeaderRecord::requiredFieldsBlank(header));
    }
    InvoiceHeader noCustomer = filledHeader(u"1"_s);
    // An id of 0 counts as no customer. With a single blank field the message uses the singular,
    // where two or more give the plural.
    noCustomer.ID_ENTIDADE_CLIENTE = 0;
    EXPECT_TRUE(InvoiceHeaderRecord::requiredFieldsBlank(noCustomer));
    EXPECT_EQ(InvoiceHeaderRecord::requiredFieldsMessage(noCustomer), u"Verifique o campo:\r\n- Cliente"_s);

    // The refusal names the blank fields alone, in the window's order.
    InvoiceHeader twoBlank = filledHeader(u"1"_s);
    // Cleared in the reverse of the window's order, yet the series is named first: the order comes
    // from the check and not from the edits.
    twoBlank.MODALIDADE_FRETE.clear();
    twoBlank.SERIE.clear();
    EXPECT_EQ(InvoiceHeaderRecord::requiredFieldsMessage(twoBlank), u"Verifique os campos:\r\n- Série\r\n- Frete por Conta"_s);
    // A header with nothing set names ten fields, the nine boxes above and the customer. Invoice
    // number, dates and times are not among them.
    InvoiceHeader empty;
    EXPECT_EQ(InvoiceHeaderRecord::requiredFieldsMessage(empty),
        u"Verifique os campos:\r\n- Série\r\n- Tipo Operação\r\n- Destino\r\n- Tipo de Emissão\r\n- Finalidade Emissão"
        "\r\n- Cliente\r\n- Consumidor Final\r\n- Tipo Pagamento\r\n- Descrição do Meio de Pagamento\r\n- Frete por Conta"_s);
    EXPECT_TRUE(InvoiceHeaderRecord::blankRequiredFields(filledHeader(u"1"_s)).isEmpty());

    InvoiceHeader plate = filledHeader(u"1"_s);
    // The check works one way: a plate needs its state, but a state left without a plate, as
    // below, is accepted.
    plate.PLACA_VEICULO = u"ABC1D23"_s;
    EXPECT_TRUE(InvoiceHeaderRecord::plateWithoutState(plate));
    plate.PLACA_VEICULO.clear();
    plate.SIGLA_UF_PLACA = u"SP"_s;
    EXPECT_FALSE(InvoiceHeaderRecord::plateWithoutState(plate));
}

} // namespace
