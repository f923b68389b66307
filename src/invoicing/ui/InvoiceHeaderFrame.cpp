/*
 * Builds the header page of the invoice window as three titled groups with a bottom row for the
 * marks and the save button, and fills the combos whose entries are fixed in the program. The
 * constructor creates the controls and gives them an objectName, which is the only link to them
 * afterwards, since no pointer is kept. LOAD_COMBO_SEM_DADOS_NO_BANCO finds its combos by those
 * names. It expects the natures of operation from the table to be in their combo already, because
 * it adds to that list instead of replacing it.
 */
#include "invoicing/ui/InvoiceHeaderFrame.h"

#include "common/ui/ListAndComboRoutines.h"
#include "invoicing/InvoiceCodeLists.h"
#include "invoicing/ui/InvoiceFormControls.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace invoicing {

using namespace Qt::StringLiterals;

namespace {

// Returns the box and hands its grid back through the reference. The grid is made with the box as
// parent, so it is the box's layout and is deleted with it; the box gets its own parent when the
// constructor adds it to the page.
QGroupBox* group(const QString& title, QGridLayout*& grid)
{
    auto* box = new QGroupBox(title);
    grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    return box;
}

// Emptying first makes a second call replace the entries instead of doubling them. A QComboBox
// that was empty makes its first entry current when entries are added, so clearCombo has to come
// after addItems.
void fill(platform::ComboBox* combo, const QStringList& entries)
{
    combo->clear();
    combo->addItems(entries);
    common::clearCombo(combo);
}

} // namespace

InvoiceHeaderFrame::InvoiceHeaderFrame(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"frame_Cabecalho"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(buildIdentification());
    layout->addWidget(buildParticipant());
    layout->addWidget(buildTransport());
    auto* bottom = new QHBoxLayout;
    // Both marks start hidden. An explicit hide lasts when the page itself is shown, so they stay
    // out of sight until they are shown by name.
    for (const auto& [name, text] : { std::pair { u"Shape_Cancelada"_s, u"NOTA FISCAL CANCELADA"_s },
             std::pair { u"Shape_RetornoDevolucao"_s, u"NOTA FISCAL DE DEVOLUÇÃO / RETORNO"_s } }) {
        auto* mark = new QLabel(text);
        mark->setObjectName(name);
        mark->setStyleSheet(u"color: red; font-weight: bold; border: 2px solid red; padding: 2px"_s);
        mark->hide();
        bottom->addWidget(mark);
    }
    bottom->addStretch();
    bottom->addWidget(makeInvoiceSaveButton(u"cmd_SalvarNF"_s, u"CONFIRMAR"_s));
    layout->addLayout(bottom);
    layout->addStretch();
}

QWidget* InvoiceHeaderFrame::buildIdentification()
{
    // group sets this pointer before the first use. addCaptioned turns row r into grid rows 2r for
    // the caption and 2r + 1 for the control, so rows 0 to 2 here take up grid rows 0 to 5.
    QGridLayout* grid = nullptr;
    QGroupBox* frame = group(u"Cabeçalho"_s, grid);
    auto* numero = makeInvoiceBox(u"txt_NFe"_s);
    numero->setStyleSheet(u"color: red"_s);
    addCaptioned(grid, 0, 0, u"Nº NF-e"_s, numero);
    addCaptioned(grid, 0, 1, u"Data Emissão"_s, makeInvoiceBox(u"txt_DataEmisao"_s));
    addCaptioned(grid, 0, 2, u"Hr. Emissão"_s, makeInvoiceBox(u"txt_HrEmissao"_s));
    addCaptioned(grid, 0, 3, u"Data Saída"_s, makeInvoiceBox(u"txt_DataSaida"_s));
    addCaptioned(grid, 0, 4, u"Hr. Saída"_s, makeInvoiceBox(u"txt_HrSaida"_s));
    addCaptioned(grid, 0, 5, u"Série"_s, makeInvoiceCombo(u"cbo_serie"_s));
    addCaptioned(grid, 1, 0, u"Tipo Operação"_s, makeInvoiceCombo(u"cbo_Tipo_operacao"_s));
    addCaptioned(grid, 1, 1, u"Destino"_s, makeInvoiceCombo(u"cbo_destino_operacao"_s));
    addCaptioned(grid, 1, 2, u"Tipo de Emissão"_s, makeInvoiceCombo(u"cbo_tipo_emissao"_s));
    addCaptioned(grid, 1, 3, u"Finalidade Emissão"_s, makeInvoiceCombo(u"cbo_finalidade_emissao"_s));
    addCaptioned(grid, 1, 4, u"Consumidor Final"_s, makeInvoiceCombo(u"cbo_consumidor_final"_s));
    addCaptioned(grid, 1, 5, u"Natureza de Operação"_s, makeInvoiceCombo(u"cbo_Natureza_Operacao"_s));
    // The span of 2 covers columns 0 and 1, so the next control starts at column 2.
    addCaptioned(grid, 2, 0, u"Forma de Pagamento"_s, makeInvoiceCombo(u"cbo_FormaPgto"_s), 2);
    addCaptioned(grid, 2, 2, u"Meio de Pagamento"_s, makeInvoiceCombo(u"cbo_Meio_Pagamento"_s));
    addCaptioned(grid, 2, 3, u"Descrição do Meio de Pagamento"_s, makeInvoiceBox(u"txt_YA02a_xPag_Meio_Pagamento_Descri"_s));
    // Two columns, so that "1 - Pagamento à prazo" reads whole at the smallest screen.
    addCaptioned(grid, 2, 4, u"Tipo Pagamento"_s, makeInvoiceCombo(u"cbo_tipo_pagamento"_s), 2);
    return frame;
}

