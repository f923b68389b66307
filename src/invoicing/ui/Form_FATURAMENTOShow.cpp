// Showing a stored invoice: its header row into the boxes, the names its keys point at, its
// totals and its state; and the blank the next one starts from.
#include "invoicing/ui/Form_FATURAMENTO.h"

#include "invoicing/InvoiceAddressTexts.h"
#include "invoicing/InvoiceItemStore.h"
#include "invoicing/ui/InvoiceFormControls.h"
#include "invoicing/ui/InvoiceHeaderBindings.h"
#include "invoicing/ui/InvoiceNotesFrame.h"

#include "common/LookupKinds.h"
#include "common/LookupRoutinesFiscal.h"
#include "common/LookupRoutinesPartners.h"
#include "common/ui/LookupCombo.h"
#include "platform/data/Query.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/DialogService.h"

namespace invoicing {

using namespace Qt::StringLiterals;

namespace {

const QString kInvoiceCaption = u"    NF-e | F2 = Novo Registro "_s;

} // namespace

// Blanks the window before it asks for the row, then ends one of three ways. A load that guarded
// reports as failed returns at once, with the boxes blank and no invoiceLoaded. An id of 0 or
// less, or one with no row, leaves only the new-record button on and announces invoice 0. A row
// found goes to showRow.
void Form_FATURAMENTO::CARREGA_NOTA(qint64 id)
{
    // Must come first: showRow skips empty header members, null totals, and a missing delivery
    // address or marketplace, so without the blanking those boxes would keep the previous
    // invoice's values.
    LIMPA_TEXT_NOTA_FISCAL_SAIDA();
    std::optional<platform::Row> row;
    if (id > 0 && !guarded([&] { row = InvoiceHeaderRecord(common::lookupDatabase(), common::lookupCompany()).load(id); }))
        return;
    if (!row) {
        setMainButtons(false);
        // Set after setMainButtons, so it ends enabled whatever that call did to it.
        button(u"cmd_NovoRegistro"_s)->setEnabled(true);
        emit invoiceLoaded(0);
        return;
    }
    guarded([&] { showRow(*row); });
}

// The members are filled before the signal goes out, because followInvoice reads them to set up
// the titles, orders and cancellation panels.
void Form_FATURAMENTO::showRow(const platform::Row& row)
{
    ID_NF_Saida = row.int64(u"ID_NOTA_FISCAL_SAIDA"_s);
    const InvoiceHeader header = InvoiceHeaderRecord::fromRow(row);
    // Kept for the next save: cancellationHeaderWrite hands it to SALVAR_NF beside the header read
    // from the boxes.
    m_loaded = InvoiceHeaderRecord::loadedOf(row);
    ID_CLIENTE = header.ID_ENTIDADE_CLIENTE;
    // Holds a number only for an invoice stored with no customer; with a customer it is emptied.
    m_numberStoredWithoutCustomer = ID_CLIENTE == 0 ? header.NUMERO_NFe : QString();
    ID_TRANSPORTADORA = header.ID_ENTIDADE_TRANSP;
    ID_FORMA_PGTO_NF = header.ID_FORMA_PGTO;
    ID_TERMO_FISCAL_NF = header.ID_TERMO_FISCAL;
    Cancelada = header.CANCELADA;
    Devolucao = header.DEVOLUCAO;
    setWindowTitle(header.NUMERO_NFe.isEmpty() ? kInvoiceCaption : kInvoiceCaption + u"    ...    ( NF Nº = "_s + header.NUMERO_NFe + u" )"_s);
    for (const Binding& binding : headerBindings()) {
        if (!(header.*binding.member).isEmpty())
            setControlText(control(QString::fromLatin1(binding.objectName)), header.*binding.member);
    }
    platform::Database& database = common::lookupDatabase();
    setControlText(control(u"cbo_FormaPgto"_s), common::RETORNA_DESCRICAO_FORMA_PGTO(database, ID_FORMA_PGTO_NF));
    setControlText(control(u"txt_Entidade"_s), common::RETORNA_NOME_ENTIDADE(database, ID_CLIENTE, common::kRazaoSocial));
    setControlText(control(u"lbl_nome_fantasia"_s), u" / Fantasia : "_s + common::RETORNA_NOME_ENTIDADE(database, ID_CLIENTE, common::kFantasia));
    CLIENTE_CONTRIBUINTE_ICMS = common::RETORNA_CONTRIBUINTE_ICMS_ENTIDADE(database, ID_CLIENTE);
    // Both address calls write the same label. The customer's main address goes in first and a
    // delivery address, when the invoice names one, replaces it.
    showAddress(CARREGA_DADOS_CLIENTE(database, ID_CLIENTE), kMainAddressMissing);
    if (header.ID_ENTIDADE_END > 0) {
        ID_ENTIDADE_END = header.ID_ENTIDADE_END;
        setControlText(control(u"cbo_Local_Entrega"_s), common::RETORNA_TIPO_END_ENDERECO(database, ID_ENTIDADE_END));
        showAddress(CARREGA_DADOS_CLIENTE_ENDERECO(database, ID_ENTIDADE_END), kDeliveryAddressMissing);
    }
    // Assigned even when 0, unlike the delivery address, since LIMPA_TEXT_NOTA_FISCAL_SAIDA does
    // not reset this member itself.
    ID_ENTIDADE_END_RETIRADA = header.ID_ENTIDADE_END_RETIRADA;
    if (ID_ENTIDADE_END_RETIRADA > 0)
        setControlText(control(u"cbo_Local_Retirada"_s), common::RETORNA_TIPO_END_ENDERECO(database, ID_ENTIDADE_END_RETIRADA));
    setControlText(control(u"cbo_Transportadora"_s), common::RETORNA_NOME_ENTIDADE(database, ID_TRANSPORTADORA, common::kRazaoSocial));
    setControlText(control(u"cbo_TermoFiscal"_s), common::RETORNA_TERMO_FISCAL(database, ID_TERMO_FISCAL_NF, common::kTermoFiscalNome));
    for (int element = 0; element < InvoiceNotesFrame::kTotalBoxes; ++element) {
        if (!row.isNull(InvoiceHeaderRecord::totalColumn(element)))
            setControlText(control(InvoiceNotesFrame::totalBoxName(element)), storedTotal(row, element));
    }
    // A negative key counts as no model: -1 becomes 0 and the combo is emptied.
    ID_MODELO_NF = std::max<qint64>(0, header.ID_MODELO_NFe);
    setControlText(combo(u"cbo_Modelo_NFe"_s), ID_MODELO_NF > 0 ? common::RETORNA_NOME_MODELO_NF(database, ID_MODELO_NF) : QString());
    if (header.ID_ENTIDADE_MARKETPLACE > 0) {
        ID_MARKETPLACE = header.ID_ENTIDADE_MARKETPLACE;
        setControlText(combo(u"cbo_MarketPlace"_s), common::RETORNA_FANTASIA_ENTIDADE(database, ID_MARKETPLACE));
    }
    // The boxes set below are filled after this signal, so a handler of invoiceLoaded cannot count
    // on the XML key or the last-change texts.
    emit invoiceLoaded(ID_NF_Saida);
    VERIFICA_SITUACAO_NOTA();
    button(u"cmd_SalvarNF"_s)->setEnabled(false);
    setControlText(control(u"txt_Chave_NFe"_s), row.text(u"ChaveXML"_s));
    setControlText(control(u"txt_Alteracao_NF"_s), InvoiceHeaderRecord::lastChangeText(row));
    setControlText(control(u"txt_Alteracao_Itens"_s), CARREGA_DADOS_ULTIMA_ALTERACAO_ITENS(database, ID_NF_Saida));
}

// A null total gives empty text, while a stored zero is still formatted as a number. followStored
// uses it too, so both ways of showing an invoice agree.
QString Form_FATURAMENTO::storedTotal(const platform::Row& row, int element)
{
    const QString column = InvoiceHeaderRecord::totalColumn(element);
    return row.isNull(column) ? QString() : platform::formatNumber(row.decimal(column), u"###,##0.00");
}

// No value means the address was not found: the label is emptied and the message shown. An address
// found but empty blanks the label without a message.
void Form_FATURAMENTO::showAddress(const std::optional<QString>& text, const QString& missing)
{
    auto* label = control(u"lbl_Controles_1"_s);
    setControlText(label, text.value_or(QString()));
    if (!text)
        platform::tell(missing, u"ERRO"_s, platform::MessageIcon::Critical);
}

// Whatever showRow sets only under a condition has to be reset here, as ID_ENTIDADE_END and
// ID_MARKETPLACE are, or it would carry over from one invoice to the next.
void Form_FATURAMENTO::LIMPA_TEXT_NOTA_FISCAL_SAIDA()
{
    ID_CLIENTE = 0;
    m_numberStoredWithoutCustomer.clear();
    ID_TRANSPORTADORA = 0;
    ID_FORMA_PGTO_NF = 0;
    ID_TERMO_FISCAL_NF = 0;
    ID_ENTIDADE_END = 0;
    ID_MARKETPLACE = 0;
    CLIENTE_CONTRIBUINTE_ICMS = false;
    Cancelada = false;
    Devolucao = false;
    for (const Binding& binding : headerBindings())
        setControlText(control(QString::fromLatin1(binding.objectName)), QString());
    // Emptying a choice runs its change handler, which forgets the row it named.
    for (const QString& name : clearedNames())
        setControlText(control(name), QString());
}

} // namespace invoicing
