/*
 * Builds the item search window and carries a choice from its list to the caller. The search box
 * reaches m_pesquisaItem either by typing, with the identifier option on, or through the refresh
 * button. CARREGA_LISTVIEW_ITENS then joins that text with the chosen option and the row limit
 * into one search and gives the list a new row source. A click stores the row's key in
 * m_idItemEscolhido, and a double-click passes that key to m_callbacks and hides the window. Each
 * show centres the window on its parent, if it has one, and refreshes the total of records.
 */
#include "items/ui/Form_ITENS_PESQUISA.h"

#include "common/SearchCallbackProtocol.h"
#include "common/Session.h"
#include "common/TextRoutines.h"
#include "platform/widgets/ActionButton.h"
#include "common/ui/WindowRoutines.h"
#include "items/EstoqueConsulta.h"
#include "items/ItemRegisterList.h"
#include "items/ui/ItemSearchRows.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListModel.h"
#include "platform/widgets/ListView.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QtDebug>

namespace items {

using namespace Qt::StringLiterals;

Form_ITENS_PESQUISA::Form_ITENS_PESQUISA(QWidget* parent)
    : Form_ITENS_PESQUISA(common::searchProtocol(common::SearchKind::Item), parent)
{
}

// The call-backs are held by reference, so the object passed in must outlive this window.
Form_ITENS_PESQUISA::Form_ITENS_PESQUISA(common::SearchCallbackProtocol& callbacks, QWidget* parent)
    : FormBase(parent)
    , m_callbacks(callbacks)
    , m_list(new platform::ListView(this))
    , m_txtPesquisa(new QLineEdit(this))
    , m_optCod(new QRadioButton(u"Código Item"_s, this))
    , m_optDescricao(new QRadioButton(u"Descrição Externa"_s, this))
    , m_optCodExterno(new QRadioButton(u"Código Externo"_s, this))
    , m_cmdAtualizar(new QPushButton(this))
    , m_txtQtdeListV(new QLineEdit(u"50"_s, this))
    , m_txtTotal(new QLineEdit(this))
{
    setClosesOnEscape(true);
    setObjectName(u"Form_ITENS_PESQUISA"_s);
    setWindowTitle(u"PESQUISA ITEM"_s);
    // With the Window flag the form stays a top-level window of its own even when it is given a
    // parent.
    setWindowFlags(windowFlags() | Qt::Window);
    resize(760, 480);

    m_list->setObjectName(u"lstv_ITENS_Pesquisa"_s);
    m_list->addColumn(u"Código Item"_s, 90);
    m_list->addColumn(u"Descrição Ext."_s, 360);
    m_list->addColumn(u"Código Ext."_s, 140);
    m_list->addColumn(u"Finalidade"_s, 100, Qt::AlignHCenter);
    m_txtPesquisa->setObjectName(u"txt_pesquisaentidade"_s);
    m_optCod->setObjectName(u"opt_cod"_s);
    m_optDescricao->setObjectName(u"opt_Descricao"_s);
    m_optCodExterno->setObjectName(u"opt_cod_externo"_s);
    // Checked from the start, so typing searches at once; the three radio buttons share one
    // parent, so checking another clears this one.
    m_optCod->setChecked(true);
    m_cmdAtualizar->setObjectName(u"cmd_atualizar_list"_s);
    m_cmdAtualizar->setIcon(platform::actionIcon(platform::ButtonAction::Refresh));
    m_cmdAtualizar->setToolTip(u"ATUALIZAR"_s);
    m_txtQtdeListV->setObjectName(u"txt_QtdeListV"_s);
    m_txtTotal->setObjectName(u"txt_tt_Registros"_s);
    m_txtTotal->setReadOnly(true);

    auto* search = new QHBoxLayout;
    search->addWidget(m_txtPesquisa, 1);
    search->addWidget(m_cmdAtualizar);
    auto* options = new QHBoxLayout;
    options->addWidget(m_optCod);
    options->addWidget(m_optDescricao);
    options->addWidget(m_optCodExterno);
    options->addStretch();
    auto* footer = new QHBoxLayout;
    footer->addWidget(new QLabel(u"*click duplo para carregar a pesquisa"_s, this));
    footer->addStretch();
    footer->addWidget(new QLabel(u"Registros a Exibir:"_s, this));
    footer->addWidget(m_txtQtdeListV);
    footer->addWidget(new QLabel(u"Total de Registros:"_s, this));
    footer->addWidget(m_txtTotal);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addLayout(options);
    layout->addWidget(m_list, 1);
    layout->addLayout(footer);

    // Keys typed while a search runs wait in the event queue: the search runs once they are in.
    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(0);
    connect(&m_searchTimer, &QTimer::timeout, this, &Form_ITENS_PESQUISA::CARREGA_LISTVIEW_ITENS);
    connect(m_txtPesquisa, &QLineEdit::textChanged, this, &Form_ITENS_PESQUISA::txt_pesquisaentidade_Change);
    connect(m_cmdAtualizar, &QPushButton::clicked, this, &Form_ITENS_PESQUISA::cmd_atualizar_list_Click);
    connect(m_list, &platform::ListView::clicked, this, &Form_ITENS_PESQUISA::lstv_ITENS_Pesquisa_Click);
    connect(m_list, &platform::ListView::doubleClicked, this, &Form_ITENS_PESQUISA::lstv_ITENS_Pesquisa_DblClick);
}

void Form_ITENS_PESQUISA::CARREGA_LISTVIEW_ITENS()
{
    // A search run directly, as from the button, takes the place of one still waiting on the
    // timer; without the stop the same search would run twice.
    m_searchTimer.stop();
    ItemSearch search;
    // The text comes from m_pesquisaItem and not from the box, so words typed under the
    // description or external code option stay out of the search until the button takes them over.
    search.text = m_pesquisaItem;
    search.field = m_optDescricao->isChecked() ? ItemSearchField::DescricaoExterna
        : m_optCodExterno->isChecked()         ? ItemSearchField::CodigoExterno
                                               : ItemSearchField::Codigo;
    search.limit = common::rowLimit(m_txtQtdeListV->text());
    try {
        // This also runs as a timer and button slot, and an exception must not travel through Qt's
        // event loop, so a failure is only logged.
        m_list->setSource(itemSearchRows(search));
    } catch (const std::exception& error) {
        qWarning().noquote() << "CARREGA_LISTVIEW_ITENS:" << error.what();
    }
}

bool Form_ITENS_PESQUISA::searchPending() const
{
    // A search waits in two stages: first for the timer to fire, then for the list model to finish
    // its count.
    return m_searchTimer.isActive() || m_list->listModel()->countPending();
}

void Form_ITENS_PESQUISA::Form_Activate()
{
    if (parentWidget())
        common::CENTRALIZA_FORM(parentWidget(), this);
    // Emptied first, so that a count that throws does not leave the previous total on show.
    m_txtTotal->clear();
    m_txtTotal->setText(MOSTRAR_QTDE_REGISTROS(common::currentSession().database()));
}

// With the identifier option the list follows every keystroke; the others wait for the button.
void Form_ITENS_PESQUISA::txt_pesquisaentidade_Change()
{
    if (!m_optCod->isChecked())
        return;
    m_pesquisaItem = m_txtPesquisa->text();
    m_list->listModel()->dropCount(); // of a text no longer in the box
    // Starting a running timer restarts it: with 1, 2 and 3 already queued as keys, each replaces
    // the text and one search runs, for 123.
    m_searchTimer.start();
}

void Form_ITENS_PESQUISA::cmd_atualizar_list_Click()
{
    const QString text = m_txtPesquisa->text();
    // Apostrophes are taken out of the box itself, so it shows what is searched. Under the
    // identifier option this setText also starts the timer, which CARREGA_LISTVIEW_ITENS stops
    // again before it searches.
    if (text.contains(u'\''))
        m_txtPesquisa->setText(QString(text).remove(u'\''));
    m_pesquisaItem = m_txtPesquisa->text();
    CARREGA_LISTVIEW_ITENS();
}

void Form_ITENS_PESQUISA::lstv_ITENS_Pesquisa_Click()
{
    m_idItemEscolhido = 0;
    m_idItemEscolhido = m_list->currentKey();
}

void Form_ITENS_PESQUISA::lstv_ITENS_Pesquisa_DblClick()
{
    // Reads the row again, so the delivery does not depend on an earlier click having stored it.
    lstv_ITENS_Pesquisa_Click();
    if (m_idItemEscolhido == 0)
        return;
    // A failed delivery is told to the user, and the window is hidden in either case.
    if (m_callbacks.deliver(m_idItemEscolhido) == common::SearchCallbackProtocol::Delivery::Failed) {
        platform::tellFailure(u"Não foi possível entregar o item escolhido."_s, m_callbacks.failure());
    }
    hide();
}

void Form_ITENS_PESQUISA::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    Form_Activate();
}

// The window lives until the program ends: closing only hides it.
void Form_ITENS_PESQUISA::closeEvent(QCloseEvent* event)
{
    event->ignore();
    hide();
}

} // namespace items
