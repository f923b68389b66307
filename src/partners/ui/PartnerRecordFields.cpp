/*
 * Builds the controls of one partner and moves values between them and a PartnerRecord. Texts live
 * in the boxes, while segment, tax regime, payment term, carrier and the two accounts also have an
 * identifier member, which is what goes into the record; signal handlers tie it to its box. To
 * show a stored partner the order is clear(), then showRecord(); to save, saveProblem() judges the
 * typed text, and record() parses it and adds the identifiers and flags. A database error while
 * filling a list or looking up a name is caught here and does not reach the window.
 */
#include "partners/ui/PartnerRecordFields.h"

#include "common/LookupKinds.h"
#include "common/ui/SessionWindowSupport.h"
#include "partners/PartnerChecks.h"
#include "partners/PartnerRecord.h"
#include "partners/WebFillIn.h"
#include "platform/widgets/ActionButton.h"

#include "common/LookupRoutinesFinance.h"
#include "common/LookupRoutinesFiscal.h"
#include "common/LookupRoutinesItems.h"
#include "common/LookupRoutinesPartners.h"
#include "common/ui/LookupCombosFiscal.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/LookupCombosPartners.h"
#include "common/ui/ColumnBoxes.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "common/Session.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace partners {

using namespace Qt::StringLiterals;

namespace {

using common::window_support::database;

// A display text of a stored identifier; a lookup that fails leaves the box empty.
template <typename F> QString textOf(F&& lookup)
{
    // Only DatabaseError is swallowed; other exceptions still reach the caller.
    try {
        return lookup();
    } catch (const platform::DatabaseError&) {
        return {};
    }
}

// Skips an empty text instead of clearing the box, so showRecord() depends on the boxes being
// empty beforehand.
void putText(QLineEdit* box, const QString& text)
{
    if (!text.isEmpty())
        box->setText(text);
}

QCheckBox* check(const QString& objectName, const QString& caption)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(objectName);
    return box;
}

} // namespace

