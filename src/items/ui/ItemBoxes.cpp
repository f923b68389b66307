/*
 * Creates the boxes of the item form on three pages handed to it, fills them from an ITEM row and
 * turns their contents back into texts and column values for the save. Units, purposes, origins
 * and similar choices are saved by the identifier kept beside each combo, not by the text on show.
 * The two NCM boxes share m_idNcm and keep each other in step, while m_settingNcm holds back their
 * change handlers during updates made by the code. The sale value follows the structure price and
 * the markup. Loading skips null and empty values in many boxes, so LIMPA_TEXT_ITEM has to come
 * before CARREGA_ITEM_EDITANDO.
 */
#include "items/ui/ItemBoxes.h"

#include "common/LookupKinds.h"
#include "common/LookupRoutinesFiscal.h"
#include "common/LookupRoutinesItems.h"
#include "common/Session.h"
#include "common/ui/ColumnBoxes.h"
#include "common/ui/LookupCombosFiscal.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/LookupCombosTrade.h"
#include "common/ui/SessionWindowSupport.h"
#include "items/ItemSaleValue.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/RowReader.h"
#include "platform/data/TypedValue.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/WorkedOut.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace items {

using namespace Qt::StringLiterals;

namespace {

// One digit before the decimal sign and only the decimals the value needs: no padding zeros and no
// thousands separators.
const QString kPlainNumber = u"0.##########"_s;

using common::window_support::database;

// Label and control pairs, four to a row.
class PairGrid {
public:
    explicit PairGrid(QGridLayout* grid) : m_grid(grid) { }
    void add(const QString& label, QWidget* control, int span = 1)
    {
        // A pair that does not fit in what is left of the row opens a new one. Two single pairs
        // after a double one bring m_column to 4, so the next gives 4 + 1 > 4 and starts at column
        // 0 of the following row.
        if (m_column + span > 4) {
            ++m_row;
            m_column = 0;
        }
        auto* caption = new QLabel(label, control->parentWidget());
        caption->setBuddy(control);
        m_grid->addWidget(caption, m_row, m_column * 2);
        // Each pair owns two grid columns, caption and control. A span of 2 at m_column 0 puts the
        // caption in column 0 and the control over 2 * 2 - 1 = 3 columns, 1 to 3, taking in the
        // caption place of the pair it replaces.
        m_grid->addWidget(control, m_row, m_column * 2 + 1, 1, span * 2 - 1);
        m_column += span;
    }

private:
    QGridLayout* m_grid;
    int m_row = 0;
    int m_column = 0;
};

// A stored value in the plain text form (12,5) or through a mask; a null value leaves the box.
void showNumber(QLineEdit* box, const platform::RowReader& row, const QString& column, const QString& mask = kPlainNumber)
{
    if (const auto value = platform::Decimal::fromVariant(row.value(column)))
        box->setText(platform::formatNumber(*value, mask));
}

// An empty stored text leaves the box as it was, so whatever a previous item left there stays
// unless the boxes were cleared before.
void showText(QLineEdit* box, const platform::RowReader& row, const QString& column)
{
    const QString text = row.text(column);
    if (!text.isEmpty())
        box->setText(text);
}

} // namespace

