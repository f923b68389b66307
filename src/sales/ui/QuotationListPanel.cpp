/*
 * Builds the widgets of the quotation list screen and hands them over unconnected and empty. From
 * top to bottom the panel stacks the filter row, the quotation list, the list of lines, the print
 * options and the action buttons. The object names are the only link to the window's code, since
 * no pointer but the panel's is returned: a renamed object can no longer be found there.
 */
#include "sales/ui/QuotationListPanel.h"

#include "sales/ui/OrderWidgets.h"

#include "platform/widgets/PanelLeaving.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace sales {

using namespace Qt::StringLiterals;

namespace {

// The frame is made without a parent; adding it to the panel's layout gives it one, and with it an
// owner. The four buttons differ only in name and caption, so a new report needs just another pair
// in the table.
QFrame* buildPrintFrame()
{
    auto* frame = new QFrame;
    frame->setObjectName(u"Frame_OptPrint"_s);
    frame->setFrameShape(QFrame::Box);
    auto* layout = new QHBoxLayout(frame);
    layout->addWidget(new QLabel(u"  Opções de Impressão  "_s));
    const std::pair<const char16_t*, const char16_t*> names[]
        = { { u"cmd_ORCompleta", u"Orçamento Técnico" }, { u"cmd_ORSimples", u"Orçamento Simplificado" },
              { u"Command4", u"Pedido para Cliente" }, { u"cmd_Print_ORGerencial", u"Orçamento Gerencial" } };
    for (const auto& [name, text] : names) {
        auto* button = makeOrderButton(QString::fromUtf16(name), QString::fromUtf16(text));
        button->setToolTip(u"Relatório"_s);
        layout->addWidget(button);
    }
    layout->addStretch();
    // An explicit hide outlasts the showing of the parent panel: the options stay out of sight
    // until the frame itself is shown.
    frame->hide();
    return frame;
}

} // namespace

QWidget* buildQuotationListPanel()
{
    // The panel has no parent yet, so the caller must place it in a window or delete it. The
    // widgets below become its children through the layouts.
    auto* panel = new QWidget;
    panel->setObjectName(u"Frame_Orcamento"_s);
    // The list face only looks at the quotations: its customer and period are no work of a save.
    platform::holdsNoWork(panel);
    auto* layout = new QVBoxLayout(panel);
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(u"Cliente"_s));
    auto* pesquisa = makeOrderBox(u"cbo_Pesquisa_Entidade"_s);
    pesquisa->setMinimumWidth(260);
    filters->addWidget(pesquisa);
    filters->addWidget(makeOrderButton(u"cmd_Busca_Entidade_2"_s, u"PESQUISAR"_s));
    filters->addWidget(new QLabel(u"Data Inicial"_s));
    auto* inicio = makeOrderBox(u"txt_Data_Inicio"_s);
    filters->addWidget(inicio);
    filters->addWidget(new QLabel(u"Data Final"_s));
    auto* fim = makeOrderBox(u"txt_Data_Fim"_s);
    filters->addWidget(fim);
    for (QLineEdit* date : { inicio, fim }) {
        date->setAlignment(Qt::AlignCenter);
        date->setMaximumWidth(100);
    }
    filters->addWidget(makeOrderButton(u"cmd_AtualizaList"_s, u"ATUALIZAR"_s));
    filters->addStretch();
    layout->addLayout(filters);

    auto* orcamentos = makeOrderList(u"lstv_Orcamentos"_s,
        { { u"OR"_s, 70, Qt::AlignLeft }, { u"Data"_s, 90, Qt::AlignCenter }, { u"N°Itens"_s, 70, Qt::AlignCenter },
            { u"Valor"_s, 120, Qt::AlignRight }, { u"Cliente"_s, 300, Qt::AlignLeft }, { u"Contato"_s, 160, Qt::AlignLeft },
            { u"Valido até"_s, 90, Qt::AlignCenter }, { u"Status"_s, 110, Qt::AlignCenter }, { u"Ped. Venda"_s, 80, Qt::AlignCenter } });
    // Spare height is shared 3 to 2 with the list of lines below: of 500 spare pixels, about 300
    // go here and 200 there.
    layout->addWidget(orcamentos, 3);
    layout->addWidget(new QLabel(u"ITENS DO ORÇAMENTO"_s));
    // The column order is a contract with the code that fills the rows. The line's id, freight and
    // insurance have width 0 but still count as columns, so Vl.Total is at index 6, not 4.
    auto* itens = makeOrderList(u"ListView_Itens"_s,
        { { u"ID_ORCAMENTO_ITEM"_s, 0, {} }, { u"Descrição do Item"_s, 360, Qt::AlignLeft }, { u"Qtde"_s, 80, Qt::AlignRight },
            { u"Vl.Unitário"_s, 100, Qt::AlignRight }, { u"Vl.Frete"_s, 0, {} }, { u"Vl.Seguro"_s, 0, {} },
            { u"Vl.Total"_s, 110, Qt::AlignRight }, { u"Status"_s, 100, Qt::AlignCenter }, { u"Pedido Gerado"_s, 100, Qt::AlignCenter } });
    layout->addWidget(itens, 2);
    layout->addWidget(buildPrintFrame());

    auto* buttons = new QHBoxLayout;
    // Each pair holds the object name first and the caption second. Changing a caption is harmless
    // to lookups by name, changing the first text is not.
    const std::pair<const char16_t*, const char16_t*> names[] = { { u"cmd_Status_Aprovado_Todos_Itens",
                                                                      u"Aprovar todos os Itens do Orçamento" },
        { u"cmd_Status_Declinado_Todos_Itens", u"Declinar todos os Itens do Orçamento" },
        { u"cmd_Duplicar_Orcamento", u"Duplicar o Orçamento Selecionado" }, { u"cmd_Imprimir", u"IMPRIMIR" },
        { u"cmd_EXCLUIR", u"EXCLUIR" }, { u"cmd_Exportar_PedVenda", u"Gerar Pedido de Venda" }, { u"cmd_NovoRegistro", u"ADICIONAR" } };
    for (const auto& [name, text] : names)
        buttons->addWidget(makeOrderButton(QString::fromUtf16(name), QString::fromUtf16(text)));
    buttons->addStretch();
    layout->addLayout(buttons);
    return panel;
}

} // namespace sales