PartnerRecordFields::PartnerRecordFields(QWidget* parent)
    : QWidget(parent)
{
    m_cnpj = box(u"txt_CNPJ"_s);
    m_razaoSocial = box(u"txt_RazaoSocial"_s);
    m_fantasia = box(u"txt_Fantasia"_s);
    m_cliente = check(u"chk_Cliente"_s, u"Cliente"_s);
    m_fornecedor = check(u"chk_Fornecedor"_s, u"Fornecedor"_s);
    m_colaborador = check(u"chk_Colaborador"_s, u"Colaborador"_s);
    m_segmento = combo(u"cbo_Segmento"_s);
    m_ie = box(u"txt_IE"_s);
    m_iest = box(u"txt_IEST"_s);
    m_im = box(u"txt_IM"_s);
    m_suframa = box(u"txt_Suframa"_s);
    m_cnae = box(u"txt_CNAE"_s);
    m_dtAbertura = box(u"txt_DtAbertura"_s);
    m_regTributario = combo(u"cbo_RegTributario"_s);
    m_site = box(u"txt_Site"_s);
    m_emailNfe = box(u"txt_EmailNfe"_s);
    m_emailPrincipal = box(u"txt_EmailPrincipal"_s);
    m_telefone = box(u"txt_telefone"_s);
    m_fax = box(u"txt_Fax"_s);
    m_obs = box(u"txt_ObsEntidade"_s);
    m_limite = box(u"txt_limitePreAprovado"_s);
    m_formaPgto = combo(u"cbo_FormaPgtoPadrao"_s);
    m_transportadora = combo(u"cbo_TransportadoraPadrao"_s);
    m_comissao = box(u"txt_Comissao"_s);
    m_marketplace = check(u"chk_Entidade_MarketPlace"_s, u"MarketPlace"_s);
    m_contribuinte = check(u"chk_contribuinte"_s, u"Este Participante é Contribuinte de ICMS"_s);
    m_bloquear = check(u"chk_Bloquear"_s, u"BLOQUEAR CADASTRO"_s);
    m_bloquear->setStyleSheet(u"color: red"_s);
    // The accounts are kept from load to save; nothing in this window shows or changes them.
    m_contaCredito = box(u"cbo_Conta_Contabil"_s);
    m_contaDebito = box(u"cbo_Conta_Contabil_Debito"_s);
    // An explicit hide() outlasts the window being shown, so these boxes stay unseen although they
    // sit in the flags row below.
    for (QLineEdit* account : {m_contaCredito, m_contaDebito}) {
        account->hide();
        account->setEnabled(false);
    }

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // Each logical row takes two grid rows, the label above its control: row 4 puts the label in
    // grid row 8 and the control in 9, which is why the flags go in row 10. Adding a widget to the
    // layout also makes this widget its parent, so boxes created without one are owned from then
    // on.
    const auto place = [grid](const QString& caption, QWidget* control, int row, int column, int span = 1) {
        auto* label = new QLabel(caption);
        label->setBuddy(control);
        grid->addWidget(label, row * 2, column, 1, span);
        grid->addWidget(control, row * 2 + 1, column, 1, span);
    };
    place(u"CNPJ  (apenas números)"_s, m_cnpj, 0, 0);
    place(u"Razão Social"_s, m_razaoSocial, 0, 1, 3);
    place(u"Nome Fantasia"_s, m_fantasia, 0, 4, 2);
    auto* kinds = new QVBoxLayout;
    kinds->addWidget(m_cliente);
    kinds->addWidget(m_fornecedor);
    kinds->addWidget(m_colaborador);
    // Spans grid rows 0 and 1, the label and control rows of logical row 0, to the right of the
    // trade name in columns 4 and 5.
    grid->addLayout(kinds, 0, 6, 2, 1);
    place(u"Segmento de Mercado"_s, m_segmento, 1, 0);
    place(u"I.E."_s, m_ie, 1, 1);
    place(u"I.E.-ST"_s, m_iest, 1, 2);
    place(u"Inscr.Municipal"_s, m_im, 1, 3);
    place(u"SUFRAMA"_s, m_suframa, 1, 4);
    place(u"CNAE"_s, m_cnae, 1, 5);
    place(u"DT.Abertura"_s, m_dtAbertura, 1, 6);
    place(u"Regime Tributário"_s, m_regTributario, 2, 0, 2);
    place(u"Site"_s, m_site, 2, 2, 2);
    place(u"Email NFe"_s, m_emailNfe, 2, 4, 3);
    place(u"Email Principal"_s, m_emailPrincipal, 3, 0);
    place(u"Telefone "_s, m_telefone, 3, 1);
    place(u"FAX Principal"_s, m_fax, 3, 2);
    place(u"Observações"_s, m_obs, 3, 3, 3);
    place(u"Limite Pré Aprovado R$"_s, m_limite, 3, 6);
    place(u"Forma de Pagamento Padrão"_s, m_formaPgto, 4, 0, 2);
    place(u"Transportadora Padrão"_s, m_transportadora, 4, 2, 3);
    place(u"% Comissão"_s, m_comissao, 4, 5);
    auto* flags = new QHBoxLayout;
    flags->addWidget(m_marketplace);
    flags->addWidget(m_contribuinte);
    flags->addWidget(m_bloquear);
    flags->addWidget(m_contaCredito);
    flags->addWidget(m_contaDebito);
    flags->addStretch();
    grid->addLayout(flags, 10, 0, 1, 7);

    // Created without a parent because it is shown outside this widget; whoever takes it through
    // notesPage() must place it in a parent, which then owns and deletes it.
    m_notesPage = new QWidget;
    m_obsComerciais = new QPlainTextEdit;
    m_obsComerciais->setObjectName(u"txt_ObsComerciais"_s);
    m_ondeMostrar = new QGroupBox(u"Telas onde notificar"_s);
    m_ondeMostrar->setObjectName(u"frm_onde_mostrar"_s);
    m_orcamento = check(u"chk_Orcamento"_s, u"Orçamentos"_s);
    m_pedidoVenda = check(u"chk_pedido_venda"_s, u"Pedidos de Vendas"_s);
    m_faturamento = check(u"chk_faturamento"_s, u"Faturamento"_s);
    // Disabled one by one, so enabling the group in setNotesEnabled() leaves these two greyed out.
    // Their ticks still travel from showRecord() to record(), so a stored choice is carried
    // through a save.
    m_pedidoVenda->setEnabled(false);
    m_faturamento->setEnabled(false);
    auto* screens = new QVBoxLayout(m_ondeMostrar);
    screens->addWidget(m_orcamento);
    screens->addWidget(m_pedidoVenda);
    screens->addWidget(m_faturamento);
    m_salvarObs = platform::makeSaveButton(nullptr, u"cmd_salvar_ObsComerciais"_s, u"CONFIRMAR"_s, platform::ButtonAction::Confirm, platform::ButtonText::Shown);
    auto* side = new QVBoxLayout;
    side->addWidget(m_ondeMostrar);
    side->addStretch();
    side->addWidget(m_salvarObs);
    auto* notes = new QHBoxLayout(m_notesPage);
    notes->addWidget(m_obsComerciais, 1);
    notes->addLayout(side);

    // Pairs each box with its column of ENTIDADE. QWidget pointers let the line edits and the
    // multi-line notes share one loop.
    const std::pair<const char16_t*, QWidget*> columns[] = {
        {u"RazaoSocial", m_razaoSocial}, {u"Fantasia", m_fantasia}, {u"CNPJ", m_cnpj}, {u"IE", m_ie},
        {u"IE_SUBS", m_iest}, {u"Inscr_Municipal", m_im}, {u"Inscr_Suframa", m_suframa}, {u"CNAE", m_cnae},
        {u"Site", m_site}, {u"Email_NFe", m_emailNfe}, {u"Email", m_emailPrincipal}, {u"Telefone", m_telefone},
        {u"Fax", m_fax}, {u"OBS", m_obs}, {u"Credito_Pre_Aprovado", m_limite}, {u"Comissao", m_comissao},
        {u"Observacao_Comercial", m_obsComerciais},
    };
    for (const auto& [column, box] : columns)
        common::limitToColumn(box, u"ENTIDADE"_s, QString::fromUtf16(column));
    // The handlers write straight into these members through the pointers, and they are
    // disconnected when this object goes.
    keepId(m_segmento, &m_ID_SEGMENTO);
    keepId(m_regTributario, &m_ID_CRT);
    keepId(m_formaPgto, &m_ID_FORMA_PGTO);
    keepId(m_transportadora, &m_ID_TRANSP);
    // Emptying the box drops the account; other text changes leave the identifier alone.
    connect(m_contaCredito, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty())
            m_ID_CONTA_CREDITO = 0;
    });
    connect(m_contaDebito, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty())
            m_ID_CONTA_DEBITO = 0;
    });
    connect(m_razaoSocial, &QLineEdit::textChanged, this, &PartnerRecordFields::txt_RazaoSocial_Change);
    // Signal to signal: the click is only passed on, and the saving is left to whoever listens.
    connect(m_salvarObs, &QPushButton::clicked, this, &PartnerRecordFields::saveNotesClicked);
    setNotesEnabled(false);
    // Runs after the connections, so the change handlers are already active, and gives the
    // controls the state of a new partner.
    clear();
}

