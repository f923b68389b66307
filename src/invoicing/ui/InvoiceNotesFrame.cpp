/*
 * Builds the notes and totals page of the invoice window: the constructor stacks a block of notes,
 * keys and buttons over a grid of total boxes. The page holds no invoice data, keeps no pointers
 * to its controls and connects no signals. Its controls are told apart by objectName, so those
 * names are the page's contract with the code that fills, reads and connects them.
 */
#include "invoicing/ui/InvoiceNotesFrame.h"

#include "invoicing/ui/InvoiceFormControls.h"
#include "platform/widgets/PanelLeaving.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace invoicing {

using namespace Qt::StringLiterals;

namespace {

// The captions of the total boxes, in the order of their elements.
const char* const kTotalCaptions[InvoiceNotesFrame::kTotalBoxes] = { "BC ICMS", "Valor ICMS", "BC ICMS Deson.", "Valor ICMS Deson.",
    "BC ICMS ST", "Valor ICMS ST", "BC IPI", "Valor IPI", "BC PIS", "Valor PIS", "BC COFINS", "Valor COFINS", "BC II", "Valor II",
    "Valor FCP", "Valor FCP ST", "Valor FCP ST Ret.", "Valor IPI Devolvido", "Desconto", "Outras Despesas", "Frete", "Seguro", "Tributos",
    "Valor Produtos", "Valor Fatura", "Valor Nota", "ICMS UF Remet.", "ICMS UF Dest.", "FCP UF Dest." };

} // namespace

InvoiceNotesFrame::InvoiceNotesFrame(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"frame_Observacoes"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(buildNotes());
    layout->addWidget(buildTotals());
    // The stretch takes the spare height, so both blocks stay at the top when the window grows.
    layout->addStretch();
}

// The one place that forms a total box's name, for building it and for finding it later. The
// element is not range-checked: boxes exist for 0 to kTotalBoxes - 1.
QString InvoiceNotesFrame::totalBoxName(int element)
{
    return u"TXT_TOTAL_NF_%1"_s.arg(element);
}

QWidget* InvoiceNotesFrame::buildNotes()
{
    // Made without a parent. The page's layout adopts it in the constructor, and the controls put
    // into the grid come to belong to it in turn.
    auto* frame = new QWidget;
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    auto* notes = new QPlainTextEdit;
    notes->setObjectName(u"txt_ObservacoesNFe"_s);
    notes->setMaximumHeight(70);
    addCaptioned(grid, 0, 0, u"Observações | Informações Complementares"_s, notes, 4);
    addCaptioned(grid, 1, 0, u"Selecione o Termo Fiscal"_s, makeInvoiceCombo(u"cbo_TermoFiscal"_s), 2);
    // Rows passed straight to the grid (3, 6, 10 and 11 in this method) are the grid's own and
    // must keep clear of the cells addCaptioned fills. Moving a captioned box means checking them
    // too.
    grid->addWidget(makeInvoiceButton(u"cmd_add_termo_fiscal"_s, u"ADICIONAR TERMO"_s), 3, 2);
    addCaptioned(grid, 1, 3, u"MarketPlace"_s, makeInvoiceCombo(u"cbo_MarketPlace"_s));
    addCaptioned(grid, 2, 0, u"Nota Fiscal Referenciada"_s, makeInvoiceBox(u"txt_BA02_refNFe"_s), 2);
    auto* chave = makeInvoiceBox(u"txt_Chave_NFe"_s);
    // Read-only stops typing but not setText, so code can still show the key here.
    chave->setReadOnly(true);
    addCaptioned(grid, 2, 2, u"Chave da Nota Fiscal Emitida"_s, chave, 2);
    auto* xml = new QHBoxLayout;
    xml->addWidget(makeInvoiceButton(u"cmd_Add_XML"_s, u"ADICIONAR XML"_s));
    xml->addWidget(makeInvoiceButton(u"cmd_GET_XML"_s, u"BAIXAR XML"_s));
    xml->addWidget(makeInvoiceButton(u"cmd_Caminho_XML_refNFe"_s, u"BUSCAR XML PARA NOTA FISCAL REFERENCIADA"_s));
    xml->addWidget(makeInvoiceButton(u"cmd_GerarNFe"_s, u"GERAR NF-e"_s));
    auto* previous = new QCheckBox(u"Gerar TXT na versão anterior"_s);
    previous->setObjectName(u"chk_Print_NFe_Anterior"_s);
    // It chooses the layout of the next file; no save stores it.
    platform::holdsNoWork(previous);
    xml->addWidget(previous);
    xml->addStretch();
    grid->addLayout(xml, 6, 0, 1, 4);
    for (const auto& [name, caption, row, column] : { std::tuple { u"txt_Alteracao_NF"_s, u"Registro da Última Alteração NFe"_s, 4, 0 },
             std::tuple { u"txt_Alteracao_Itens"_s, u"Registro da Última Alteração Itens"_s, 4, 2 } }) {
        auto* line = makeInvoiceBox(name);
        line->setReadOnly(true);
        addCaptioned(grid, row, column, caption, line, 2);
    }
    // The cancellation panel of the window sits here.
    auto* cancellation = new QWidget;
    cancellation->setObjectName(u"frame_Cancelamento"_s);
    // A layout built on a widget installs itself there, which is why the next line can reach it
    // through layout(). The container starts empty and takes no margin of its own.
    new QVBoxLayout(cancellation);
    cancellation->layout()->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(cancellation, 10, 0, 1, 4);
    auto* cancel = new QHBoxLayout;
    cancel->addStretch();
    cancel->addWidget(makeInvoiceSaveButton(u"cmd_SalvarNF_2"_s, u"CONFIRMAR"_s));
    grid->addLayout(cancel, 11, 2, 1, 2);
    return frame;
}

QWidget* InvoiceNotesFrame::buildTotals()
{
    auto* frame = new QGroupBox(u"Totais"_s);
    auto* grid = new QGridLayout(frame);
    grid->setVerticalSpacing(1);
    // Element 25 lands in row 25 / 10 = 2, column 25 % 10 = 5, as "Valor Nota" in TXT_TOTAL_NF_25.
    // The 29 boxes fill two rows of ten and one of nine.
    constexpr int kColumns = 10;
    for (int element = 0; element < kTotalBoxes; ++element) {
        auto* box = makeInvoiceBox(totalBoxName(element));
        box->setAlignment(Qt::AlignRight);
        // Caption and box are paired by position alone. One caption too many does not compile, but
        // one too few leaves a null pointer at the end of the array, so a new total needs its
        // caption at the same index.
        addCaptioned(grid, element / kColumns, element % kColumns, QString::fromUtf8(kTotalCaptions[element]), box);
    }
    return frame;
}

} // namespace invoicing
