/*
 * Simulates the ICMS taxation of a sale from four yes/no options, two states, an NCM and the typed
 * amounts. A simulation looks up the rate records of destination and origin, writes them into the
 * rate boxes, copies the window into an IcmsSimulationBoxes, lets IcmsSituationRule work on it and
 * writes the results back. The boxes carry the data between these steps, so the rates must be
 * shown before they are read, and amounts are formatted last. Picking an NCM from the list
 * beforehand only presets the ST tick and the IPI rate.
 */
#include "fiscal/ui/Form_Aliquotas_Simulacao.h"

#include "common/LookupKinds.h"
#include "common/LookupRoutinesFiscal.h"
#include "common/LookupRoutinesPlaces.h"
#include "common/Session.h"
#include "common/ui/LookupCombosFiscal.h"
#include "common/ui/LookupCombosPlaces.h"
#include "common/ui/SessionWindowSupport.h"
#include "common/ui/WindowRoutines.h"
#include "fiscal/IcmsRateBoxes.h"
#include "fiscal/IcmsSituationRule.h"
#include "fiscal/RateBoxText.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/TabOrder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fiscal {

using namespace Qt::StringLiterals;

namespace {

const QColor kRateColour(0xDD, 0xEE, 0xFF);
const QColor kInterstateColour(0xE0, 0xE0, 0xE0);
const QColor kValueColour(0xFF, 0xFF, 0xE0);

void paint(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    // Starts from the widget's own palette, so the roles not named here keep their colours.
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

using common::window_support::database;

} // namespace

Form_Aliquotas_Simulacao::Form_Aliquotas_Simulacao(QWidget* parent)
    : platform::FormBase(parent)
    , m_estadoOrigem(new platform::ComboBox(this))
    , m_estadoDestino(new platform::ComboBox(this))
    , m_ncm(new platform::ComboBox(this))
    , m_st(new QCheckBox(u"ST?"_s, this))
    , m_simular(new QPushButton(u"SIMULAR"_s, this))
    , m_resultado(new QPlainTextEdit(this))
{
    setObjectName(u"Form_Aliquotas_Simulacao"_s);
    setWindowTitle(u"Simulação de Aliquotas"_s);
    setClosesOnEscape(true);

    m_consumidorFinal = addYesNo(u"frame_ClienteFinal"_s, u"Cliente Consumidor Final?"_s, u"Opt_Cliente_Consumidor_Final"_s, false);
    m_contribuinte
        = addYesNo(u"frame_ClienteContribuinte_ICMS"_s, u"Cliente Contribuinte do ICMS?"_s, u"Opt_Cliente_Contribuinte_ICMS"_s, true);
    m_emitenteSn = addYesNo(u"frame_Emitente_SN"_s, u"Emitente do Simples Nacional?"_s, u"Opt_Emitente_SN"_s, false);
    m_origemInterna = addYesNo(u"frame_Origem_Interna"_s, u"Adquirido no Mercado Interno"_s, u"Opt_Origem_Interna"_s, true);

    auto* options = new QHBoxLayout;
    for (const YesNo* pair : { &m_consumidorFinal, &m_contribuinte, &m_emitenteSn, &m_origemInterna })
        options->addWidget(pair->frame);

    // Adding a control to the group's layout also makes the group its parent, in place of the
    // window given at construction.
    auto framed = [this](const QString& name, const QString& caption, std::initializer_list<QWidget*> controls) {
        auto* frame = new QGroupBox(caption, this);
        frame->setObjectName(name);
        auto* layout = new QHBoxLayout(frame);
        for (QWidget* control : controls)
            layout->addWidget(control);
        return frame;
    };
    m_estadoOrigem->setObjectName(u"cbo_Estado_Origem"_s);
    m_estadoDestino->setObjectName(u"cbo_Estado_Destino"_s);
    m_ncm->setObjectName(u"cbo_NCM"_s);
    m_ncm->setMinimumContentsLength(10);
    m_st->setObjectName(u"chk_CFOP_ST"_s);
    m_simular->setObjectName(u"cmd_Simuilar"_s);
    QFont bold = m_simular->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.5);
    m_simular->setFont(bold);
    // Measured after the larger font is set, so the extra half comes on top of it: a hint of 30
    // gives a minimum of 45.
    m_simular->setMinimumHeight(m_simular->sizeHint().height() * 3 / 2);