QLineEdit* PartnerRecordFields::box(const QString& objectName)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    return edit;
}

platform::ComboBox* PartnerRecordFields::combo(const QString& objectName)
{
    auto* box = new platform::ComboBox;
    box->setObjectName(objectName);
    return box;
}

// A pick from the list sets the identifier; typing keeps it, and emptying the box clears it.
void PartnerRecordFields::keepId(platform::ComboBox* box, qint64* id)
{
    // The click carries a row index, which idAt() turns into the identifier. Picking a row with
    // identifier 7 stores 7, editing the text leaves 7, and deleting the whole text stores 0.
    connect(box, &platform::ComboBox::clicked, this, [box, id](int index) { *id = box->idAt(index); });
    connect(box, &platform::ComboBox::changed, this, [id](const QString& text) {
        if (text.isEmpty())
            *id = 0;
    });
}

QString PartnerRecordFields::ie() const
{
    return m_ie->text();
}

// Each list is read in its own try, so one failure does not stop the others. If carriers and
// segments fail, the message reads "Não foi possível carregar: transportadoras, segmentos de
// mercado."
void PartnerRecordFields::loadCombos()
{
    QStringList failed;
    const auto fill = [&failed](const QString& what, auto&& routine) {
        try {
            routine();
        } catch (const platform::DatabaseError&) {
            failed << what;
        }
    };
    fill(u"transportadoras"_s, [this] { common::CARREGA_COMBO_FORNECEDORES(*m_transportadora); });
    fill(u"formas de pagamento"_s, [this] { common::CARREGA_COMBO_FORMA_PGTO(*m_formaPgto); });
    fill(u"regimes tributários"_s, [this] { common::CARREGA_COMBO_CRT(*m_regTributario); });
    fill(u"segmentos de mercado"_s, [this] { common::CARREGA_COMBO_SEGMENTO_MERCADO(*m_segmento); });
    if (!failed.isEmpty()) {
        platform::tellError(u"Não foi possível carregar: "_s + failed.join(u", "_s) + u"."_s);
    }
}

