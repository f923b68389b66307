/*
 * Builds the valve maintenance window from two areas stacked in the same place: a search area with
 * a list, and a data sheet that ADICIONAR brings to the front and VOLTAR hides again. The sheet's
 * fields come from a table of labels, so its rows are changed there and not in the layout code.
 * Below them, two tabs offer lists for documents and images. The constructor builds both areas
 * first and then finds their buttons by object name to connect them, so those names must match.
 */
#include "quality/ui/Form_Pelmora.h"

#include "common/ui/WindowRoutines.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PanelLeaving.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quality {

using namespace Qt::StringLiterals;

namespace {

// One field of the data sheet: its label, and whether it is a drop-down list (kept empty).
struct Field {
    // Points to a string literal, which lives as long as the program, so the table can hold the
    // bare pointer.
    const char16_t* label;
    bool list = false;
};

// The data sheet's nine rows, as the valve sheet lays them out (spellings as printed on it).
const std::vector<std::vector<Field>>& dataSheetRows()
{
    // Built at the first call and kept, so the reference returned stays valid. Rows may differ in
    // length, here from 4 to 9 fields. Two fields of the sixth row share one label, so a label
    // cannot serve as a key to its box.
    static const std::vector<std::vector<Field>> rows {
        {{u"Cliente"}, {u"Unidade"}, {u"Planta"}, {u"Local Instalação"}},
        {{u"ID QR CODE"}, {u"TAG"}, {u"N° Série"}, {u"Ano Fabricação"}, {u"Fabricante"}, {u"Material da Sede"}, {u"Modelo"}, {u"Fluído"}},
        {{u"OS / OV"}, {u"Diâmetro Sede"}, {u"Tipo da Vávula", true}, {u"Pressão IN"}, {u"Pressão Out"}, {u"Pressão In Agua"},
            {u"Pressão Out Agua"}, {u"Classe de Pressão", true}, {u"Config. Operação", true}},
        {{u"Sentido Fluxo", true}, {u"Config.Gaxetas", true}, {u"Material das Gaxetas", true}, {u"Diametro Haste"}, {u"Fricção Estimada"},
            {u"Torque Estimado"}, {u"Comp. Braço"}, {u"CV"}, {u"Classe de Vazamento", true}},
        {{u"Tipo de Gaiola", true}, {u"Balanceamento", true}, {u"Área Não Balanceada", true}, {u"Ação do Atuador", true},
            {u"Fabricante Atuador"}, {u"Modelo Atuador"}, {u"Ação do Ar", true}},
        {{u"Modelo de Falha", true}, {u"Área Ef Diafragma"}, {u"Área Ef Diafragma"}, {u"Área Sup Cilindro"}, {u"Área Inf Cilindro"},
            {u"Curso"}, {u"Deslocamento Mola"}, {u"Taxa Mola"}},
        {{u"Ajuste Mola Min"}, {u"Ajuste Mola Max"}, {u"Intervalo Sinal"}, {u"Tipo Sinal"}, {u"Fabricante Posicionador"},
            {u"Modelo Posicionador"}, {u"Pressão Sinal Min"}, {u"Pressão Sinal Max"}},
        {{u"Alimentação Min"}, {u"Booster Esc Rap"}, {u"Probalidade Falha", true}, {u"Consequencia Falha", true},
            {u"Fator Manutenção", true}},
        {{u"Equipamento /  Linha"}, {u"Pressão Operação"}, {u"Pessã Ajuste"}, {u"Temperatura Operação"}, {u"Código Const", true},
            {u"Ent X Saída"}, {u"Tipo Diam Orificio"}, {u"Haste e Fio"}, {u"Vazão"}},
    };
    return rows;
}

struct Column {
    QString caption;
    // A width of 0 keeps a column in the list without showing it, as the search list does with its
    // two identifiers.
    int width = 0;
    Qt::Alignment alignment {};
};

// The parent given here need not be the final one: the lists of the two tabs start under the tab
// widget and move to their page later.
platform::ListView* makeList(QWidget* parent, const QString& name, const std::vector<Column>& columns)
{
    auto* list = new platform::ListView(parent);
    list->setObjectName(name);
    for (const Column& column : columns)
        list->addColumn(column.caption, column.width, column.alignment);
    return list;
}

} // namespace