// The item area becomes the QObject parent and so owns this object. The pages must come without a
// layout, since each one gets its own here.
ItemBoxes::ItemBoxes(QWidget* itemArea, QWidget* commercialPage, QWidget* notesPage)
    : QObject(itemArea)
{
    // Both build calls come first: the column table and the connections below use the pointers
    // they set, the combos inside the Reference members included.
    buildItemArea(itemArea);
    buildCommercialPage(commercialPage);
    m_txtObs = new QPlainTextEdit(notesPage);
    m_txtObs->setObjectName(u"txt_Obs"_s);
    auto* notes = new QVBoxLayout(notesPage);
    notes->addWidget(m_txtObs);

    // Ties each box to the ITEM column it is saved in. The entries stand in the same order as the
    // values in texts(), so a new column is best added at the same place in both.
    const std::pair<const char16_t*, QWidget*> columns[] = {
        {u"DESCRI_INT_ITEM", m_txtDescricaoInterna}, {u"COD_INT_ITEM", m_txtDesenhoInterno},
        {u"Revisao", m_txtRevisaoDesenho}, {u"DESCRI_EXT_ITEM", m_txtDescricaoComercial},
        {u"COD_EXT_ITEM", m_txtDesenhoComercial}, {u"Altura", m_txtAltura}, {u"Largura", m_txtLargura},
        {u"Profundidade", m_txtProfundidade}, {u"Diam_Interno", m_txtDiametroInterno},
        {u"Diam_Externo", m_txtDiametroExterno}, {u"ALIQ_ICMS", m_txtIcms}, {u"ALIQ_IPI", m_txtIpi},
        {u"Quant_em_Embalagem", m_txtQtEmbalagem}, {u"Vida_Util", m_txtVidaUtil}, {u"Localizacao", m_txtLocalizacaoRua},
        {u"Estoque_Min", m_txtEstoqueMinimo}, {u"Estoque_Max", m_txtEstoqueMaximo}, {u"Estoque_Atual", m_txtEstoqueAtual},
        {u"Peso_Acabado", m_txtPesoAcabado}, {u"Localizacao_Nivel", m_txtLocalizacaoNivel},
        {u"Localizacao_Coluna", m_txtLocalizacaoColuna}, {u"Marca_Fabricante", m_txtMarcaFabricante}, {u"OBS", m_txtObs},
        {u"EAN_GTIN", m_txtEanGtin}, {u"EAN_Trib_GTIN", m_txtEanTribGtin}, {u"PRECO_ESTRUTURA", m_txtPrecoEstrutura},
        {u"MARKUP", m_txtMarkUp}, {u"VALOR_VENDA", m_txtValorVenda}, {u"MOEDA", m_cboMoeda}, {u"VST", m_txtVst},
    };
    for (const auto& [column, box] : columns)
        common::limitToColumn(box, u"ITEM"_s, QString::fromUtf16(column));
    for (Reference* reference : {&m_unidade, &m_aplicacao, &m_finalidade, &m_grupoCompras, &m_origem})
        connectReference(*reference);
    // The alias is looked up when an entry is picked, whereas the code box is looked up when it is
    // left, because a code may be typed without being in the list.
    connect(m_cboNcmAlias, &platform::ComboBox::clicked, this, &ItemBoxes::cbo_ncm_alias_Click);
    // Each box passes the opposite one as the box to empty when its own text goes.
    connect(m_cboNcm, &platform::ComboBox::changed, this, [this](const QString& text) { ncmTextChanged(m_cboNcmAlias, text); });
    connect(m_cboNcmAlias, &platform::ComboBox::changed, this, [this](const QString& text) { ncmTextChanged(m_cboNcm, text); });
    // Leaving the NCM box reads the typed code; leaving the markup works out the sale value.
    // The save works out again whichever changed since (a leaving through the menu bar, a save
    // with the focus still in the box).
    auto* ncm = new platform::WorkedOut(itemArea, platform::WorkedOut::StaleOn::Typing, [this] {
        cbo_NCM_LostFocus();
        return true;
    });
    ncm->watch(m_cboNcm);
    // Any change to the markup makes the sale value due again, changes made by the code included.
    // That is why clearing and loading both end with markWorkedOut().
    m_saleValue = new platform::WorkedOut(commercialPage, platform::WorkedOut::StaleOn::AnyChange, [this] {
        recomputeSaleValue();
        return true;
    });
    m_saleValue->watch(m_txtMarkUp);
    // The price takes effect at once, on every change of its text, while the markup waits until
    // its box is left or the item is saved. textChanged also fires for setText, so loading a price
    // recomputes too.
    connect(m_txtPrecoEstrutura, &QLineEdit::textChanged, this, &ItemBoxes::recomputeSaleValue);
    // The copy runs one way, from commercial to internal, and only while m_copyCommercial is set.
    // It also follows texts set by the code, not just typed ones.
    connect(m_txtDescricaoComercial, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_copyCommercial)
            m_txtDescricaoInterna->setText(text);
    });
    connect(m_txtDesenhoComercial, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_copyCommercial)
            m_txtDesenhoInterno->setText(text);
    });
}