void PartnerRecordFields::reloadCarriers()
{
    const QString shown = m_transportadora->currentText();
    try {
        common::CARREGA_COMBO_FORNECEDORES(*m_transportadora);
    } catch (const platform::DatabaseError&) {
        // A failed refill ends without a message, unlike in loadCombos().
        return;
    }
    // Refilling empties the text; the carrier the partner holds is still the one shown.
    const qint64 kept = m_ID_TRANSP;
    m_transportadora->setEditText(shown);
    m_ID_TRANSP = kept;
}

// Disabling the group box also disables the ticks inside it; the notes text itself is not touched
// by this switch.
void PartnerRecordFields::setNotesEnabled(bool enabled)
{
    m_ondeMostrar->setEnabled(enabled);
    m_salvarObs->setEnabled(enabled);
}

// Leaves m_copyName and the enabled state of the notes controls as they are; those have setters of
// their own.
void PartnerRecordFields::clear()
{
    m_ID_SEGMENTO = 0;
    m_ID_TRANSP = 0;
    m_ID_CRT = 0;
    m_razaoSocial->clear();
    m_fantasia->clear();
    m_segmento->setEditText(QString());
    for (QCheckBox* kind : {m_cliente, m_fornecedor, m_colaborador})
        kind->setChecked(false);
    for (QLineEdit* box : {m_cnpj, m_ie, m_iest, m_im, m_suframa, m_cnae, m_dtAbertura})
        box->clear();
    m_regTributario->setEditText(QString());
    for (QLineEdit* box : {m_site, m_emailNfe, m_emailPrincipal, m_telefone, m_fax, m_obs, m_limite})
        box->clear();
    m_formaPgto->setEditText(QString());
    m_transportadora->setEditText(QString());
    m_bloquear->setChecked(false);
    // The only check box ticked by default; showRecord() overwrites it with the stored value.
    m_contribuinte->setChecked(true);
    m_comissao->clear();
    m_contaCredito->clear();
    // Clearing a QLineEdit that is already empty emits no textChanged, so the handler alone is not
    // enough. An account 12 whose name lookup failed has an empty box and identifier 12; without
    // this line the 12 would pass to the next partner. The debit account below needs the same.
    m_ID_CONTA_CREDITO = 0;
    m_contaDebito->clear();
    m_ID_CONTA_DEBITO = 0;
    m_marketplace->setChecked(false);
    m_obsComerciais->clear();
    for (QCheckBox* screen : {m_orcamento, m_pedidoVenda, m_faturamento})
        screen->setChecked(false);
}