Form_Pelmora::Form_Pelmora(QWidget* parent)
    : platform::FormBase(parent)
{
    setObjectName(u"Form_Pelmora"_s);
    setWindowTitle(u"Ficha de Manutenção de Válvulas"_s);
    setClosesOnEscape(true);

    // The two areas take the same place; the data sheet covers the search area once shown.
    auto* stack = new QStackedLayout(this);
    // In this mode Qt keeps all the stacked widgets visible and merely raises the current one, so
    // the data sheet has to be hidden and shown explicitly.
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->addWidget(buildSearchArea());
    stack->addWidget(buildDataSheet());
    m_dataSheet->hide();
    // findChild works only because both areas have been built; a renamed button would give a null
    // sender and no connection. The captured layout belongs to this window, so it lives as long as
    // the handler can run.
    connect(findChild<QPushButton*>(u"cmd_NOVO"_s), &QPushButton::clicked, this, [this, stack] {
        m_dataSheet->show();
        stack->setCurrentWidget(m_dataSheet);
        m_dataSheet->raise();
        // The window is fitted after the sheet is shown, when the sheet's larger content counts
        // towards the size.
        common::fitSubWindow(this);
    });
    // VOLTAR puts the data sheet away, its typing dropped once the user chose to leave it.
    connect(findChild<QPushButton*>(u"cmd_FECHAR"_s), &QPushButton::clicked, this, [this, stack] {
        // Marked before the sheet is hidden, so a later close of the window does not ask about
        // fields the user has already left.
        markSaved(m_dataSheet);
        m_dataSheet->hide();
        stack->setCurrentWidget(m_search);
    });
}

QFrame* Form_Pelmora::buildSearchArea()
{
    // The member is set here, and the constructor later uses it to return from the data sheet to
    // this area.
    m_search = new QFrame(this);
    m_search->setObjectName(u"Frame_Manutencao"_s);
    // The customer and text searched only choose what the list shows: no work of a save.
    platform::holdsNoWork(m_search);
    auto* layout = new QVBoxLayout(m_search);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(u"Cliente"_s));
    auto* cliente = new QLineEdit(m_search);
    cliente->setObjectName(u"txt_Cliente"_s);
    cliente->setMinimumWidth(260);
    top->addWidget(cliente);
    top->addWidget(platform::makeActionButton(m_search, u"Command1"_s, platform::ButtonAction::Search, u"PESQUISAR"_s));
    auto* qrCode = new QRadioButton(u"ID QR Code"_s, m_search);
    qrCode->setObjectName(u"opt_fantasia"_s);
    auto* serie = new QRadioButton(u"N° Série"_s, m_search);
    serie->setObjectName(u"opt_cnpj"_s);
    top->addWidget(qrCode);
    top->addWidget(serie);
    auto* pesquisa = new QLineEdit(m_search);
    pesquisa->setObjectName(u"txt_pesquisaentidade"_s);
    pesquisa->setMinimumWidth(200);
    top->addWidget(pesquisa);
    top->addStretch();
    top->addWidget(platform::makeActionButton(m_search, u"cmd_ATUALIZAR"_s, platform::ButtonAction::Refresh, u"ATUALIZAR"_s));
    layout->addLayout(top);
    // The stretch of 1 gives the list the height left over by the search row above and the button
    // row below.
    layout->addWidget(makeList(m_search, u"lstv_Manutencoes"_s,
                          {{u"ID"_s, 0}, {u"ID_EMPRESA"_s, 0}, {u"Cliente"_s, 367}, {u"Planta"_s, 200}, {u"N°Série"_s, 133},
                              {u"QR COD"_s, 133}, {u"Modelo"_s, 133}, {u"Última Manut."_s, 133}}),
        1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(platform::makeActionButton(m_search, u"cmd_NOVO"_s, platform::ButtonAction::Add, u"ADICIONAR"_s));
    layout->addLayout(bottom);
    return m_search;
}

