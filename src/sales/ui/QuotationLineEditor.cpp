/*
 * Edits one quotation line: product, measures, prices, taxes, terms and seller. Choosing a product
 * clears the line and fills it from the item register, while opening a saved line fills it from
 * its row; in both cases the chosen ids are kept in members beside the texts. Six boxes feed a
 * price rule that writes the unit price and the total, and a WorkedOut object tracks whether that
 * result is still current. To save, the caller collects texts, ids and check boxes through
 * readLine, which returns a refusal text or an empty string.
 */
#include "sales/ui/QuotationLineEditor.h"

#include "common/LookupKinds.h"
#include "sales/QuotationLine.h"
#include "sales/QuotationLines.h"
#include "sales/QuotationLinePrice.h"
#include "platform/widgets/WorkedOut.h"
#include "sales/ui/OrderWidgets.h"
#include "sales/ui/SalesWindowSupport.h"

#include "common/LookupRoutinesFiscal.h"
#include "common/LookupRoutinesItems.h"
#include "common/LookupRoutinesPartners.h"
#include "common/LookupRoutinesTrade.h"
#include "common/RegisterChecks.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/LookupCombosPartners.h"
#include "common/ui/LookupCombosTrade.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Query.h"
#include "platform/data/TypedValue.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/NumberOrZero.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace sales {

using namespace Qt::StringLiterals;
using platform::Decimal;
using namespace window_support;

