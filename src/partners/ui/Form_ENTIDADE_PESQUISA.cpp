/*
 * Runs the pick-a-partner window: text and option changes are turned into one query for the list,
 * and a double-click passes the chosen key on. Text and option changes both go through
 * askForSearch, which starts a zero-delay timer whose timeout rebuilds the list. Delivery goes
 * through the shared search protocol, so this code needs no knowledge of the window that receives
 * the key. Closing only hides the window, and showing it again keeps the list once it has been
 * filled.
 */
#include "partners/ui/Form_ENTIDADE_PESQUISA.h"

#include "partners/PartnerRepository.h"
#include "partners/ui/PartnerSearchRows.h"

#include "common/RegisterChecks.h"
#include "common/SearchCallbackProtocol.h"
#include "common/ui/WindowRoutines.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListModel.h"
#include "platform/widgets/ListView.h"
#include "common/Session.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace partners {

using namespace Qt::StringLiterals;

Form_ENTIDADE_PESQUISA::Form_ENTIDADE_PESQUISA(QWidget* parent)
    : platform::FormBase(parent)
{
    setClosesOnEscape(true);
    setObjectName(u"Form_ENTIDADE_PESQUISA"_s);
    setWindowTitle(u"ENTIDADES"_s);
    // Qt::Window keeps this a window of its own even when it has a parent. Only a title and a
    // close button are asked for, so there is no minimise or maximise.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(719, 328);

    m_optRazaoSocial = new QRadioButton(u"Pesquisar por Razão Social"_s);
    m_optRazaoSocial->setObjectName(u"opt_razaosocial"_s);
    m_optRazaoSocial->setChecked(true);
    m_optFantasia = new QRadioButton(u"Pesquisar por Fantasia"_s);
    m_optFantasia->setObjectName(u"opt_fantasia"_s);
    m_optCnpj = new QRadioButton(u"Pesquisar por CNPJ (somente Numero)"_s);
    m_optCnpj->setObjectName(u"opt_cnpj"_s);

    m_pesquisa = new QLineEdit;
    m_pesquisa->setObjectName(u"txt_pesquisaentidade"_s);

    m_list = new platform::ListView;
    m_list->setObjectName(u"lstv_Entidades_busca"_s);
    m_list->addColumn(u"Id"_s, 0);
    m_list->addColumn(u"Razão Social"_s, 300);
    m_list->addColumn(u"Fantasia"_s, 200);
    m_list->addColumn(u"CNPJ"_s, 150);
    m_list->setColumnHidden(0, true);

    auto* options = new QHBoxLayout;
    options->addWidget(m_optRazaoSocial);
    options->addWidget(m_optFantasia);
    options->addWidget(m_optCnpj);
    options->addStretch();
    auto* hint = new QLabel(u"*click duplo para carregar a pesquisa"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    // The options say what is searched; the caption says where to type it.
    auto* searchRow = new QHBoxLayout;
    auto* searchLabel = new QLabel(u"Pesquisar"_s);
    searchLabel->setBuddy(m_pesquisa);
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_pesquisa, 1);
    layout->addLayout(searchRow);
    layout->addWidget(m_list, 1);
    layout->addWidget(hint, 0, Qt::AlignRight);
    setTabOrder(m_pesquisa, m_list);

    // Keys typed while a search runs wait in the event queue: the search runs once they are in.
    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(0);
    connect(&m_searchTimer, &QTimer::timeout, this, &Form_ENTIDADE_PESQUISA::CARREGA_LISTVIEW_ENTIDADES_PESQUISA);
    connect(m_pesquisa, &QLineEdit::textChanged, this, &Form_ENTIDADE_PESQUISA::txt_pesquisaentidade_Change);
    // clicked fires once for a user's click; toggled would fire twice for each change, for the
    // option left and for the one taken.
    for (QRadioButton* option : {m_optRazaoSocial, m_optFantasia, m_optCnpj})
        connect(option, &QRadioButton::clicked, this, &Form_ENTIDADE_PESQUISA::askForSearch);
    connect(m_list, &QAbstractItemView::clicked, this, &Form_ENTIDADE_PESQUISA::lstv_Entidades_busca_Click);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &Form_ENTIDADE_PESQUISA::lstv_Entidades_busca_DblClick);
}