// clear() must have run since the last partner. Otherwise a partner without a Site would keep the
// previous one's on screen, and record() would read it as this partner's own.
void PartnerRecordFields::showRecord(const PartnerRecord& r)
{
    // The name goes first: with copying on, setting it also fills the trade name, which a stored
    // trade name then replaces.
    putText(m_razaoSocial, r.RazaoSocial);
    putText(m_fantasia, r.Fantasia);
    if (r.ID_SEG_MERCADO > 0) {
        m_ID_SEGMENTO = r.ID_SEG_MERCADO;
        m_segmento->setEditText(textOf([&] { return common::RETORNA_SEGMENTO_MERCADO(database(), r.ID_SEG_MERCADO); }));
    }
    // Ticks are set unconditionally, so a stored false also shows, whatever clear() left.
    m_cliente->setChecked(r.Tipo_Cliente);
    m_fornecedor->setChecked(r.Tipo_Fornecedor);
    m_colaborador->setChecked(r.Tipo_Funcionario);
    putText(m_cnpj, r.CNPJ);
    putText(m_ie, r.IE);
    putText(m_iest, r.IE_SUBS);
    putText(m_im, r.Inscr_Municipal);
    putText(m_suframa, r.Inscr_Suframa);
    putText(m_cnae, r.CNAE);
    if (r.Data_Abertura.isValid())
        m_dtAbertura->setText(platform::formatDate(r.Data_Abertura));
    if (r.ID_CRT > 0) {
        m_ID_CRT = r.ID_CRT;
        m_regTributario->setEditText(textOf([&] { return common::RETORNA_DESCRICAO_CRT(database(), r.ID_CRT); }));
    }
    putText(m_site, r.Site);
    putText(m_emailNfe, r.Email_NFe);
    putText(m_emailPrincipal, r.Email);
    putText(m_telefone, r.Telefone);
    putText(m_fax, r.Fax);
    putText(m_obs, r.OBS);
    // A limit of zero stays an empty box, whereas the commission below is written even when it is
    // 0.
    if (r.Credito_Pre_Aprovado > platform::Decimal())
        m_limite->setText(platform::formatNumber(r.Credito_Pre_Aprovado, u"###,##0.00"));
    if (r.ID_ENTIDADE_TRANSP > 0) {
        m_ID_TRANSP = r.ID_ENTIDADE_TRANSP;
        m_transportadora->setEditText(textOf([&] { return common::RETORNA_FANTASIA_ENTIDADE(database(), r.ID_ENTIDADE_TRANSP); }));
    }
    if (r.ID_FORMA_PGTO > 0) {
        m_ID_FORMA_PGTO = r.ID_FORMA_PGTO;
        m_formaPgto->setEditText(textOf([&] { return common::RETORNA_DESCRICAO_FORMA_PGTO(database(), r.ID_FORMA_PGTO); }));
    }
    m_bloquear->setChecked(r.Bloqueado);
    m_contribuinte->setChecked(r.Contribuinte_ICMS);
    m_comissao->setText(platform::formatNumber(r.Comissao, u"###,##0.####"));
    // Goes through the same routine as a pick in the account search, so text and identifier are
    // set in the order that keeps both.
    if (r.ID_Conta_Contabil > 0)
        RECEBE_ID_PESQUISA_PLANO_CONTAS(r.ID_Conta_Contabil);
    if (r.ID_Conta_Contabil_Debito > 0)
        RECEBE_ID_PESQUISA_PLANO_CONTAS_DEBITO(r.ID_Conta_Contabil_Debito);
    m_marketplace->setChecked(r.Marketplace);
    m_orcamento->setChecked(r.tela_orcamento);
    m_pedidoVenda->setChecked(r.tela_ped_venda);
    m_faturamento->setChecked(r.tela_faturamento);
    if (!r.Observacao_Comercial.isEmpty())
        m_obsComerciais->setPlainText(r.Observacao_Comercial);
}

// Works on the raw text and changes nothing. record() does not call it, so a save has to ask both.
QString PartnerRecordFields::saveProblem() const
{
    return partnerSaveProblem(
        m_razaoSocial->text(), m_cnpj->text(), m_cliente->isChecked(), m_fornecedor->isChecked(), m_colaborador->isChecked());
}