QuotationLineEditor::QuotationLineEditor(QWidget* parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
{
    setObjectName(u"tab_Item"_s);
    m_produtos = addCombo(u"cbo_Produtos"_s, u"Descrição Interna"_s, 0, 0);
    m_produtosCodigo = addCombo(u"cbo_Produtos_Codigo"_s, u"Desenho / Código Interno"_s, 0, 2);
    m_unidade = addCombo(u"cbo_UnMedida"_s, u"Un.Medida"_s, 0, 3);
    // Placed again to span two columns, as addCombo gives a box one cell. Grid row 1 is the box
    // row of form row 0.
    m_grid->addWidget(m_produtos, 1, 0, 1, 2);
    m_ncm = addCombo(u"cbo_NCM"_s, u"NCM"_s, 1, 0);
    m_revisao = addBox(u"txt_RevisaoDesenho"_s, u"Revisão"_s, 1, 1);
    m_quantidade = addBox(u"txt_Quantidade"_s, u"Quantidade"_s, 1, 2);
    m_status = addCombo(u"cbo_Status_Item"_s, u"Status"_s, 1, 3);
    m_altura = addBox(u"txt_Altura"_s, u"Alt.mm"_s, 2, 0);
    m_largura = addBox(u"txt_Largura"_s, u"Larg.mm"_s, 2, 1);
    m_profundidade = addBox(u"txt_Profundidade"_s, u"Prof.mm"_s, 2, 2);
    m_peso = addBox(u"txt_PesoAcabado"_s, u"Peso (KG)"_s, 2, 3);
    m_diamInterno = addBox(u"txt_DiametroInterno"_s, u"Ø Int."_s, 3, 0);
    m_diamExterno = addBox(u"txt_DiametroExterno"_s, u"Ø Ext."_s, 3, 1);
    m_embalagem = addBox(u"txt_qt_embalagem"_s, u"Qtde.Emb."_s, 3, 2);
    m_vidaUtil = addBox(u"txt_vida_util"_s, u"Vida Útil Meses"_s, 3, 3);
    m_original = addBox(u"txt_vl_Unitario_Original"_s, u"Valor Unit.Orig."_s, 4, 0);
    m_desconto = addBox(u"txt_PercentualDesconto"_s, u"% Desconto"_s, 4, 1);
    m_unitario = addBox(u"txt_vl_Unitario"_s, u"Valor Unitário"_s, 4, 2);
    m_total = addBox(u"txt_vl_total"_s, u"Valor Total do Item"_s, 4, 3);
    m_frete = addBox(u"txt_vl_Frete"_s, u"Valor Frete"_s, 5, 0);
    m_seguro = addBox(u"txt_Vl_Seguro"_s, u"Valor Seguro"_s, 5, 1);
    m_outras = addBox(u"txt_Vl_Outras"_s, u"Despesas Div."_s, 5, 2);
    m_prazo = addBox(u"txt_prazo_entrega_item"_s, u"Prazo de Entrega (em dias)"_s, 5, 3);
    m_icms = addBox(u"txt_ICMS"_s, u"% ICMS"_s, 6, 0);
    m_ipi = addBox(u"txt_IPI"_s, u"% IPI"_s, 6, 1);
    m_consumidorFinal = addCombo(u"cbo_consumidor_final"_s, u"Consumidor Final"_s, 6, 2);
    m_tracker = addCombo(u"cbo_tracker_id"_s, u"Tracker"_s, 6, 3);
    m_representante = addCombo(u"cbo_Representante"_s, u"Vendedor/Representante"_s, 7, 0);
    // Form row 7 has its boxes in grid row 15 (7 * 2 + 1); the seller box is widened to two
    // columns there.
    m_grid->addWidget(m_representante, 15, 0, 1, 2);
    m_comissao = addBox(u"txt_comissao_item"_s, u"% Comissão"_s, 7, 2);
    m_diasUteis = new QCheckBox(u"Dias Úteis"_s);
    m_diasUteis->setObjectName(u"chk_DiasUteis"_s);
    m_grid->addWidget(m_diasUteis, 15, 3);
    m_destinadaProducao = new QCheckBox(u"Destinado a Industrialização?"_s);
    m_destinadaProducao->setObjectName(u"chk_NFe_Destinada_Industrializacao"_s);
    m_grid->addWidget(m_destinadaProducao, 16, 0, 1, 2);
    m_obs = new QPlainTextEdit;
    m_obs->setMaximumHeight(70);
    placeLabelled(m_grid, m_obs, u"txt_ObsCotacaoItem"_s, u"Características do Item ( para pular linha CRTL+ENTER)"_s, 9, 0, 4);
    m_priceList = makeOrderButton(u"cmd_abrir_lista_precos"_s, u"Carregar Lista de Preços"_s);
    m_save = makeOrderSaveButton(u"cmd_SalvarItemCotacao"_s, u"CONFIRMAR"_s);
    m_back = makeOrderButton(u"cmd_FecharItem"_s, u"VOLTAR"_s);
    // The buttons are laid out by the line frame, in one row outside the part that scrolls.

    // The computed boxes are outputs: the price rule fills them.
    m_unitario->setReadOnly(true);
    m_total->setReadOnly(true);
    // All three entries carry the same data value, so the status has to be read by its text, as
    // readLine does.
    m_status->addItem(u"Em Aberto"_s, 0);
    m_status->addItem(u"Aprovado"_s, 0);
    m_status->addItem(u"Declinado"_s, 0);
    m_consumidorFinal->addItem(u"0 - Normal"_s, 0);
    m_consumidorFinal->addItem(u"1 - Consumidor Final"_s, 1);

    // The price rule runs as the clerk leaves one of its boxes, and at the save when they changed since.
    m_price = new platform::WorkedOut(this, platform::WorkedOut::StaleOn::AnyChange, [this] { return CALCULA_VALOR_SUBTOTAL_ITEM(); });
    // These are the six inputs of the price rule. The unit price and the total are its results and
    // stay out, and a new input must be added both here and where the rule collects its texts.
    m_price->watch({ m_original, m_desconto, m_quantidade, m_frete, m_seguro, m_outras });
    wireItemChoice(
        m_produtos, m_produtosCodigo, [this](platform::ComboBox* combo, int kind) { productClicked(combo, kind); },
        [this] {
            // The id has to be dropped here, because clearing the line leaves it alone.
            m_idItem = 0;
            LIMPA_TEXT_ORACAMENTO_ITENS();
        });
    // The save takes unit, NCM, seller and tracker from these id members, not from the box texts,
    // so each box is wired together with its member.
    takeUnitOnPick(m_unidade, m_idUnidade);
    lookUpNcmOnLeave(this, m_ncm, m_idNcm);
    takeSellerOnPick(m_representante, m_comissao, m_idVendedor);
    takeTrackerOnPick(m_tracker, m_idRastreio);
}

// The row is a form row, which takes two grid rows: one for the label and one for the box.
QLineEdit* QuotationLineEditor::addBox(const QString& objectName, const QString& label, int row, int column)
{
    return addLabelled<QLineEdit>(m_grid, objectName, label, row, column);
}

platform::ComboBox* QuotationLineEditor::addCombo(const QString& objectName, const QString& label, int row, int column)
{
    return addLabelled<platform::ComboBox>(m_grid, objectName, label, row, column);
}

// The status and final consumer boxes are not filled here; their fixed entries are added in the
// constructor.
void QuotationLineEditor::loadCombos()
{
    fillItemEntryCombos(m_produtos, m_produtosCodigo, m_unidade, m_ncm, m_representante, m_tracker, 0);
}

// Empties the line but keeps the product: m_idItem and the two product boxes are untouched, so a
// caller can set the id before or after. The line does not end up fully blank: the status is open,
// the discount 0 and the working-days box ticked.
void QuotationLineEditor::LIMPA_TEXT_ORACAMENTO_ITENS()
{
    m_idNcm = 0;
    m_idUnidade = 0;
    for (QLineEdit* box : { m_unitario, m_total, m_quantidade, m_revisao, m_altura, m_largura, m_profundidade, m_diamInterno,
             m_diamExterno, m_icms, m_ipi, m_embalagem, m_vidaUtil, m_peso, m_prazo, m_frete, m_seguro, m_outras, m_comissao,
             m_original })
        box->clear();
    for (platform::ComboBox* combo : { m_unidade, m_ncm, m_consumidorFinal, m_representante, m_tracker })
        combo->setEditText(QString());
    m_obs->clear();
    m_status->setEditText(u"Em Aberto"_s);
    m_destinadaProducao->setChecked(false);
    m_desconto->setText(u"0"_s);
    m_diasUteis->setChecked(true);
    m_idVendedor = 0;
    m_idRastreio = 0;
    // Must stay last: the writes above change watched boxes, and a line just cleared has nothing
    // to work out.
    m_price->markWorkedOut();
}

// The counterpart of the line clearing: it drops the product alone. Signals are blocked so that
// emptying the two boxes does not set off the product handlers.
void QuotationLineEditor::clearItem()
{
    const QSignalBlocker blockDescription(m_produtos);
    const QSignalBlocker blockCode(m_produtosCodigo);
    m_produtos->setEditText(QString());
    m_produtosCodigo->setEditText(QString());
    m_idItem = 0;
}

void QuotationLineEditor::productClicked(platform::ComboBox* combo, int kind)
{
    // The id is read from the combo text first, then the old line is cleared, then the new product
    // is loaded. With an id of 0 the load does nothing and the line stays cleared.
    m_idItem = common::RETORNA_ID_ITEM(database(), combo->currentText(), kind);
    LIMPA_TEXT_ORACAMENTO_ITENS();
    CARREGA_DADOS_PRODUTO();
    // Emitted after the load, so a listener finds the boxes already filled, and also when no
    // product was found.
    emit itemChosen();
}

// Copies the register's data into the line. Null columns and empty texts leave their box as it is,
// so callers clear the line first to avoid mixing two products. With no id or no row nothing
// changes.
void QuotationLineEditor::CARREGA_DADOS_PRODUTO()
{
    if (m_idItem == 0)
        return;
    const auto item = database().selectOne(u"SELECT * FROM ITEM WHERE ID_ITEM = ?"_s, { m_idItem });
    if (!item)
        return;
    m_idNcm = item->int64(u"ID_NCM"_s);
    m_idUnidade = item->int64(u"ID_Unidade"_s);
    m_ncm->setEditText(m_idNcm > 0 ? common::RETORNA_NCM(database(), m_idNcm, common::kNcmCodigo) : QString());
    m_unidade->setEditText(common::RETORNA_UNIDADE(database(), m_idUnidade));
    {
        // Both boxes are rewritten from the record, so a pick in one brings the other into line;
        // the blockers keep this from counting as a new choice.
        const QSignalBlocker blockDescription(m_produtos);
        const QSignalBlocker blockCode(m_produtosCodigo);
        m_produtos->setEditText(item->text(u"DESCRI_EXT_ITEM"_s));
        m_produtosCodigo->setEditText(item->text(u"COD_EXT_ITEM"_s));
    }
    if (!item->text(u"Revisao"_s).isEmpty())
        m_revisao->setText(item->text(u"Revisao"_s));
    const std::pair<QLineEdit*, QString> plain[] = { { m_altura, u"Altura"_s }, { m_largura, u"Largura"_s },
        { m_profundidade, u"Profundidade"_s }, { m_diamInterno, u"Diam_Interno"_s }, { m_diamExterno, u"Diam_Externo"_s },
        { m_embalagem, u"Quant_em_Embalagem"_s }, { m_vidaUtil, u"Vida_Util"_s }, { m_peso, u"Peso_Acabado"_s },
        { m_icms, u"ALIQ_ICMS"_s }, { m_ipi, u"ALIQ_IPI"_s } };
    for (const auto& [box, column] : plain) {
        if (!item->isNull(column))
            box->setText(platform::formatPlainNumber(item->decimal(column)));
    }
    // The sale price goes into the original price only. The unit price and the total follow when
    // the price rule runs.
    if (!item->isNull(u"VALOR_VENDA"_s))
        m_original->setText(platform::formatNumber(item->decimal(u"VALOR_VENDA"_s), u"###,##0.0000"));
    if (!item->text(u"OBS"_s).isEmpty())
        m_obs->setPlainText(item->text(u"OBS"_s));
}

// Takes a product with the price it has in a list. The order is fixed: clear, set the id, load,
// and the prices last, since loading writes the register's sale price. With a sale price of 10 and
// a list price of 8, both price boxes end at 8. It does not emit itemChosen.
void QuotationLineEditor::takeListProduct(qint64 idItem, const Decimal& price)
{
    LIMPA_TEXT_ORACAMENTO_ITENS();
    m_idItem = idItem;
    CARREGA_DADOS_PRODUTO();
    m_unitario->setText(platform::formatPlainNumber(price));
    m_original->setText(platform::formatPlainNumber(price));
}

// Hands the six watched texts to the rule of the same name in the sales namespace; the other
// fields of the structure stay at their defaults. False means a database failure or a refusal,
// both already told to the user, and the two result boxes then keep their former values.
bool QuotationLineEditor::CALCULA_VALOR_SUBTOTAL_ITEM()
{
    QuotationLineTexts texts;
    texts.quantidade = m_quantidade->text();
    texts.original = m_original->text();
    texts.desconto = m_desconto->text();
    texts.frete = m_frete->text();
    texts.seguro = m_seguro->text();
    texts.outras = m_outras->text();
    QuotationLineRecalculation result;
    try {
        result = sales::CALCULA_VALOR_SUBTOTAL_ITEM(database(), texts);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O valor do item não pôde ser calculado."_s, error.userText());
        return false;
    }
    if (!result.refusal.isEmpty()) {
        platform::tellError(result.refusal);
        return false;
    }
    m_unitario->setText(platform::formatPlainNumber(result.price.unit));
    // A total of zero or below is shown as 0,00; only a positive one goes through the mask.
    m_total->setText(result.price.total > Decimal() ? platform::formatNumber(result.price.total, u"###,##0.00") : u"0,00"_s);
    return true;
}

void QuotationLineEditor::setStructureTotal(const Decimal& total)
{
    // Goes in as the original price, so discount and charges still apply on top when the rule
    // runs. The box is watched, so this write makes the former result stale.
    m_original->setText(platform::formatNumber(total, u"###,##0.0000"));
}

// Meant to follow a clearing, which would set these three back to 0, empty and ticked.
void QuotationLineEditor::applyDefaults(const QString& desconto, const QString& prazo, bool diasUteis)
{
    m_desconto->setText(desconto);
    m_prazo->setText(prazo);
    m_diasUteis->setChecked(diasUteis);
}

// Takes out seller, final consumer and commission, which clearing the line would lose;
// CARREGA_DADOS_SALVOS_ITEM_ORCAMENTO puts them back into the next line.
QuotationKeptSeller QuotationLineEditor::GUARDANDO_DADOS_AO_SALVAR() const
{
    return { m_idVendedor, m_consumidorFinal->currentText(), m_comissao->text() };
}

void QuotationLineEditor::CARREGA_DADOS_SALVOS_ITEM_ORCAMENTO(const QuotationKeptSeller& kept)
{
    m_idVendedor = kept.idVendedor;
    // The seller's name was not kept and is looked up again by id. Without a seller the box is
    // left as it is, which suits a line already cleared.
    if (m_idVendedor > 0) {
        const QSignalBlocker block(m_representante);
        m_representante->setEditText(common::RETORNA_NOME_ENTIDADE(database(), m_idVendedor, common::kRazaoSocial));
    }
    m_consumidorFinal->setEditText(kept.consumidorFinal);
    m_comissao->setText(kept.comissao);
}

QString QuotationLineEditor::productDescription() const
{
    // Goes by the chosen id, so text typed over the product box afterwards does not count.
    return common::RETORNA_CODIGO_DESCRICAO_ITEM(database(), m_idItem, common::kDescricaoExterna);
}

QString QuotationLineEditor::readLine(QuotationLine& line) const
{
    // The values are matched to the fields by position and all are texts, so a swapped pair would
    // still compile. Keep this order equal to that of QuotationLineTexts. The unit price and total
    // boxes are not among them.
    const QuotationLineTexts texts { m_quantidade->text(), m_original->text(), m_desconto->text(), m_frete->text(), m_seguro->text(),
        m_outras->text(), m_altura->text(), m_largura->text(), m_profundidade->text(), m_diamInterno->text(), m_diamExterno->text(),
        m_icms->text(), m_ipi->text(), m_embalagem->text(), m_vidaUtil->text(), m_peso->text(), m_comissao->text(), m_prazo->text(),
        m_produtos->currentText(), m_produtosCodigo->currentText(), m_revisao->text(), m_status->currentText(),
        m_consumidorFinal->currentText(), m_obs->toPlainText() };
    // On a refusal the ids and check boxes below are not copied, so the caller must not use the
    // line.
    if (QString refusal = readQuotationLineTexts(database(), texts, line); !refusal.isEmpty())
        return refusal;
    line.idItem = m_idItem;
    line.idUnidade = m_idUnidade;
    line.idNcm = m_idNcm;
    line.idVendedor = m_idVendedor;
    line.idRastreio = m_idRastreio;
    line.prazoDiasUteis = m_diasUteis->isChecked();
    line.destinadaProducao = m_destinadaProducao->isChecked();
    return {};
}

// Shows a saved line for editing. Most null columns leave their box alone, and a row without an
// item keeps the former m_idItem, so the editor should be cleared first, product included.
void QuotationLineEditor::CARREGA_ORCAMENTO_ITEM_EDITANDO(const platform::Row& row)
{
    if (row.int64(u"ID_ITEM"_s) > 0)
        m_idItem = row.int64(u"ID_ITEM"_s);
    {
        const QSignalBlocker blockDescription(m_produtos);
        const QSignalBlocker blockCode(m_produtosCodigo);
        // A registered item shows its current description and code from the register; a line
        // without one shows the texts stored in the row itself.
        if (m_idItem > 0) {
            m_produtos->setEditText(common::RETORNA_CODIGO_DESCRICAO_ITEM(database(), m_idItem, common::kDescricaoExterna));
            m_produtosCodigo->setEditText(common::RETORNA_CODIGO_DESCRICAO_ITEM(database(), m_idItem, common::kCodigoExterno));
        } else {
            m_produtos->setEditText(row.text(u"DESCRI_INT_ITEM"_s));
            m_produtosCodigo->setEditText(row.text(u"COD_INT_ITEM"_s));
        }
    }
    // Negative ids become 0, the value used here for none: -1 gives 0, and 7 stays 7.
    m_idUnidade = qMax<qint64>(row.int64(u"ID_Unidade"_s), 0);
    m_idNcm = qMax<qint64>(row.int64(u"ID_NCM"_s), 0);
    const auto masked = [&row](QLineEdit* box, const QString& column, QStringView mask) {
        if (!row.isNull(column))
            box->setText(platform::formatNumber(row.decimal(column), mask));
    };
    const auto plain = [&row](QLineEdit* box, const QString& column) {
        if (!row.isNull(column))
            box->setText(platform::formatPlainNumber(row.decimal(column)));
    };
    // A stored value a user edits shows every place its column keeps, so that a line
    // confirmed unchanged is written back as it was.
    const auto exact = [&row](QLineEdit* box, const QString& column) {
        if (!row.isNull(column))
            box->setText(platform::boxText(database(), u"ORCAMENTO_ITENS"_s, column, row.value(column)));
    };
    exact(m_quantidade, u"Quantidade"_s);
    if (!row.isNull(u"Revisao"_s))
        m_revisao->setText(row.text(u"Revisao"_s));
    m_unidade->setEditText(common::RETORNA_UNIDADE(database(), m_idUnidade));
    for (const auto& [box, column] : { std::pair { m_altura, u"Altura"_s }, { m_largura, u"Largura"_s },
             { m_profundidade, u"Profundidade"_s }, { m_diamInterno, u"Diam_Interno"_s }, { m_diamExterno, u"Diam_Externo"_s } })
        plain(box, column);
    m_ncm->setEditText(m_idNcm > 0 ? common::RETORNA_NCM(database(), m_idNcm, common::kNcmCodigo) : QString());
    for (const auto& [box, column] : { std::pair { m_icms, u"ALIQ_ICMS"_s }, { m_ipi, u"ALIQ_IPI"_s },
             { m_embalagem, u"Quant_Embalagens"_s }, { m_vidaUtil, u"Vida_Util"_s }, { m_peso, u"Peso_Acabado"_s } })
        plain(box, column);
    if (!row.isNull(u"OBS"_s))
        m_obs->setPlainText(row.text(u"OBS"_s));
    if (!row.isNull(u"Status"_s))
        m_status->setEditText(row.text(u"Status"_s));
    // The stored results are shown as saved, not worked out again. This mask keeps at least two
    // decimal places and up to nine, so 1.5 shows two and a longer price is not cut to cents.
    masked(m_unitario, u"Valor_Unitario"_s, u"###,##0.00#######");
    masked(m_total, u"Valor_SubTotal"_s, u"###,##0.00");
    // A term of zero leaves the box blank instead of showing 0; the commission below follows the
    // same rule.
    if (row.decimal(u"Prazo_Entrega"_s) > Decimal())
        m_prazo->setText(platform::formatPlainNumber(row.decimal(u"Prazo_Entrega"_s)));
    masked(m_frete, u"Valor_Frete"_s, u"###,##0.00");
    masked(m_seguro, u"Valor_Seguro"_s, u"###,##0.00");
    masked(m_outras, u"Valor_Outras"_s, u"###,##0.00");
    if (!row.isNull(u"Consumidor_Final"_s))
        m_consumidorFinal->setEditText(row.text(u"Consumidor_Final"_s));
    m_destinadaProducao->setChecked(row.flag(u"Destinada_Producao"_s));
    m_idVendedor = qMax<qint64>(row.int64(u"ID_ENTIDADE_VENDEDOR"_s), 0);
    {
        const QSignalBlocker block(m_representante);
        m_representante->setEditText(m_idVendedor > 0 ? common::RETORNA_NOME_ENTIDADE(database(), m_idVendedor, common::kRazaoSocial) : QString());
    }
    if (row.decimal(u"Percentual_Rep"_s) > Decimal())
        exact(m_comissao, u"Percentual_Rep"_s);
    // An input of the price rule, so it is shown with every stored place; a rounded one could
    // change the unit price at the next calculation.
    exact(m_original, u"Valor_Unitario_Original"_s);
    plain(m_desconto, u"Aliq_Desconto"_s);
    m_diasUteis->setChecked(row.flag(u"PrazoDiasUteis"_s));
    if (row.int64(u"ID_RASTREIO"_s) > 0) {
        m_idRastreio = row.int64(u"ID_RASTREIO"_s);
        // The tracker id is already set from the row, so writing its description must not pass for
        // a pick by the user.
        const QSignalBlocker block(m_tracker);
        m_tracker->setEditText(common::RETORNA_DESCRICAO_RASTREIO(database(), m_idRastreio));
    }
    // Must come after all the fills, which write watched boxes. Otherwise a line opened and saved
    // untouched would be worked out again, and its stored unit price and total could change.
    m_price->markWorkedOut();
}

} // namespace sales
