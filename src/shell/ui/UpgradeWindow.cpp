#include "shell/ui/UpgradeWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace shell {

using namespace Qt::StringLiterals;

namespace {

QLabel* wrappedLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

// The step bar counts each step in this many parts, so that it fills as the tables of a long
// step go by rather than only when the step ends; the rows bar counts a copy in as many.
constexpr int kStepParts = 1000;

// So long without a report of the upgrade's, and the rows bar shows busy: longer than a batch of
// a copy takes (SchemaWriter keeps them shorter), short enough that the window is seen to move
// well within a second of its last report.
constexpr int kQuietMs = 300;

QProgressBar* progressBar(QWidget* parent, const QString& name)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setTextVisible(false);
    return bar;
}

} // namespace

UpgradeWindow::UpgradeWindow()
    // No frame of the window manager's: some draw a ✕ on any title bar, and one that does nothing
    // tells the clerk nothing. The window draws its own border.
    : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
    , m_heading(wrappedLabel(this, u"lbl_Atualizacao"_s))
    , m_step(wrappedLabel(this, u"lbl_Etapa"_s))
    , m_steps(progressBar(this, u"bar_Etapas"_s))
    , m_table(wrappedLabel(this, u"lbl_Tabela"_s))
    , m_tables(progressBar(this, u"bar_Tabelas"_s))
    , m_rows(progressBar(this, u"bar_Linhas"_s))
    , m_waiting(wrappedLabel(this, u"lbl_Espera"_s))
    , m_quiet(new QTimer(this))
{
    setObjectName(u"UpgradeWindow"_s);
    setWindowTitle(u"Quintara"_s);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(u"#UpgradeWindow { border: 1px solid palette(shadow); background: palette(window); }"_s);
    // Hidden at its end, never closed: the program goes on to the login.
    setAttribute(Qt::WA_QuitOnClose, false);
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    auto* notice = wrappedLabel(this, u"lbl_Aviso"_s);
    notice->setText(u"Não feche o programa nem desligue o computador até o término."_s);
    m_waiting->setText(u"Aguardando outra estação de trabalho liberar o banco de dados…"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    for (QWidget* widget : std::initializer_list<QWidget*> { m_heading, notice, m_step, m_steps, m_table, m_tables, m_rows, m_waiting })
        layout->addWidget(widget);
    layout->addStretch();
    setMinimumWidth(520);
    m_quiet->setSingleShot(true);
    m_quiet->setInterval(kQuietMs);
    connect(m_quiet, &QTimer::timeout, this, &UpgradeWindow::showWorking);
}

void UpgradeWindow::showNow()
{
    m_waiting->hide();
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void UpgradeWindow::anotherStartUpgrades()
{
    m_heading->setText(u"O banco de dados está sendo atualizado por outra inicialização do programa. Aguarde o término."_s);
    m_quiet->stop(); // the step bar shows busy already
    m_step->hide();
    m_steps->setRange(0, 0); // busy: the other start's steps are not known here
    m_steps->show();
    m_table->hide();
    m_tables->hide();
    m_rows->hide();
    showNow();
}

void UpgradeWindow::upgradeStarting(int steps, bool creating)
{
    m_heading->setText(creating ? u"Criando a estrutura do banco de dados…"_s : u"Atualizando a estrutura do banco de dados…"_s);
    m_step->setText(u"Etapa 1 de %1"_s.arg(steps));
    m_step->show();
    m_currentStep = 0;
    m_steps->setRange(0, steps * kStepParts);
    m_steps->setValue(0);
    m_steps->show();
    m_table->hide();
    m_tables->hide();
    m_rows->hide();
    showNow();
    progressTold(); // nothing may come before the first step for a while: a connection opens
}

void UpgradeWindow::upgradeEnded()
{
    m_quiet->stop();
    hide();
}

void UpgradeWindow::stepStarted(int step, int steps)
{
    m_step->setText(u"Etapa %1 de %2"_s.arg(step).arg(steps));
    m_currentStep = step;
    m_steps->setRange(0, steps * kStepParts);
    m_steps->setValue((step - 1) * kStepParts);
    m_currentTable = 0;
    m_stepTables = 0;
    m_table->hide();
    m_tables->hide();
    m_rows->hide();
    progressTold();
}

void UpgradeWindow::tableStarted(int table, int tables, const QString& name)
{
    m_table->setText(u"Tabela %1 de %2: %3"_s.arg(table).arg(tables).arg(name));
    m_tables->setRange(0, tables);
    m_tables->setValue(table - 1);
    m_currentTable = table;
    m_stepTables = tables;
    fillStep(table - 1);
    // Its place kept from one table's copy to the next: the window does not jump.
    m_rows->setRange(0, kStepParts);
    m_rows->setValue(0);
    m_table->show();
    m_tables->show();
    progressTold();
}

void UpgradeWindow::rowsCopied(qint64 copied, qint64 rows)
{
    const double share = rows > 0 ? double(std::clamp<qint64>(copied, 0, rows)) / double(rows) : 1.0;
    m_rows->setRange(0, kStepParts);
    m_rows->setValue(int(kStepParts * share));
    m_rows->show();
    if (m_currentTable > 0)
        fillStep(m_currentTable - 1 + share);
    progressTold();
}

void UpgradeWindow::progressTold()
{
    m_quiet->start();
}

// Busy (no range): the style keeps the bar moving, on this thread, for as long as it stays so.
void UpgradeWindow::showWorking()
{
    m_rows->setRange(0, 0);
    m_rows->show();
}

// The tables done are that share of the running step.
void UpgradeWindow::fillStep(double tablesDone)
{
    if (m_currentStep > 0 && m_stepTables > 0)
        m_steps->setValue((m_currentStep - 1) * kStepParts + int(kStepParts * tablesDone / m_stepTables));
}

void UpgradeWindow::waiting(bool waiting)
{
    m_waiting->setVisible(waiting);
}

void UpgradeWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void UpgradeWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace shell
