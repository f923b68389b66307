/*
 * Builds a window with a list of departments, a hidden panel for one department and, inside that,
 * a hidden panel for one competence. Everything happens in the constructor: it creates the
 * controls and connects three buttons that show or hide the panels. It reads and writes no data,
 * so the lists get no rows here.
 */
#include "registers/ui/Form_Departamentos.h"

#include "platform/widgets/ActionButton.h"
#include "platform/widgets/NulFreeText.h"
#include "registers/ui/GeneralRegisterWidgets.h"

#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace registers {

using namespace Qt::StringLiterals;

Form_Departamentos::Form_Departamentos(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"Form_Departamentos"_s);
    setWindowTitle(u" Cadastros de Departamentos e Competências"_s);
    auto* layout = new QVBoxLayout(this);
    // The list takes the stretch factor 1, so it gets the spare height while the button bar keeps
    // its own.
    layout->addWidget(makeKeyedList(this, u"lstv_Departamentos"_s, u"id"_s,
                          { { u"Departamento"_s, 300 }, { u"Descritivo"_s, 300 }, { u"Responsável Hirárquico"_s, 167 } }),
        1);
    auto* bar = new QWidget(this);
    bar->setLayout(new QHBoxLayout);
    auto* adicionar = addPictureButton(bar, u"cmd_AdicionarDepartamentos"_s, u"adicionar novo produto"_s, platform::ButtonAction::Add);
    layout->addWidget(bar);

    auto* departamento = new QGroupBox(this);
    departamento->setObjectName(u"Frame_AdicionarDepartamentos"_s);
    auto* inner = new QVBoxLayout(departamento);
    auto* fields = new QFormLayout;
    // No pointers to these boxes are kept, since nothing reads them; code that needs their
    // contents must first store or name them.
    fields->addRow(u"Nome do Departamento"_s, new QLineEdit);
    fields->addRow(u"Descritivo"_s, new QLineEdit);
    fields->addRow(u"Responsável Hirerarquico"_s, new platform::ComboBox);
    inner->addLayout(fields);
    inner->addWidget(new QLabel(u"Competências Relacionadas ao Departamento"_s));
    inner->addWidget(makeKeyedList(departamento, u"ListV_Compentencias"_s, u"id"_s, { { u"Competencias"_s, 1000 } }));
    auto* departamentoBar = new QWidget(departamento);
    departamentoBar->setLayout(new QHBoxLayout);
    addPictureButton(departamentoBar, u"cmd_SalvarEntidade"_s, u"salvar alterações"_s, platform::ButtonAction::Save);
    auto* adicionarCompetencia
        = addPictureButton(departamentoBar, u"cmd_AdicionarCompetencia"_s, u"adicionar novo produto"_s, platform::ButtonAction::Add);
    auto* fechar = addPictureButton(departamentoBar, u"Command2"_s, u"fechar janela"_s, platform::ButtonAction::Close);
    inner->addWidget(departamentoBar);

    // Its parent is the department panel, so hiding that panel hides this one too. Qt remembers
    // that it was shown itself: when the department panel returns, an opened competence panel
    // returns with it.
    auto* competencia = new QGroupBox(departamento);
    competencia->setObjectName(u"Frame_AdicionarCompetencia"_s);
    auto* competenciaLayout = new QHBoxLayout(competencia);
    competenciaLayout->addWidget(new QLabel(u"Competencia"_s));
    competenciaLayout->addWidget(new QLineEdit, 1);
    addPictureButton(competencia, u"Command3"_s, u"salvar alterações"_s, platform::ButtonAction::Save);
    // Its close button has no action: the panel goes only with the department panel.
    addPictureButton(competencia, u"Command4"_s, u"fechar janela"_s, platform::ButtonAction::Close);
    inner->addWidget(competencia);
    // Hidden explicitly, because a child that was never hidden would appear as soon as its parent
    // is shown.
    competencia->hide();
    layout->addWidget(departamento);
    departamento->hide();

    // Connected straight to QWidget's own slots, so opening or closing a panel leaves the texts in
    // its boxes as they are.
    connect(adicionar, &QPushButton::clicked, departamento, &QWidget::show);
    connect(fechar, &QPushButton::clicked, departamento, &QWidget::hide);
    connect(adicionarCompetencia, &QPushButton::clicked, competencia, &QWidget::show);
    // No key preview here, but its boxes keep NUL out like every other window's.
    platform::dropNulCharactersBelow(this);
}

} // namespace registers