QWidget* InvoiceHeaderFrame::buildParticipant()
{
    QGridLayout* grid = nullptr;
    QGroupBox* frame = group(u"Identificação do Participante"_s, grid);
    auto* entidade = makeInvoiceBox(u"txt_Entidade"_s);
    // The name can't be typed here; the text is written by code, and the search button beside it
    // is how a customer is picked.
    entidade->setReadOnly(true);
    addCaptioned(grid, 0, 0, u"Cliente"_s, entidade, 3);
    // Placed with real grid rows, not caption pairs: row 1 is the control row of pair 0. The
    // customer box covers columns 0 to 2, which leaves column 3 for the button and columns 4 and 5
    // for the label.
    grid->addWidget(makeInvoiceButton(u"cmd_Busca_entidade"_s, u"PESQUISAR CLIENTE"_s), 1, 3);
    auto* fantasia = new QLabel;
    fantasia->setObjectName(u"lbl_nome_fantasia"_s);
    grid->addWidget(fantasia, 1, 4, 1, 2);
    addCaptioned(grid, 1, 0, u"Local de Entrega"_s, makeInvoiceCombo(u"cbo_Local_Entrega"_s));
    addCaptioned(grid, 1, 1, u"Local de Retirada ( Emitente )"_s, makeInvoiceCombo(u"cbo_Local_Retirada"_s));
    auto* controles = new QLabel(u"CONTROLES"_s);
    controles->setObjectName(u"lbl_Controles_0"_s);
    auto* endereco = new QLabel;
    endereco->setObjectName(u"lbl_Controles_1"_s);
    // Grid rows 2 and 3 are the caption and control rows of pair 1, so these two labels line up
    // with the delivery and pickup combos to their left.
    grid->addWidget(controles, 2, 2);
    grid->addWidget(endereco, 3, 2, 1, 4);
    return frame;
}

QWidget* InvoiceHeaderFrame::buildTransport()
{
    QGridLayout* grid = nullptr;
    QGroupBox* frame = group(u"Transportadora e Frete"_s, grid);
    addCaptioned(grid, 0, 0, u"Transportadora"_s, makeInvoiceCombo(u"cbo_Transportadora"_s), 2);
    addCaptioned(grid, 0, 2, u"Frete por Conta"_s, makeInvoiceCombo(u"cbo_FreteporConta"_s));
    addCaptioned(grid, 0, 3, u"Placas Veículo"_s, makeInvoiceBox(u"txt_placaVeiculo"_s));
    addCaptioned(grid, 0, 4, u"UF Placa"_s, makeInvoiceCombo(u"cbo_UF_Placa"_s));
    addCaptioned(grid, 0, 5, u"RNTC do Veículo"_s, makeInvoiceBox(u"txt_rntc_veiculo"_s));
    addCaptioned(grid, 1, 0, u"Qtde Volume"_s, makeInvoiceBox(u"txt_QuantVolume"_s));
    addCaptioned(grid, 1, 1, u"Nº Volume"_s, makeInvoiceBox(u"txt_NumeroVolume"_s));
    addCaptioned(grid, 1, 2, u"Espécie"_s, makeInvoiceBox(u"txt_Especie"_s));
    addCaptioned(grid, 1, 3, u"Marca"_s, makeInvoiceBox(u"txt_Marca"_s));
    addCaptioned(grid, 1, 4, u"Peso Liquido"_s, makeInvoiceBox(u"txt_PesoLiquido"_s));
    addCaptioned(grid, 1, 5, u"Peso Bruto"_s, makeInvoiceBox(u"txt_PesoBruto"_s));
    return frame;
}

void InvoiceHeaderFrame::LOAD_COMBO_SEM_DADOS_NO_BANCO()
{
    // fill uses the combo without a null test, so every name here must match one given in the
    // build methods exactly, including its case.
    fill(combo(u"cbo_serie"_s), seriesList());
    fill(combo(u"cbo_Tipo_operacao"_s), operationTypes());
    fill(combo(u"cbo_destino_operacao"_s), operationDestinations());
    fill(combo(u"cbo_tipo_emissao"_s), emissionTypes());
    fill(combo(u"cbo_finalidade_emissao"_s), emissionPurposes());
    fill(combo(u"cbo_consumidor_final"_s), finalConsumerChoices());
    // The natures from the table stay; the first three purposes follow them.
    platform::ComboBox* natureza = combo(u"cbo_Natureza_Operacao"_s);
    // Added without emptying the combo, so each call appends the suffixes again; the table's
    // natures have to be reloaded before a repeat call.
    natureza->addItems(natureSuffixes());
    common::clearCombo(natureza);
    fill(combo(u"cbo_Meio_Pagamento"_s), paymentMeans());
    fill(combo(u"cbo_tipo_pagamento"_s), paymentTypes());
    fill(combo(u"cbo_FreteporConta"_s), freightChoices());
}

platform::ComboBox* InvoiceHeaderFrame::combo(const QString& objectName) const
{
    // Gives null when no child has this name or when the child is not a platform::ComboBox.
    return findChild<platform::ComboBox*>(objectName);
}

} // namespace invoicing
