/*
 * Lays out the competence matrix window entirely in its constructor: a list of collaborators,
 * below it an evaluation panel, inside that a competence panel, and inside that a status panel.
 * Nothing is read from or written to a database here. Control is limited to button clicks that
 * show or hide the nested panels. Because each panel is a child of the one before it, closing an
 * outer panel also takes the inner ones off the screen.
 */
#include "registers/ui/Form_MatrizCompetencia.h"

#include "platform/widgets/ActionButton.h"
#include "platform/widgets/NulFreeText.h"
#include "registers/ui/GeneralRegisterWidgets.h"

#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"

#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace registers {

using namespace Qt::StringLiterals;

// Qt::Window makes this a top-level window even when a parent is given; the parent still owns it
// and deletes it with itself.
Form_MatrizCompetencia::Form_MatrizCompetencia(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(u"Form_MatrizCompetencia"_s);
    setWindowTitle(u"Matriz de Compentencia"_s);
    auto* layout = new QVBoxLayout(this);
    // The stretch factor of 1 gives the list the spare height, while the bars below keep to the
    // height they need.
    layout->addWidget(makeKeyedList(this, u"ListV_MatrizCompetencia"_s, u"id"_s, { { u"Colaborador"_s, 433 } }), 1);
    auto* bar = new QFrame(this);
    bar->setObjectName(u"frame_Controles"_s);
    bar->setLayout(new QHBoxLayout);
    auto* adicionarAvaliacao = addPictureButton(bar, u"cmd_AdicionarAvalicao"_s, u"ADICIONAR"_s, platform::ButtonAction::Add);
    addPictureButton(bar, u"cmd_ExcluirTermoFiscal"_s, u"EXCLUIR"_s, platform::ButtonAction::Delete);
    layout->addWidget(bar);
    auto* outside = new QWidget(this);
    outside->setLayout(new QHBoxLayout);
    addPictureButton(outside, u"cmd_AdicionarDepartamentos"_s, u"adicionar novo produto"_s, platform::ButtonAction::Add);
    layout->addWidget(outside);

    auto* avaliacao = new QGroupBox(this);
    avaliacao->setObjectName(u"Frame_AdicionarDepartamentos"_s);
    auto* avaliacaoLayout = new QVBoxLayout(avaliacao);
    auto* nome = new QFormLayout;
    nome->addRow(u"Nome do Colaborador"_s, new QLineEdit);
    // The name row's widgets were created without a parent. Adding their layout to one that is
    // installed on the panel makes them the panel's children, which shows them there and settles
    // who deletes them.
    avaliacaoLayout->addLayout(nome);
    avaliacaoLayout->addWidget(new QLabel(u"Avalições Realizadas"_s));
    avaliacaoLayout->addWidget(makeKeyedList(avaliacao, u"ListV_Avaliacoes"_s, u"id"_s,
        { { u"Dt. Avaliação"_s, 100 }, { u"Departamento"_s, 167 }, { u"Responsável pela Avaliação"_s, 300 } }));
    auto* avaliacaoBar = new QWidget(avaliacao);
    avaliacaoBar->setLayout(new QHBoxLayout);
    auto* adicionarCompetencia
        = addPictureButton(avaliacaoBar, u"cmd_AdicionarCompetencia"_s, u"adicionar novo produto"_s, platform::ButtonAction::Add);
    auto* fecharAvaliacao = addPictureButton(avaliacaoBar, u"Command2"_s, u"fechar janela"_s, platform::ButtonAction::Close);
    avaliacaoLayout->addWidget(avaliacaoBar);

    // The parent is the evaluation panel, not the window, so this panel can be seen only while the
    // evaluation is open.
    auto* competencia = new QGroupBox(avaliacao);
    competencia->setObjectName(u"Frame_AdicionarCompetencia"_s);
    auto* competenciaLayout = new QVBoxLayout(competencia);
    auto* competenciaFields = new QFormLayout;
    competenciaFields->addRow(u"Departamento"_s, new platform::ComboBox);
    competenciaFields->addRow(u"Responsável pela Avaliação"_s, new platform::ComboBox);
    competenciaFields->addRow(u"Dt. Avaliação"_s, new QLineEdit);
    competenciaLayout->addLayout(competenciaFields);
    competenciaLayout->addWidget(
        makeKeyedList(competencia, u"lstv_CompetenciasColaborador"_s, u"id"_s, { { u"Competencias"_s, 433 }, { u"Status"_s, 300 } }));
    auto* competenciaBar = new QWidget(competencia);
    competenciaBar->setLayout(new QHBoxLayout);
    auto* carregar = addPictureButton(competenciaBar, u"Command3"_s, u"salvar alterações"_s, platform::ButtonAction::Save);
    // Set after creation so that the button reads as a loading command, although it is built with
    // the save action.
    carregar->setText(u"Carregar Compentencias"_s);
    auto* fecharCompetencia = addPictureButton(competenciaBar, u"Command4"_s, u"fechar janela"_s, platform::ButtonAction::Close);
    competenciaLayout->addWidget(competenciaBar);

    // The status panel is shown whenever its competence panel is, until "VOLTAR" hides it.
    auto* status = new QGroupBox(competencia);
    status->setObjectName(u"Frame_AddStatusMatriz"_s);
    auto* statusLayout = new QFormLayout(status);
    statusLayout->addRow(u"Status"_s, new platform::ComboBox);
    statusLayout->addRow(u"Competencia"_s, new QLineEdit);
    auto* statusBar = new QWidget(status);
    statusBar->setLayout(new QHBoxLayout);
    addPictureButton(statusBar, u"cmd_SalvarStatus"_s, u"SALVAR"_s, platform::ButtonAction::Save);
    auto* voltar = addPictureButton(statusBar, u"cmd_fechar_registro"_s, u"VOLTAR"_s, platform::ButtonAction::Back);
    statusLayout->addRow(statusBar);
    competenciaLayout->addWidget(status);

    avaliacaoLayout->addWidget(competencia);
    // An explicit hide() survives the showing of the parent: opening the evaluation does not bring
    // up the competences until their own button is clicked. The same holds for the evaluation
    // panel when the window is shown.
    competencia->hide();
    layout->addWidget(avaliacao);
    avaliacao->hide();

    // Qt remembers each panel's own state. If the evaluation is closed while the competences are
    // open, they are open again when it comes back. The status panel has a hide connection but no
    // show connection, so showing its parents again does not undo "VOLTAR".
    connect(adicionarAvaliacao, &QPushButton::clicked, avaliacao, &QWidget::show);
    connect(fecharAvaliacao, &QPushButton::clicked, avaliacao, &QWidget::hide);
    connect(adicionarCompetencia, &QPushButton::clicked, competencia, &QWidget::show);
    connect(fecharCompetencia, &QPushButton::clicked, competencia, &QWidget::hide);
    connect(voltar, &QPushButton::clicked, status, &QWidget::hide);
    // No key preview here, but its boxes keep NUL out like every other window's.
    platform::dropNulCharactersBelow(this);
}

} // namespace registers