    auto* sale = new QHBoxLayout;
    sale->addWidget(framed(u"frame_UF_Origem"_s, u"UF Origem"_s, { m_estadoOrigem }));
    sale->addWidget(framed(u"frame_UF_Destino"_s, u"UF Destino"_s, { m_estadoDestino }));
    sale->addWidget(framed(u"frame_NCM"_s, u"NCM"_s, { m_ncm, m_st }), 1);
    sale->addWidget(m_simular, 1);

    auto* rates = new QGridLayout;
    // Must be set before buildRates, because addBox compares its grid with this member to give the
    // rate captions room for two lines. The values grid does not match and keeps normal captions.
    m_rateGrid = rates;
    buildRates(rates);
    auto* values = new QGridLayout;
    buildValues(values);

    m_resultado->setObjectName(u"txt_Resultado"_s);
    m_resultado->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont large = m_resultado->font();
    large.setBold(true);
    large.setPointSizeF(large.pointSizeF() * 1.3);
    m_resultado->setFont(large);
    paint(m_resultado, QPalette::Base, QColor(0xFF, 0xFF, 0x80));
    paint(m_resultado, QPalette::Text, QColor(0xC0, 0x00, 0x00));
    // Measured with the enlarged font, so that about four lines of the result fit.
    m_resultado->setMinimumHeight(QFontMetrics(large).lineSpacing() * 4);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addLayout(sale);
    layout->addLayout(rates);
    layout->addLayout(values);
    layout->addWidget(m_resultado, 1);
    // Made before the options above them and the boxes above the result: tabbed as laid out.
    platform::tabInOrder({ m_consumidorFinal.frame, m_contribuinte.frame, m_emitenteSn.frame, m_origemInterna.frame, m_estadoOrigem,
        m_estadoDestino, m_ncm, m_st, m_simular });
    setTabOrder(m_valorNfe, m_resultado);

    connect(m_ncm, &platform::ComboBox::clicked, this, &Form_Aliquotas_Simulacao::cbo_NCM_Click);
    connect(m_simular, &QPushButton::clicked, this, &Form_Aliquotas_Simulacao::cmd_Simuilar_Click);
}

// Both buttons are children of the same group box, which makes them exclude each other without
// affecting the other pairs. One is checked from the start, so exactly one holds at all times and
// readBoxes needs to ask only sim: when it is unchecked, the answer is no.
Form_Aliquotas_Simulacao::YesNo Form_Aliquotas_Simulacao::addYesNo(
    const QString& frameName, const QString& caption, const QString& optionPrefix, bool simByDefault)
{
    YesNo pair;
    pair.frame = new QGroupBox(caption, this);
    pair.frame->setObjectName(frameName);
    pair.sim = new QRadioButton(u"Sim"_s, pair.frame);
    pair.sim->setObjectName(optionPrefix + u"_S"_s);
    pair.nao = new QRadioButton(u"Não"_s, pair.frame);
    pair.nao->setObjectName(optionPrefix + u"_N"_s);
    (simByDefault ? pair.sim : pair.nao)->setChecked(true);
    auto* layout = new QHBoxLayout(pair.frame);
    layout->addWidget(pair.sim);
    layout->addWidget(pair.nao);
    return pair;
}

QLineEdit* Form_Aliquotas_Simulacao::addBox(QGridLayout* grid, int row, int column, const QString& objectName, const QString& caption)
{
    auto* label = new QLabel(caption, this);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // The long rate captions wrap; their row keeps room for two lines.
    if (grid == m_rateGrid)
        label->setMinimumHeight(label->fontMetrics().lineSpacing() * 2);
    auto* box = new QLineEdit(this);
    box->setObjectName(objectName);
    box->setAlignment(Qt::AlignRight);
    label->setBuddy(box);
    // Each row of the caller takes two grid rows, the caption above its box. Row 1, column 3 puts
    // the caption in grid row 2 and the box in grid row 3.
    grid->addWidget(label, row * 2, column);
    grid->addWidget(box, row * 2 + 1, column);
    grid->setColumnStretch(column, 1);
    return box;
}