QGroupBox* Form_Pelmora::buildDataSheet()
{
    m_dataSheet = new QGroupBox(u" "_s, this);
    m_dataSheet->setObjectName(u"Frame_Manutencao_Item"_s);
    // A mock-up: its CONFIRMAR stores nothing, so nothing typed here is work a close could lose.
    platform::holdsNoWork(m_dataSheet);
    // The search area stays visible beneath in the stack, so without a filled background it would
    // show through between the sheet's fields.
    m_dataSheet->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(m_dataSheet);
    layout->setSpacing(2);
    for (const std::vector<Field>& row : dataSheetRows()) {
        // Each row lays out its own fields, so a long label widens only its own row.
        auto* fields = new QGridLayout;
        fields->setVerticalSpacing(0);
        // Each field takes one grid column, its caption in row 0 and its box in row 1. The third
        // field of the table's third row, marked as a list, gets its caption at (0, 2) and a
        // ComboBox at (1, 2); unmarked fields get a line edit.
        for (int column = 0; column < static_cast<int>(row.size()); ++column) {
            const QString label = QString::fromUtf16(row[column].label);
            auto* caption = new QLabel(label, m_dataSheet);
            QWidget* box = nullptr;
            if (row[column].list)
                box = new platform::ComboBox(m_dataSheet);
            else
                box = new QLineEdit(m_dataSheet);
            box->setMinimumWidth(90);
            // The caption is a separate label with no link to the box, so the box carries the same
            // text for screen readers.
            box->setAccessibleName(label);
            fields->addWidget(caption, 0, column);
            fields->addWidget(box, 1, column);
            // Equal stretches share the width evenly within a row: a row of 4 fields gets wider
            // boxes than one of 9.
            fields->setColumnStretch(column, 1);
        }
        layout->addLayout(fields);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(platform::makeActionButton(m_dataSheet, u"cmd_FECHAR"_s, platform::ButtonAction::Back, u"VOLTAR"_s));
    buttons->addWidget(platform::makeSaveButton(m_dataSheet, u"cmd_CONFIRMAR"_s, u"CONFIRMAR"_s, platform::ButtonAction::Confirm));
    layout->addLayout(buttons);
    layout->addWidget(buildFiles(), 1);
    return m_dataSheet;
}

// Runs from buildDataSheet once m_dataSheet is set, as the tab widget takes it for its parent.
QWidget* Form_Pelmora::buildFiles()
{
    auto* tabs = new QTabWidget(m_dataSheet);
    tabs->setObjectName(u"SSTab1"_s);
    tabs->setMinimumHeight(130);
    // Makes one page with the list on the left and its two buttons stacked on the right. The three
    // widgets are created before their page exists, so they arrive as children of the tab widget
    // and are moved to the page here.
    const auto tab = [tabs](platform::ListView* list, QPushButton* add, QPushButton* remove) {
        auto* page = new QWidget(tabs);
        auto* layout = new QHBoxLayout(page);
        list->setParent(page);
        add->setParent(page);
        remove->setParent(page);
        layout->addWidget(list, 1);
        auto* buttons = new QVBoxLayout;
        buttons->addWidget(add);
        buttons->addWidget(remove);
        buttons->addStretch();
        layout->addLayout(buttons);
        return page;
    };
    tabs->addTab(tab(makeList(tabs, u"Lstv_Documentos"_s,
                         {{u"ID_Documento"_s, 96}, {u"ID_Manutencao"_s, 96}, {u"Dt Manutenção"_s, 96, Qt::AlignCenter}, {u"Prox. Manutenção"_s, 96},
                             {u"Laudo"_s, 333}}),
                     platform::makeActionButton(tabs, u"cmd_AdicionarDocumento"_s, platform::ButtonAction::Add, u"ADICIONAR DOCUMENTO"_s),
                     platform::makeActionButton(tabs, u"cmd_excluir_documento"_s, platform::ButtonAction::Delete, u"EXCLUIR"_s)),
        u"Documentos (PDF)"_s);
    // The second page reuses the same arrangement. The documents page was added first, so it is
    // the one showing when the sheet opens.
    tabs->addTab(tab(makeList(tabs, u"Lstv_Imagens"_s, {{u"ID_Documento"_s, 96}, {u"ID_Manutencao"_s, 96}, {u"Nome"_s, 96, Qt::AlignCenter}, {u"Tipo"_s, 96}}),
                     platform::makeActionButton(tabs, u"cmd_AdicionarImagem"_s, platform::ButtonAction::Add, u"ADICIONAR IMAGEM"_s),
                     platform::makeActionButton(tabs, u"cmd_excluir_imagem"_s, platform::ButtonAction::Delete, u"EXCLUIR"_s)),
        u"Imagens (JPG)"_s);
    return tabs;
}

} // namespace quality