// The parent given here owns the box, and the object name lets it be found from outside by that
// name.
QLineEdit* ItemBoxes::lineEdit(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

platform::ComboBox* ItemBoxes::combo(QWidget* parent, const char* name)
{
    auto* box = new platform::ComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QCheckBox* ItemBoxes::check(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

void ItemBoxes::buildItemArea(QWidget* area)
{
    m_txtDescricaoComercial = lineEdit(area, "txt_DescricaoComercial");
    m_txtDesenhoComercial = lineEdit(area, "txt_DesenhoComercial");
    m_txtDescricaoInterna = lineEdit(area, "txt_DescricaoInterna");
    m_txtDesenhoInterno = lineEdit(area, "txt_DesenhoInterno");
    m_txtRevisaoDesenho = lineEdit(area, "txt_RevisaoDesenho");
    m_cboStatus = combo(area, "cbo_Status");
    // Both entries carry the identifier 0, so the status cannot be told from the entry's id:
    // loading and saving go by the text, Ativo or Inativo.
    m_cboStatus->addItem(u"Ativo"_s, 0);
    m_cboStatus->addItem(u"Inativo"_s, 0);
    m_unidade.combo = combo(area, "cbo_UnMedida");
    m_finalidade.combo = combo(area, "cbo_FinalidadeProduto");
    m_aplicacao.combo = combo(area, "cbo_Aplicacao");
    m_grupoCompras.combo = combo(area, "cbo_ClasseProduto");
    m_cboNcm = combo(area, "cbo_NCM");
    m_cboNcmAlias = combo(area, "cbo_ncm_alias");
    m_txtAltura = lineEdit(area, "txt_Altura");
    m_txtLargura = lineEdit(area, "txt_Largura");
    m_txtProfundidade = lineEdit(area, "txt_Profundidade");
    m_txtDiametroInterno = lineEdit(area, "txt_DiametroInterno");
    m_txtDiametroExterno = lineEdit(area, "txt_DiametroExterno");
    m_txtDtCadastro = lineEdit(area, "txt_DtCadastro");
    m_txtDtCadastro->setReadOnly(true);
    m_txtQtEmbalagem = lineEdit(area, "txt_qt_embalagem");
    m_txtVidaUtil = lineEdit(area, "txt_vida_util");
    m_txtPesoAcabado = lineEdit(area, "txt_PesoAcabado");
    m_txtEstoqueMinimo = lineEdit(area, "txt_EstoqueMinimo");
    m_txtEstoqueMaximo = lineEdit(area, "txt_EstoqueMaximo");
    m_txtEstoqueAtual = lineEdit(area, "txt_EstoqueAtual");
    m_txtLocalizacaoRua = lineEdit(area, "txt_localizacao_rua");
    m_txtLocalizacaoNivel = lineEdit(area, "txt_localizacao_nivel");
    m_txtLocalizacaoColuna = lineEdit(area, "txt_localizacao_coluna");
    m_txtMarcaFabricante = lineEdit(area, "txt_marca_fabricante");
    m_txtEanGtin = lineEdit(area, "txt_EAN_GTIN");
    m_txtEanTribGtin = lineEdit(area, "txt_EAN_Trib_GTIN");
    m_txtComissao = lineEdit(area, "txt_Comissao");
    m_cboRepresentante = combo(area, "cbo_Representante");
    // No column holds them and no routine of the item reads or writes them: they take nothing
    // the save would drop without a word.
    m_txtComissao->setReadOnly(true);
    m_cboRepresentante->setEnabled(false);
    m_chkControlarEstoque = check(area, "chk_controlar_estoque", u"Controlar Estoque"_s);
    m_chkCalcMrp = check(area, "chk_calc_mrp", u"Calcular MRP"_s);
    m_chkNecessidadeCte = check(area, "chk_necessidade_cte", u"Item de Necessidade Constante"_s);
    m_chkCongelarPreco = check(area, "chk_Congelar_Preco", u"Congelar Preço"_s);
    m_chkEnviarCodInterno = check(area, "chk_Enviar_CodInterno_NFe", u"Levar para NF-e / XML"_s);
    m_chkEnviarCodInterno->setToolTip(u"CASO QUEIRA USAR ESSE CÓDIGO NA NF-e"_s);

    auto* grid = new QGridLayout(area);
    // Pairs fill the rows in the order they are added, so moving one add call shifts the places of
    // those that follow.
    PairGrid pairs(grid);
    pairs.add(u"Descrição Comercial"_s, m_txtDescricaoComercial, 2);
    pairs.add(u"Desenho / Código Comercial"_s, m_txtDesenhoComercial, 2);
    pairs.add(u"Descrição Interna"_s, m_txtDescricaoInterna, 2);
    pairs.add(u"Desenho / Código Interno"_s, m_txtDesenhoInterno);
    pairs.add(u"Rev."_s, m_txtRevisaoDesenho);
    pairs.add(u"Status do Item"_s, m_cboStatus);
    pairs.add(u"Un.Medida"_s, m_unidade.combo);
    pairs.add(u"Finalidade do Produto"_s, m_finalidade.combo);
    pairs.add(u"Aplicação do Produto"_s, m_aplicacao.combo);
    pairs.add(u"Grupo do Compras"_s, m_grupoCompras.combo);
    pairs.add(u"NCM"_s, m_cboNcm);
    pairs.add(u"NCM (ALIAS)"_s, m_cboNcmAlias);
    pairs.add(u"Dt. Cadastro"_s, m_txtDtCadastro);
    pairs.add(u"Alt.mm"_s, m_txtAltura);
    pairs.add(u"Larg.mm"_s, m_txtLargura);
    pairs.add(u"Prof.mm"_s, m_txtProfundidade);
    pairs.add(u"Ø Int."_s, m_txtDiametroInterno);
    pairs.add(u"Ø Ext."_s, m_txtDiametroExterno);
    pairs.add(u"Qtde.Embalagem"_s, m_txtQtEmbalagem);
    pairs.add(u"Vida Útil Meses"_s, m_txtVidaUtil);
    pairs.add(u"Peso Acabado (KG)"_s, m_txtPesoAcabado);
    pairs.add(u"Estoque Mín."_s, m_txtEstoqueMinimo);
    pairs.add(u"Estoque Max"_s, m_txtEstoqueMaximo);
    pairs.add(u"Estoque Atual"_s, m_txtEstoqueAtual);
    pairs.add(u"RUA"_s, m_txtLocalizacaoRua);
    pairs.add(u"NÍVEL"_s, m_txtLocalizacaoNivel);
    pairs.add(u"COLUNA"_s, m_txtLocalizacaoColuna);
    pairs.add(u"Marca/Fabricante"_s, m_txtMarcaFabricante);
    pairs.add(u"EAN  (GTIN)"_s, m_txtEanGtin);
    pairs.add(u"EAN Trib. (GTIN)"_s, m_txtEanTribGtin);
    pairs.add(u"Comissão"_s, m_txtComissao);
    pairs.add(u"Representante"_s, m_cboRepresentante);
    // Taken after the last pair, so the check boxes get the first free row below them.
    const int row = grid->rowCount();
    int column = 0;
    // Each check box covers two grid columns, starting at 0, 2, 4, 6 and 8. The fifth goes past
    // the eight columns the pairs use and widens the grid by two.
    for (QCheckBox* box : {m_chkControlarEstoque, m_chkCalcMrp, m_chkNecessidadeCte, m_chkCongelarPreco, m_chkEnviarCodInterno})
        grid->addWidget(box, row, column++ * 2, 1, 2);
}

void ItemBoxes::buildCommercialPage(QWidget* page)
{
    m_txtPrecoEstrutura = lineEdit(page, "txt_Preco_Estrutura");
    m_txtMarkUp = lineEdit(page, "txt_MarkUp");
    m_txtValorVenda = lineEdit(page, "txt_Valor_Venda");
    m_cboMoeda = combo(page, "cbo_Moeda_Preco_Estrutura");
    m_origem.combo = combo(page, "cbo_OrigemMaterial");
    // The origins run to a sentence: the combo is as wide as its column, not as the longest.
    m_origem.combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Under the size policy above, the combo's minimum width comes from this count of characters
    // and not from its entries.
    m_origem.combo->setMinimumContentsLength(24);
    m_txtIpi = lineEdit(page, "txt_IPI");
    m_txtIcms = lineEdit(page, "txt_ICMS");
    m_txtVst = lineEdit(page, "txt_VST");

    auto* grid = new QGridLayout(page);
    PairGrid pairs(grid);
    pairs.add(u"Preço da Estrutura"_s, m_txtPrecoEstrutura);
    pairs.add(u"MarkUp"_s, m_txtMarkUp);
    pairs.add(u"Valor de Venda"_s, m_txtValorVenda);
    pairs.add(u"Moeda Estrut."_s, m_cboMoeda);
    pairs.add(u"Origem do Material (Padrão)"_s, m_origem.combo, 2);
    pairs.add(u"% IPI"_s, m_txtIpi);
    pairs.add(u"% ICMS"_s, m_txtIcms);
    pairs.add(u"Valor de Serviço de Terceiros"_s, m_txtVst);
    // The empty row after the last pair takes the spare height, which keeps the pairs together at
    // the top of the page.
    grid->setRowStretch(grid->rowCount(), 1);
}

// A pick from the list sets the identifier; emptying the text forgets it; typing alone
// changes nothing.
void ItemBoxes::connectReference(Reference& reference)
{
    // The handlers keep a pointer to the Reference itself, so it must be a member that lives as
    // long as this object, never a temporary. With this object as context, the connections end
    // when it is destroyed.
    Reference* target = &reference;
    connect(reference.combo, &platform::ComboBox::clicked, this,
        [target](int index) { target->id = target->combo->idAt(index); });
    connect(reference.combo, &platform::ComboBox::changed, this, [target](const QString& text) {
        if (text.isEmpty())
            target->id = 0;
    });
}

void ItemBoxes::fillCombos()
{
    common::CARREGA_COMBO_UNIDADES(*m_unidade.combo);
    common::CARREGA_COMBO_SEGMENTO_MERCADO(*m_aplicacao.combo);
    common::CARREGA_COMBO_FINALIDADE_PRODUTO(*m_finalidade.combo);
    common::CARREGA_COMBO_GRUPO_COMPRAS(*m_grupoCompras.combo);
    common::CARREGA_COMBO_ORIGEM(*m_origem.combo);
    // The codes too: an arrow over no entry would open nothing; typing a code still works.
    common::CARREGA_COMBO_NCM(*m_cboNcm, false);
    // The two NCM lists differ in the last argument: false above for the codes, true here for the
    // aliases.
    common::CARREGA_COMBO_NCM(*m_cboNcmAlias, true);
    common::CARREGA_COMBO_MOEDAS(*m_cboMoeda);
}

// Brings the boxes back to a blank item: texts empty, identifiers 0, check boxes off, status Ativo
// and markup 0. The commission and representative boxes are left out, as they take no input.
void ItemBoxes::LIMPA_TEXT_ITEM()
{
    // The identifiers are zeroed directly rather than through the combos' handlers, because a
    // combo that is already empty has no change to report and its identifier would stay.
    for (Reference* reference : {&m_unidade, &m_aplicacao, &m_finalidade, &m_grupoCompras, &m_origem})
        reference->id = 0;
    m_idNcm = 0;
    for (QLineEdit* box : {m_txtDescricaoInterna, m_txtDesenhoInterno, m_txtRevisaoDesenho})
        box->clear();
    m_unidade.combo->setEditText({});
    m_cboStatus->setEditText(u"Ativo"_s);
    for (QLineEdit* box : {m_txtDescricaoComercial, m_txtDesenhoComercial, m_txtAltura, m_txtLargura, m_txtProfundidade,
             m_txtDiametroInterno, m_txtDiametroExterno})
        box->clear();
    m_cboNcm->setEditText({});
    m_txtIcms->clear();
    m_txtIpi->clear();
    for (Reference* reference : {&m_aplicacao, &m_finalidade, &m_grupoCompras, &m_origem})
        reference->combo->setEditText({});
    for (QLineEdit* box : {m_txtDtCadastro, m_txtQtEmbalagem, m_txtVidaUtil, m_txtEstoqueMinimo, m_txtEstoqueMaximo,
             m_txtEstoqueAtual, m_txtPesoAcabado})
        box->clear();
    for (QCheckBox* box : {m_chkControlarEstoque, m_chkCalcMrp, m_chkNecessidadeCte})
        box->setChecked(false);
    for (QLineEdit* box : {m_txtLocalizacaoRua, m_txtLocalizacaoNivel, m_txtLocalizacaoColuna, m_txtMarcaFabricante})
        box->clear();
    m_txtObs->clear();
    m_cboNcmAlias->setEditText({});
    m_txtEanTribGtin->clear();
    m_txtEanGtin->clear();
    m_txtPrecoEstrutura->clear();
    // The markup starts at 0 and not empty, and a loaded item whose MARKUP is null keeps this 0.
    m_txtMarkUp->setText(u"0"_s);
    // Comes after the price is cleared: emptying the price runs recomputeSaleValue, which may
    // write into this box.
    m_txtValorVenda->clear();
    m_chkCongelarPreco->setChecked(false);
    m_cboMoeda->setEditText({});
    m_chkEnviarCodInterno->setChecked(false);
    m_txtVst->clear();
    // The markup was changed just above, so without this mark the sale value would count as due
    // and be worked out again at the save.
    m_saleValue->markWorkedOut();
}

// Call it after LIMPA_TEXT_ITEM, which empties both of these boxes and would wipe the proposal.
void ItemBoxes::proposeNew(const QString& dataCadastro)
{
    m_txtDtCadastro->setText(dataCadastro);
    m_cboMoeda->setEditText(u"Real"_s);
}

// With an identifier of 0 the combo's text is not touched. Otherwise the name goes in after the
// identifier, and the handler set in connectReference leaves the identifier alone as long as that
// name is not empty.
void ItemBoxes::showReference(Reference& reference, qint64 id, const QString& text)
{
    reference.id = id;
    if (id != 0)
        reference.combo->setEditText(text);
}

// Fills the boxes from one ITEM row, fetching the names behind its identifiers from the database.
// Nothing is caught here: an exception from a lookup goes to the caller with the boxes only partly
// filled.
void ItemBoxes::CARREGA_ITEM_EDITANDO(const platform::RowReader& row)
{
    platform::Database& db = database();
    showText(m_txtDescricaoInterna, row, u"DESCRI_INT_ITEM"_s);
    showText(m_txtDesenhoInterno, row, u"COD_INT_ITEM"_s);
    showText(m_txtRevisaoDesenho, row, u"Revisao"_s);
    const qint64 idUnidade = row.int64(u"ID_Unidade"_s);
    showReference(m_unidade, idUnidade, common::RETORNA_UNIDADE(db, idUnidade));
    m_cboStatus->setEditText(row.flag(u"Inativo"_s) ? u"Inativo"_s : u"Ativo"_s);
    showText(m_txtDescricaoComercial, row, u"DESCRI_EXT_ITEM"_s);
    showText(m_txtDesenhoComercial, row, u"COD_EXT_ITEM"_s);
    showNumber(m_txtAltura, row, u"Altura"_s);
    showNumber(m_txtLargura, row, u"Largura"_s);
    showNumber(m_txtProfundidade, row, u"Profundidade"_s);
    showNumber(m_txtDiametroInterno, row, u"Diam_Interno"_s);
    showNumber(m_txtDiametroExterno, row, u"Diam_Externo"_s);
    m_idNcm = row.int64(u"ID_NCM"_s);
    if (m_idNcm != 0) {
        // Holds back ncmTextChanged while both boxes are set. An NCM with no alias would otherwise
        // set an empty text, and the handler would take that as the user emptying the box, zero
        // m_idNcm and clear the code.
        m_settingNcm = true;
        m_cboNcm->setEditText(common::RETORNA_NCM(db, m_idNcm, common::kNcmCodigo));
        m_cboNcmAlias->setEditText(common::RETORNA_NCM(db, m_idNcm, common::kNcmAlias));
        m_settingNcm = false;
    }
    showNumber(m_txtIcms, row, u"ALIQ_ICMS"_s);
    showNumber(m_txtIpi, row, u"ALIQ_IPI"_s);
    const qint64 idSegmento = row.int64(u"ID_SEG_MERCADO"_s);
    showReference(m_aplicacao, idSegmento, common::RETORNA_SEGMENTO_MERCADO(db, idSegmento));
    const qint64 idFinalidade = row.int64(u"ID_FINALIDADE_PROD"_s);
    showReference(m_finalidade, idFinalidade, common::RETORNA_FINALIDADE_PRODUTO(db, idFinalidade));
    const qint64 idGrupo = row.int64(u"ID_GRUPO_COMPRAS"_s);
    showReference(m_grupoCompras, idGrupo, common::RETORNA_GRUPO_COMPRAS(db, idGrupo));
    const qint64 idOrigem = row.int64(u"ID_ORIGEM"_s);
    showReference(m_origem, idOrigem, common::RETORNA_ORIGEM(db, idOrigem));
    m_txtDtCadastro->setText(platform::formatDate(row.date(u"DATA_CADASTRO"_s)));
    showNumber(m_txtQtEmbalagem, row, u"Quant_em_Embalagem"_s);
    showNumber(m_txtVidaUtil, row, u"Vida_Util"_s);
    showText(m_txtLocalizacaoRua, row, u"Localizacao"_s);
    showNumber(m_txtEstoqueMinimo, row, u"Estoque_Min"_s);
    showNumber(m_txtEstoqueMaximo, row, u"Estoque_Max"_s);
    showNumber(m_txtEstoqueAtual, row, u"Estoque_Atual"_s);
    showNumber(m_txtPesoAcabado, row, u"Peso_Acabado"_s);
    showText(m_txtLocalizacaoNivel, row, u"Localizacao_Nivel"_s);
    showText(m_txtLocalizacaoColuna, row, u"Localizacao_Coluna"_s);
    showText(m_txtMarcaFabricante, row, u"Marca_Fabricante"_s);
    if (const QString obs = row.text(u"OBS"_s); !obs.isEmpty())
        m_txtObs->setPlainText(obs);
    m_chkControlarEstoque->setChecked(row.flag(u"Controlar_Estoque"_s));
    m_chkCalcMrp->setChecked(row.flag(u"Calcular_MRP"_s));
    m_chkNecessidadeCte->setChecked(row.flag(u"Necessidade_Constante"_s));
    // The two GTIN boxes take the stored text as it is, so an empty value empties them, unlike the
    // boxes filled through showText.
    m_txtEanGtin->setText(row.text(u"EAN_GTIN"_s));
    m_txtEanTribGtin->setText(row.text(u"EAN_Trib_GTIN"_s));
    // Stored values the user edits keep every place their columns hold, so that a save without
    // a change writes them back as they were: the mask's text while it shows the value exactly.
    const auto stored = [&db, &row](QLineEdit* box, const QString& column, const QString& mask) {
        const platform::Decimal value = row.decimal(column);
        // The masked text is parsed back and compared with the value. With four decimals, 12,5
        // becomes 12,5000, which reads back equal and is shown; 12,34567 loses its last place in
        // the mask, so boxText supplies the text instead.
        const QString masked = platform::formatNumber(value, mask);
        box->setText(platform::parseNumber(masked) == value ? masked
                                                             : platform::boxText(db, u"ITEM"_s, column, QVariant::fromValue(value)));
    };
    stored(m_txtPrecoEstrutura, u"PRECO_ESTRUTURA"_s, u"###,##0.0000"_s);
    // A null markup leaves the box alone, so the 0 set by LIMPA_TEXT_ITEM stays in it.
    if (!row.isNull(u"MARKUP"_s))
        stored(m_txtMarkUp, u"MARKUP"_s, u"###,##0.00"_s);
    // After the price and the mark-up: the stored sale value wins over the recomputed one.
    stored(m_txtValorVenda, u"VALOR_VENDA"_s, u"###,##0.0000"_s);
    m_chkCongelarPreco->setChecked(row.flag(u"CONGELAR_PRECO"_s));
    if (const QString moeda = row.text(u"MOEDA"_s); !moeda.isEmpty())
        m_cboMoeda->setEditText(moeda);
    m_chkEnviarCodInterno->setChecked(row.flag(u"Enviar_CodInterno_NFe"_s));
    stored(m_txtVst, u"VST"_s, u"###,##0.00##"_s);
    // Loading the markup counted as a change. Unless it is marked as done, the save would work the
    // sale value out again and replace the stored one just shown.
    m_saleValue->markWorkedOut();
}

QString ItemBoxes::descricaoInterna() const
{
    return m_txtDescricaoInterna->text();
}

// The purpose is passed on its own because ItemTexts has no place for it. What is handed over is
// the text on show, not the picked identifier.
QString ItemBoxes::saveProblem() const
{
    return itemSaveProblem(texts(), m_finalidade.combo->currentText());
}

// The values are matched to the fields of ItemTexts by position alone. Each of them is a QString,
// so the compiler would not notice two that were swapped; keep the order when a field is added.
ItemTexts ItemBoxes::texts() const
{
    return ItemTexts { m_txtDescricaoInterna->text(), m_txtDesenhoInterno->text(), m_txtRevisaoDesenho->text(),
        m_txtDescricaoComercial->text(), m_txtDesenhoComercial->text(), m_txtAltura->text(), m_txtLargura->text(),
        m_txtProfundidade->text(), m_txtDiametroInterno->text(), m_txtDiametroExterno->text(), m_txtIcms->text(), m_txtIpi->text(),
        m_txtQtEmbalagem->text(), m_txtVidaUtil->text(), m_txtLocalizacaoRua->text(), m_txtEstoqueMinimo->text(),
        m_txtEstoqueMaximo->text(), m_txtEstoqueAtual->text(), m_txtPesoAcabado->text(), m_txtLocalizacaoNivel->text(),
        m_txtLocalizacaoColuna->text(), m_txtMarcaFabricante->text(), m_txtObs->toPlainText(), m_txtEanGtin->text(),
        m_txtEanTribGtin->text(), m_txtPrecoEstrutura->text(), m_txtMarkUp->text(), m_txtValorVenda->text(), m_cboMoeda->currentText(),
        m_txtVst->text() };
}

// Joins the raw box texts with the picked identifiers and check boxes and leaves the conversion to
// itemColumnValues. Its result and its message in problem go back to the caller unchanged.
std::optional<platform::ColumnValues> ItemBoxes::columnValues(QString& problem) const
{
    ItemChoices choices;
    choices.idUnidade = m_unidade.id;
    choices.idNcm = m_idNcm;
    choices.idAplicacao = m_aplicacao.id;
    choices.idFinalidade = m_finalidade.id;
    choices.idGrupoCompras = m_grupoCompras.id;
    choices.idOrigem = m_origem.id;
    // Only the exact text Inativo makes the item inactive; anything else in the status box, an
    // empty text too, saves it as active.
    choices.inativo = m_cboStatus->currentText() == u"Inativo"_s;
    choices.controlarEstoque = m_chkControlarEstoque->isChecked();
    choices.calcularMrp = m_chkCalcMrp->isChecked();
    choices.necessidadeConstante = m_chkNecessidadeCte->isChecked();
    choices.congelarPreco = m_chkCongelarPreco->isChecked();
    choices.enviarCodInterno = m_chkEnviarCodInterno->isChecked();
    return itemColumnValues(database(), texts(), choices, problem);
}

// The NCM lookups run inside the boxes' own events: a database error is shown here and the
// NCM is left unchosen, so the window stays usable and nothing escapes the event.
bool ItemBoxes::lookUpNcm(const std::function<void(platform::Database&)>& lookup)
{
    // Only database errors are handled here; any other exception passes on. The false result tells
    // the caller to stop before it touches the boxes.
    try {
        lookup(database());
        return true;
    } catch (const platform::DatabaseError& error) {
        m_idNcm = 0;
        platform::tellFailure(u"Não foi possível consultar o NCM."_s, error.userText());
        return false;
    }
}

void ItemBoxes::showIpiRate(const platform::Decimal& rate)
{
    // A rate of zero or below leaves the IPI box alone, so a rate already there survives an NCM
    // that brings none.
    if (!rate.isNegative() && !rate.isZero())
        m_txtIpi->setText(platform::formatNumber(rate, kPlainNumber));
}

// Sets one NCM box on behalf of the other. The flag keeps ncmTextChanged quiet meanwhile, so an
// empty text set here does not forget the NCM just chosen.
void ItemBoxes::showOtherNcmBox(platform::ComboBox* box, const QString& text)
{
    m_settingNcm = true;
    box->setEditText(text);
    m_settingNcm = false;
}

void ItemBoxes::cbo_NCM_LostFocus()
{
    qint64 id = 0;
    QString alias;
    platform::Decimal rate;
    // Everything is read into local variables first. If one lookup fails, no box has changed yet
    // and only m_idNcm has been reset.
    const bool read = lookUpNcm([&](platform::Database& db) {
        id = common::RETORNA_ID_NCM(db, m_cboNcm->currentText(), common::kNcmCodigo);
        rate = common::RETORNA_ALIQUOTA_IPI_NCM(db, id);
        if (id != 0)
            alias = common::RETORNA_NCM(db, id, common::kNcmAlias);
    });
    if (!read)
        return;
    // Stored even when it is 0, so a code that is not found also drops the NCM chosen before and
    // the save cannot keep the old one.
    m_idNcm = id;
    showIpiRate(rate);
    if (m_idNcm != 0) {
        showOtherNcmBox(m_cboNcmAlias, alias);
        return;
    }
    platform::tell(u"Código do NCM não encontrado no cadastro. Verifique."_s, u"ATENÇÃO"_s, platform::MessageIcon::Exclamation);
}

// Works like leaving the code box, but starts from the alias and fills in the code. It shows no
// message when nothing is found, as it runs on a pick from the list.
void ItemBoxes::cbo_ncm_alias_Click()
{
    qint64 id = 0;
    QString code;
    platform::Decimal rate;
    const bool read = lookUpNcm([&](platform::Database& db) {
        id = common::RETORNA_ID_NCM(db, m_cboNcmAlias->currentText(), common::kNcmAlias);
        code = common::RETORNA_NCM(db, id, common::kNcmCodigo);
        rate = common::RETORNA_ALIQUOTA_IPI_NCM(db, id);
    });
    if (!read)
        return;
    m_idNcm = id;
    showOtherNcmBox(m_cboNcm, code);
    showIpiRate(rate);
}

// Emptying either NCM box forgets the NCM and empties the other box.
void ItemBoxes::ncmTextChanged(platform::ComboBox* other, const QString& text)
{
    // Only a text emptied by the user gets past this line; a partly typed code leaves m_idNcm as
    // it is until the lookup runs.
    if (!text.isEmpty() || m_settingNcm)
        return;
    m_idNcm = 0;
    // Goes through showOtherNcmBox so that emptying the second box does not call this handler back
    // for the first.
    showOtherNcmBox(other, {});
}

// Runs when the price changes, when the markup box is left and, if still due, at the save. When
// saleValueText gives no result, the sale value already in the box stays.
void ItemBoxes::recomputeSaleValue()
{
    if (const auto sale = saleValueText(m_txtMarkUp->text(), m_txtPrecoEstrutura->text()))
        m_txtValorVenda->setText(*sale);
}

} // namespace items