// Twelve rate boxes in two rows of six, in the order of the ICMS record.
void Form_Aliquotas_Simulacao::buildRates(QGridLayout* grid)
{
    // Entry i of kIcmsRateBoxes names and captions the member at position i here, so both must
    // keep the same order. The static_assert notices a different number of entries but not a
    // different order, which would show rates under the wrong captions.
    QLineEdit** const boxes[] = { &m_icmsInterno, &m_aliqInterestadual, &m_icmsRedBc, &m_diferencialAliqInter, &m_icmsDiferimento,
        &m_icmsAplicavelSn, &m_fecp, &m_icmsSt, &m_icmsStRedBc, &m_icmsMva, &m_icmsMvaAjustada, &m_icmsMvaAjustada4 };
    static_assert(std::size(boxes) == kIcmsRateBoxes.size());
    for (std::size_t i = 0; i < kIcmsRateBoxes.size(); ++i) {
        // Six boxes to a row: i = 8 gives row 1, column 2, so m_icmsStRedBc is the third box of
        // the second row.
        const int at = static_cast<int>(i);
        *boxes[i] = addBox(grid, at / 6, at % 6, QString::fromUtf16(kIcmsRateBoxes[i].objectName),
            QString::fromUtf16(kIcmsRateBoxes[i].caption));
    }
    for (QLineEdit* box : { m_icmsInterno, m_icmsRedBc, m_diferencialAliqInter, m_icmsDiferimento, m_icmsAplicavelSn, m_fecp, m_icmsSt,
             m_icmsStRedBc, m_icmsMva, m_icmsMvaAjustada, m_icmsMvaAjustada4 })
        paint(box, QPalette::Base, kRateColour);
    // Set apart by its colour, this is the one rate taken directly from the origin's record. The
    // other eleven come from the destination's or, for the differential, from both.
    paint(m_aliqInterestadual, QPalette::Base, kInterstateColour);
}

// The two inputs and the results; "Valor Nota Fiscal" under "Valor ICMS ST".
void Form_Aliquotas_Simulacao::buildValues(QGridLayout* grid)
{
    m_valorProduto = addBox(grid, 0, 0, u"txt_TT_Valor_Produto"_s, u"Valor Produto"_s);
    m_aliqIpi = addBox(grid, 0, 1, u"txt_Aliq_IPI"_s, u"% IPI"_s);
    m_valorBc = addBox(grid, 0, 2, u"txt_TT_Valor_BC"_s, u"BC ICMS Orig."_s);
    m_valorIcms = addBox(grid, 0, 3, u"txt_TT_Valor_ICMS"_s, u"Valor ICMS Inter"_s);
    m_valorBcSt = addBox(grid, 0, 4, u"txt_TT_Valor_BCST"_s, u"BC ICMS ST"_s);
    m_valorIcmsSt = addBox(grid, 0, 5, u"txt_TT_Valor_ICMS_ST"_s, u"Valor ICMS ST"_s);
    m_valorIpi = addBox(grid, 1, 2, u"txt_TT_Valor_IPI"_s, u"Valor IPI"_s);
    m_valorFecp = addBox(grid, 1, 3, u"txt_TT_Valor_FECP"_s, u"Valor F.E.C.P."_s);
    m_valorDifal = addBox(grid, 1, 4, u"txt_TT_Valor_Difal"_s, u"Valor Difal"_s);
    m_valorNfe = addBox(grid, 1, 5, u"txt_TT_Valor_NFe"_s, u"Valor Nota Fiscal"_s);
    paint(m_valorProduto, QPalette::Base, kValueColour);
    paint(m_aliqIpi, QPalette::Base, kValueColour);
    // A blank instead of an empty text. It stays until an NCM with an IPI rate is picked or the
    // user types one; formatAmounts trims before testing and so passes over it.
    m_aliqIpi->setText(u" "_s);
}

void Form_Aliquotas_Simulacao::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    if (m_loaded)
        return;
    // Set before loading, so a load that failed is not repeated at the next show, and later shows
    // leave the chosen states and NCM alone.
    m_loaded = true;
    common::placeInMainWindow(this);
    load();
}

void Form_Aliquotas_Simulacao::load()
{
    // The three lists share one try: the first failure skips the rest, which is why the message
    // names both states and NCM.
    try {
        common::CARREGA_COMBO_ESTADOS(*m_estadoOrigem);
        common::CARREGA_COMBO_ESTADOS(*m_estadoDestino);
        common::CARREGA_COMBO_NCM(*m_ncm, false);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar os Estados e os NCM."_s, error.userText());
    }
}

