/*
 * Lays out the courses and training window: a list of courses, and below it a course panel that
 * holds a participant list and a participant entry. The course panel sits in a scroll area, and
 * the add and close buttons show and hide that area, while a second pair does the same for the
 * participant entry inside it. The constructor builds everything, and the first show event places
 * the window in the main window.
 */
#include "registers/ui/Form_Treinamentos.h"

#include "platform/widgets/ActionButton.h"
#include "common/ui/WindowRoutines.h"
#include "registers/ui/GeneralRegisterWidgets.h"

#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PanelLeaving.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace registers {

using namespace Qt::StringLiterals;

// Members are initialised in the order of their declaration, not of this list. m_curso must
// therefore be declared before m_colaborador, which takes it as its parent.
Form_Treinamentos::Form_Treinamentos(QWidget* parent)
    : platform::FormBase(parent)
    , m_curso(new QGroupBox(this))
    , m_colaborador(new QGroupBox(m_curso))
{
    setClosesOnEscape(true);
    setObjectName(u"Form_Treinamentos"_s);
    setWindowTitle(u"  Cursos e Treinamentos"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeKeyedList(this, u"lstv_Treinamentos"_s, u"id"_s,
                          { { u"Descrição do Curso e Treinamento"_s, 300 }, { u"Total Horas"_s, 80 }, { u"Instrutor/Palestrante"_s, 167 },
                              { u"Data Inicio"_s, 96 }, { u"Data Final"_s, 96 }, { u"SGQ"_s, 96 } }),
        1);
    auto* bar = new QWidget(this);
    bar->setLayout(new QHBoxLayout);
    auto* adicionarCurso = addPictureButton(bar, u"cmd_AdicionarTreinamento"_s, u"adicionar novo produto"_s, platform::ButtonAction::Add);
    layout->addWidget(bar);

    m_curso->setObjectName(u"Frame_Treinamentos"_s);
    auto* curso = new QVBoxLayout(m_curso);
    auto* fields = new QFormLayout;
    // The dates and the hours are plain line edits like the rest, so nothing here restricts what
    // can be typed into them.
    for (const QString& label : { u"Nome do Curso / Treinamento"_s, u"Total Horas"_s, u"Instrutor"_s, u"Data Inicio"_s, u"Data Final"_s,
             u"Local Treinamento"_s, u"Escopo do Treinamento"_s })
        fields->addRow(label, new QLineEdit);
    // An empty label still puts the control in the field column, in line with the boxes above. The
    // one-argument addRow used for the button bar further down spans both columns instead.
    fields->addRow(QString(), new platform::ComboBox);
    fields->addRow(QString(), new QCheckBox(u"Treinamento  SGQ"_s));
    fields->addRow(QString(), new QCheckBox(u"Treinamento Livre"_s));
    curso->addLayout(fields);
    curso->addWidget(makeKeyedList(m_curso, u"ListV_Colaboradores"_s, u"id"_s, { { u"Colaborador"_s, 433 }, { u"Observações"_s, 433 } }));
    auto* cursoBar = new QWidget(m_curso);
    cursoBar->setLayout(new QHBoxLayout);
    addPictureButton(cursoBar, u"cmd_SalvarTreinamento"_s, u"salvar alterações"_s, platform::ButtonAction::Save);
    auto* adicionarColaborador
        = addPictureButton(cursoBar, u"cmd_AdicionarColaborador"_s, u"adicionar novo produto"_s, platform::ButtonAction::Add);
    auto* fecharCurso = addPictureButton(cursoBar, u"cmd_FecharTreinamento"_s, u"fechar janela"_s, platform::ButtonAction::Close);
    curso->addWidget(cursoBar);

    m_colaborador->setObjectName(u"frame_AdicionandoColaborador"_s);
    auto* colaborador = new QFormLayout(m_colaborador);
    colaborador->addRow(u"Colaborador"_s, new platform::ComboBox);
    auto* observacoes = new QLineEdit;
    observacoes->setObjectName(u"txt_Observacoes"_s);
    colaborador->addRow(u"Observações"_s, observacoes);
    auto* colaboradorBar = new QWidget(m_colaborador);
    colaboradorBar->setLayout(new QHBoxLayout);
    addPictureButton(colaboradorBar, u"cmd_SalvarListaProduto"_s, u"salvar informações"_s, platform::ButtonAction::Save);
    auto* fecharColaborador = addPictureButton(colaboradorBar, u"cmd_Fechar"_s, u"fechar janela"_s, platform::ButtonAction::Close);
    colaborador->addRow(colaboradorBar);
    curso->addWidget(m_colaborador);
    // The course with its participant entry holds more than the screen leaves it: it scrolls
    // rather than squeezing its boxes under one another.
    auto* cursoRoom = new QScrollArea(this);
    cursoRoom->setObjectName(u"scroll_Treinamentos"_s);
    // Lets the panel grow with the area; without it the panel would stay at its own size and leave
    // the rest of the width empty.
    cursoRoom->setWidgetResizable(true);
    cursoRoom->setFrameShape(QFrame::NoFrame);
    // The scroll area takes over m_curso, which until now was a direct child of the window. Qt
    // wants the widget's layout in place before this call, so it comes after the panel has been
    // filled.
    cursoRoom->setWidget(m_curso);
    // With stretch 2 against the list's 1, an open course gets about two thirds of the shared
    // height, roughly 600 of 900 pixels. Hidden, it takes no room and the list has it all.
    layout->addWidget(cursoRoom, 2);
    m_colaborador->hide();
    cursoRoom->hide();
    // The window stores nothing yet (its saves have no action): what is typed into the course
    // and its participant is no work a way out could drop.
    platform::holdsNoWork(m_curso);

    // The buttons act on the scroll area, not on m_curso: hiding just the panel would leave an
    // empty area holding its share of the window. The participant entry keeps its own state, so
    // one left open is open again when the course returns.
    connect(adicionarCurso, &QPushButton::clicked, cursoRoom, &QWidget::show);
    connect(fecharCurso, &QPushButton::clicked, cursoRoom, &QWidget::hide);
    connect(adicionarColaborador, &QPushButton::clicked, m_colaborador, &QWidget::show);
    connect(fecharColaborador, &QPushButton::clicked, m_colaborador, &QWidget::hide);
}

void Form_Treinamentos::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    // A window can be shown many times, but it is placed once, so later shows leave it where the
    // user put it. The flag is set before the call, so a show event raised during the placing
    // would not start a second one.
    if (!m_placed) {
        m_placed = true;
        common::placeInMainWindow(this);
    }
}

} // namespace registers