void Form_ENTIDADE_PESQUISA::CARREGA_LISTVIEW_ENTIDADES_PESQUISA()
{
    // A direct call also answers a search still waiting on the timer, so the same query does not
    // run twice.
    m_searchTimer.stop();
    // Set before the read, so a first fill that fails is not repeated by the next showEvent.
    m_filled = true;
    // The row picked earlier may not be in the new list.
    m_chosenId = 0;
    PartnerListQuery query;
    query.text = m_Pesquisa_Entidae;
    // With neither of these options checked, the query keeps the default column of
    // PartnerListQuery.
    if (m_optFantasia->isChecked())
        query.column = PartnerSearchColumn::Fantasia;
    else if (m_optCnpj->isChecked())
        query.column = PartnerSearchColumn::Cnpj;
    query.at = query.column == PartnerSearchColumn::Cnpj ? common::MatchAt::Start : common::MatchAt::Anywhere;
    try {
        m_list->setSource(partnerSearchRows(query));
    } catch (const std::exception&) {
        // A list that cannot be read stays empty; the next keystroke tries again.
    }
}

bool Form_ENTIDADE_PESQUISA::searchPending() const
{
    // The timer covers a search not yet started, the model a count not yet received; both must be
    // over before the result is final.
    return m_searchTimer.isActive() || m_list->listModel()->countPending();
}

void Form_ENTIDADE_PESQUISA::txt_pesquisaentidade_Change(const QString& text)
{
    // Changing the box fires textChanged again, so the nested call has already stored the clean
    // text. Going on here would overwrite it with the older text.
    if (common::removeApostrophes(m_pesquisa))
        return; // comes back here with the cleaned text
    m_Pesquisa_Entidae = text;
    askForSearch();
}

// The count still to come is that of a text or option no longer chosen: it is not shown.
void Form_ENTIDADE_PESQUISA::askForSearch()
{
    m_list->listModel()->dropCount();
    // Starting a running timer restarts it: three keys already queued give three starts but one
    // timeout, and one query with the full text.
    m_searchTimer.start();
}

void Form_ENTIDADE_PESQUISA::lstv_Entidades_busca_Click()
{
    m_chosenId = m_list->currentKey();
}

// Reads the current row again first, so a direct call works without a preceding click. A refused
// partner keeps the window open; a failed delivery is reported and the window still hides.
void Form_ENTIDADE_PESQUISA::lstv_Entidades_busca_DblClick()
{
    lstv_Entidades_busca_Click();
    common::SearchCallbackProtocol& protocol = common::searchProtocol(common::SearchKind::Partner);
    QString failure;
    try {
        if (common::VERIFICA_ENTIDADE_BLOQUEADA(common::currentSession().database(), platform::dialogs(), m_chosenId))
            return; // refused: the search stays for another choice
        if (protocol.deliver(m_chosenId) == common::SearchCallbackProtocol::Delivery::Failed)
            failure = protocol.failure();
    } catch (const platform::DatabaseError& error) {
        failure = error.userText();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!failure.isEmpty()) {
        platform::tellFailure(u"Não foi possível entregar o participante escolhido."_s, failure);
    }
    hide();
}

void Form_ENTIDADE_PESQUISA::closeEvent(QCloseEvent* event)
{
    // The close event is refused and replaced by a hide, so the object lives on with its text,
    // option and list.
    event->ignore();
    hide();
}

void Form_ENTIDADE_PESQUISA::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    if (!m_filled)
        CARREGA_LISTVIEW_ENTIDADES_PESQUISA();
    if (parentWidget())
        common::CENTRALIZA_FORM(parentWidget(), this);
    m_pesquisa->setFocus();
}

} // namespace partners