// Only a pick from the list sets "ST?" and "% IPI"; a typed code leaves them as they are.
void Form_Aliquotas_Simulacao::cbo_NCM_Click()
{
    // Zeroed first, so a failed lookup does not leave the identifier of the previous pick behind.
    ID_NCM_SELECIONADO = 0;
    try {
        platform::Database& db = database();
        ID_NCM_SELECIONADO = common::RETORNA_ID_NCM(db, m_ncm->currentText(), common::kNcmCodigo);
        // Uses the destination shown at the moment of the pick. Changing the destination later
        // does not run this again; the tick then stays until the next pick or until the user
        // changes it.
        m_st->setChecked(common::RETORNA_ST_EXCECAO_NCM_ESTADO(db, ID_NCM_SELECIONADO, m_estadoDestino->currentText()));
        const platform::Decimal ipi = common::RETORNA_ALIQUOTA_IPI_NCM(db, ID_NCM_SELECIONADO);
        // Only a rate above zero is written; otherwise the box keeps its present text.
        if (ipi > platform::Decimal())
            m_aliqIpi->setText(rateBoxText(ipi));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível consultar o NCM."_s, error.userText());
    }
}

void Form_Aliquotas_Simulacao::cmd_Simuilar_Click()
{
    // Emptied before the lookups, so a failed one does not leave the previous outcome on show, and
    // because readBoxes passes this text to the rule as well.
    m_resultado->clear();
    try {
        platform::Database& db = database();
        ALIQUOTAS_ICMS_DESTINO = common::ALIQUOTAS_ICMS_NCM(
            db, platform::dialogs(), m_estadoDestino->currentText(), m_ncm->currentText(), m_estadoDestino->currentText());
        // Both calls end with the destination state, but here the first argument is the origin. Of
        // this record only ICMS_INTER_ESTADUAL is used afterwards.
        ALIQUOTAS_ICMS_ORIGEM
            = common::ALIQUOTAS_ICMS_NCM(db, platform::dialogs(), m_estadoOrigem->currentText(), QString(), m_estadoDestino->currentText());
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível consultar as alíquotas."_s, error.userText());
        return;
    }
    // Has to precede the rule, which gets the rates as the texts of these boxes. A rate changed by
    // hand is therefore overwritten at each simulation and does not influence it.
    fillRateBoxes();
    // These texts are handed to the rule too, so they are emptied to keep the amounts of the last
    // run out of this one. The product value and the IPI rate are inputs and stay.
    for (QLineEdit* box : { m_valorBc, m_valorIcms, m_valorBcSt, m_valorIcmsSt, m_valorIpi, m_valorFecp, m_valorDifal, m_valorNfe })
        box->clear();
    DESCOBRIR_ALIQUOTAS_ICMS_SITUACOES();
    // Runs even when the rule was not reached because of a database error; the results are then
    // still empty and only the two inputs can change.
    formatAmounts();
}

void Form_Aliquotas_Simulacao::fillRateBoxes()
{
    const common::REGISTRO_ALIQUOTAS_ICMS& destino = ALIQUOTAS_ICMS_DESTINO;
    m_icmsInterno->setText(rateBoxText(destino.ICMS_INTERNO));
    m_aliqInterestadual->setText(rateBoxText(ALIQUOTAS_ICMS_ORIGEM.ICMS_INTER_ESTADUAL));
    m_icmsRedBc->setText(rateBoxText(destino.ICMS_RED_BC));
    // The destination's internal rate less the origin's interstate rate: 18 and 12 give 6. The
    // subtraction is not cut off at zero, so an interstate rate above the internal one gives a
    // negative difference.
    m_diferencialAliqInter->setText(rateBoxText(destino.ICMS_INTERNO - ALIQUOTAS_ICMS_ORIGEM.ICMS_INTER_ESTADUAL));
    m_icmsDiferimento->setText(rateBoxText(destino.ICMS_DIFERIMENTO));
    m_icmsAplicavelSn->setText(rateBoxText(destino.ICMS_APLICAVEL_SN));
    m_fecp->setText(rateBoxText(destino.FECP));
    m_icmsSt->setText(rateBoxText(destino.ICMS_ST));
    m_icmsStRedBc->setText(rateBoxText(destino.ICMS_ST_RED_BC));
    m_icmsMva->setText(rateBoxText(destino.ICMS_MVA));
    m_icmsMvaAjustada->setText(rateBoxText(destino.ICMS_MVA_AJUSTADA));
    m_icmsMvaAjustada4->setText(rateBoxText(destino.ICMS_MVA_AJUSTADA_4));
}