std::optional<PartnerRecord> PartnerRecordFields::record(QString* problem) const
{
    // Filled by position: the order must match the members of PartnerTexts. The values are all
    // QString, so two swapped entries would still compile and end up in each other's columns.
    const PartnerTexts texts { m_razaoSocial->text(), m_fantasia->text(), m_cnpj->text(), m_ie->text(), m_iest->text(), m_im->text(),
        m_suframa->text(), m_cnae->text(), m_dtAbertura->text(), m_site->text(), m_emailNfe->text(), m_emailPrincipal->text(),
        m_telefone->text(), m_fax->text(), m_obs->text(), m_limite->text(), m_comissao->text(), m_obsComerciais->toPlainText() };
    PartnerRecord r;
    // On refusal *problem gets the reason and the partly filled r is dropped. On success *problem
    // is not written, so callers must judge by the optional. The pointer is dereferenced without a
    // test and must not be null.
    if (QString refused = readPartnerTexts(database(), texts, r); !refused.isEmpty()) {
        *problem = refused;
        return std::nullopt;
    }
    // Combos and accounts go into the record by identifier, and their shown text is not read. With
    // 7 picked and the text edited afterwards, 7 is still what is saved.
    r.ID_SEG_MERCADO = m_ID_SEGMENTO;
    r.Tipo_Cliente = m_cliente->isChecked();
    r.Tipo_Fornecedor = m_fornecedor->isChecked();
    r.Tipo_Funcionario = m_colaborador->isChecked();
    r.ID_CRT = m_ID_CRT;
    r.ID_ENTIDADE_TRANSP = m_ID_TRANSP;
    r.ID_FORMA_PGTO = m_ID_FORMA_PGTO;
    r.Bloqueado = m_bloquear->isChecked();
    r.Contribuinte_ICMS = m_contribuinte->isChecked();
    r.ID_Conta_Contabil = m_ID_CONTA_CREDITO;
    r.ID_Conta_Contabil_Debito = m_ID_CONTA_DEBITO;
    r.Marketplace = m_marketplace->isChecked();
    r.tela_orcamento = m_orcamento->isChecked();
    r.tela_ped_venda = m_pedidoVenda->isChecked();
    r.tela_faturamento = m_faturamento->isChecked();
    return r;
}

// Unlike showRecord(), this writes empty values too: an empty telephone in the answer erases the
// one typed. Boxes not set here keep their content.
void PartnerRecordFields::applyRegistry(const CnpjFillIn& fill)
{
    // The name must come before the trade name. With copying on it lands in both boxes, and the
    // next line then puts the registry's trade name in the second; the reverse order would lose
    // it.
    m_razaoSocial->setText(fill.nome);
    m_fantasia->setText(fill.fantasia);
    m_dtAbertura->setText(fill.abertura);
    m_telefone->setText(fill.telefone);
    m_emailPrincipal->setText(fill.email);
}

// When the lookup fails the box stays empty but the identifier is still kept, so a save does not
// lose the account.
void PartnerRecordFields::RECEBE_ID_PESQUISA_PLANO_CONTAS(qint64 ID_BUSCA_PLANO_CONTAS)
{
    m_contaCredito->setText(textOf([&] { return common::RETORNA_CONTA_CONTABIL(database(), ID_BUSCA_PLANO_CONTAS, common::kContaContabilDescricaoECodigo); }));
    m_ID_CONTA_CREDITO = ID_BUSCA_PLANO_CONTAS; // after the text: an empty text clears it
}

void PartnerRecordFields::RECEBE_ID_PESQUISA_PLANO_CONTAS_DEBITO(qint64 ID_BUSCA_PLANO_CONTAS)
{
    m_contaDebito->setText(textOf([&] { return common::RETORNA_CONTA_CONTABIL(database(), ID_BUSCA_PLANO_CONTAS, common::kContaContabilDescricaoECodigo); }));
    // Set after the text here too, because an empty text fires the handler that zeroes it.
    m_ID_CONTA_DEBITO = ID_BUSCA_PLANO_CONTAS;
}

void PartnerRecordFields::txt_RazaoSocial_Change(const QString& text)
{
    // Runs for changes made by code as well as by typing. While copying is on, a trade name typed
    // by hand lasts only until the next change of the name.
    if (m_copyName)
        m_fantasia->setText(text);
}

} // namespace partners