// Completes the copied boxes with the destination's ST calculation type, which no widget holds,
// and then applies the rule to the copy. On a database error it returns before the rule, and the
// result boxes stay as the caller emptied them.
void Form_Aliquotas_Simulacao::DESCOBRIR_ALIQUOTAS_ICMS_SITUACOES()
{
    IcmsSimulationBoxes boxes = readBoxes();
    try {
        boxes.tipoCalcStDestino = common::RETORNA_TIPO_CALC_ST_ESTADO(database(), boxes.ufDestino);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível consultar o Estado de destino."_s, error.userText());
        return;
    }
    // The qualified name calls the rule's function of the same name, not this method again. It
    // changes boxes in place, which is what writeResults then shows.
    IcmsSituationRule::DESCOBRIR_ALIQUOTAS_ICMS_SITUACOES(boxes);
    writeResults(boxes);
}

// Copies the window into plain values, so the rule needs no widgets. Amounts and rates go over as
// the texts shown, without conversion or checks. tipoCalcStDestino is left for the caller to fill.
IcmsSimulationBoxes Form_Aliquotas_Simulacao::readBoxes() const
{
    IcmsSimulationBoxes b;
    b.consumidorFinal = m_consumidorFinal.sim->isChecked();
    b.contribuinteIcms = m_contribuinte.sim->isChecked();
    b.emitenteSimples = m_emitenteSn.sim->isChecked();
    b.origemInterna = m_origemInterna.sim->isChecked();
    b.st = m_st->isChecked();
    b.ufOrigem = m_estadoOrigem->currentText();
    b.ufDestino = m_estadoDestino->currentText();
    b.valorProduto = m_valorProduto->text();
    b.aliqIpi = m_aliqIpi->text();
    // Eight of the twelve rate boxes are passed on. m_diferencialAliqInter, m_icmsDiferimento,
    // m_icmsAplicavelSn and m_icmsSt are only displayed.
    b.icmsInterno = m_icmsInterno->text();
    b.aliqInterestadual = m_aliqInterestadual->text();
    b.icmsRedBc = m_icmsRedBc->text();
    b.fecp = m_fecp->text();
    b.icmsStRedBc = m_icmsStRedBc->text();
    b.icmsMva = m_icmsMva->text();
    b.icmsMvaAjustada = m_icmsMvaAjustada->text();
    b.icmsMvaAjustada4 = m_icmsMvaAjustada4->text();
    // From here on come the results, copied as well so that one the rule leaves alone is written
    // back unchanged.
    b.valorIpi = m_valorIpi->text();
    b.valorBc = m_valorBc->text();
    b.valorIcms = m_valorIcms->text();
    b.valorBcSt = m_valorBcSt->text();
    b.valorIcmsSt = m_valorIcmsSt->text();
    b.valorFecp = m_valorFecp->text();
    b.valorDifal = m_valorDifal->text();
    b.valorNfe = m_valorNfe->text();
    b.resultado = m_resultado->toPlainText();
    return b;
}

// Writes back the eight amounts and the result text, the same fields readBoxes copies last. The
// inputs and rate boxes are not written, so a change the rule made to its copies of them would not
// show. A new result needs a line in both methods.
void Form_Aliquotas_Simulacao::writeResults(const IcmsSimulationBoxes& b)
{
    m_valorIpi->setText(b.valorIpi);
    m_valorBc->setText(b.valorBc);
    m_valorIcms->setText(b.valorIcms);
    m_valorBcSt->setText(b.valorBcSt);
    m_valorIcmsSt->setText(b.valorIcmsSt);
    m_valorFecp->setText(b.valorFecp);
    m_valorDifal->setText(b.valorDifal);
    m_valorNfe->setText(b.valorNfe);
    m_resultado->setPlainText(b.resultado);
}

// "###,##0.00" over the inputs and the results; an empty or blank box and a text that is not a
// number stay as they are.
void Form_Aliquotas_Simulacao::formatAmounts()
{
    for (QLineEdit* box : { m_valorProduto, m_aliqIpi, m_valorBc, m_valorIcms, m_valorBcSt, m_valorIcmsSt, m_valorIpi, m_valorFecp,
             m_valorDifal, m_valorNfe }) {
        if (box->text().trimmed().isEmpty())
            continue;
        // The value 1234.5 gets grouped thousands and two decimals, 1.234,50 in pt-BR notation.
        // The new text replaces the typed one, so the next simulation reads the product value and
        // the IPI rate with two decimals.
        if (const auto value = platform::parseNumber(box->text()))
            box->setText(platform::formatNumber(*value, u"###,##0.00"));
    }
}

} // namespace fiscal
