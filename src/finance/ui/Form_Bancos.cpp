/*
 * Shows banks, accounts and agreements as three stacked register bands, the form itself being the
 * bank band. Signals chain them: a chosen bank becomes the owner of the accounts band and reloads
 * it, and a chosen account does the same for the agreements. The search row narrows the bank list
 * through a stored copy of its text. A panel opened in one band locks all three until it closes.
 */
#include "finance/ui/Form_Bancos.h"

#include "finance/ui/BankAccountsFrame.h"
#include "finance/ui/BankAgreementsFrame.h"

#include "common/ui/LookupCombo.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/TabOrder.h"
#include "platform/widgets/PanelLeaving.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace finance {

using namespace Qt::StringLiterals;

namespace {

// The list, add and delete names set here are looked up again by lockedControls. A name changed in
// one place only would be skipped there without notice.
common::RegisterFrameOptions bankOptions()
{
    common::RegisterFrameOptions o;
    o.table = u"BANCOS"_s;
    o.keyColumn = u"ID_BANCO"_s;
    o.orderBy = u"COD"_s;
    o.listName = u"lstv_Bancos"_s;
    o.buttonBarName = u"frame_ControlesBancos"_s;
    o.editFrameName = u"Frame_Banco"_s;
    o.addButtonName = u"cmd_Add_Banco"_s;
    o.deleteButtonName = u"cmd_Excluir_Banco"_s;
    o.saveButtonName = u"cmd_Salvar_Banco"_s;
    o.backButtonName = u"cmd_Fechar_Banco"_s;
    o.deleteQuestion = u"Deseja realmente Excluir esse Banco?"_s;
    o.saveFailureText = u"O banco não foi salvo."_s;
    o.emptyListClickMessage = u"Nada para selecionar."_s;
    o.addResetsCurrentRow = true;
    o.clearBeforeLoad = true;
    o.editColumns = 3;
    return o;
}

// The nine controls the open panel locks, in the order they are locked.
const QStringList& lockedControls()
{
    static const QStringList names{u"cmd_Excluir_Banco"_s, u"cmd_Add_Banco"_s, u"cmd_Excluir_CCorrente"_s,
                                   u"cmd_Add_CCorrente"_s, u"cmd_Add_Convenio"_s, u"cmd_Excluir_Convenio"_s,
                                   u"lstv_Bancos"_s, u"lstv_CCorrente"_s, u"LstV_Convenios"_s};
    return names;
}

} // namespace

Form_Bancos::Form_Bancos(QWidget* parent)
    : common::RegisterFrame(bankOptions(), parent)
    , m_pesquisa(new QLineEdit(this))
    , m_porRazaoSocial(new QRadioButton(u"Por Razão Social"_s, this))
    , m_porFantasia(new QRadioButton(u"Por Fantasia"_s, this))
    , m_contas(new BankAccountsFrame(this))
    , m_convenios(new BankAgreementsFrame(this))
{
    setObjectName(u"Form_Bancos"_s);
    setWindowTitle(u"Bancos para Movimentação Financeira"_s);
    addListColumn(u"Nº Banco"_s, 90, u"COD"_s, Qt::AlignLeft);
    addListColumn(u"Razão Social"_s, 320, u"BANCO"_s);
    addListColumn(u"Fantasia"_s, 240, u"FANTASIA"_s);

    // The field's lambdas below capture this pointer, so the box must live as long as the field is
    // in use.
    auto* numero = new QLineEdit;
    numero->setObjectName(u"txt_Numero_Banco"_s);
    addEditControl(u"Nº Banco"_s, numero);
    // An empty number is stored as 0, as the lists and lookups expect a code.
    addField({u"COD"_s, [numero]() -> QVariant { return numero->text().isEmpty() ? u"0"_s : numero->text(); },
              [numero](const QVariant& stored) { numero->setText(stored.toString()); }, [numero] { numero->clear(); }, {}, numero});
    addTextBox(u"BANCO"_s, u"txt_Razao_Social"_s, u"Razão Social"_s, 100);
    addTextBox(u"FANTASIA"_s, u"txt_Fantasia"_s, u"Nome Fantasia"_s, 100);

    m_pesquisa->setObjectName(u"txt_pesquisa"_s);
    platform::holdsNoWork(m_pesquisa); // a search holds no work
    m_porRazaoSocial->setObjectName(u"opt_razaosocial"_s);
    m_porFantasia->setObjectName(u"opt_fantasia"_s);
    m_porRazaoSocial->setChecked(true);
    auto* search = new QHBoxLayout;
    search->addWidget(m_porRazaoSocial);
    search->addWidget(m_porFantasia);
    search->addWidget(m_pesquisa, 1);
    auto* layout = qobject_cast<QVBoxLayout*>(this->layout());
    // Index 0 puts the search above what the base frame has already laid out; the two other bands
    // are appended under it.
    layout->insertLayout(0, search);
    // The search row, made after the list under it, is tabbed through before it.
    platform::tabInOrder({ m_porRazaoSocial, m_porFantasia, m_pesquisa, list() });
    layout->addWidget(new QLabel(u"Contas Correntes"_s, this));
    layout->addWidget(m_contas, 1);
    layout->addWidget(new QLabel(u"Convênios"_s, this));
    layout->addWidget(m_convenios, 1);

    connect(m_pesquisa, &QLineEdit::textChanged, this, &Form_Bancos::txt_pesquisa_Change);
    // clicked comes from the user's click and not from setChecked, so the default choice above
    // starts no load. toggled would fire for both buttons at each change and load the list twice.
    connect(m_porRazaoSocial, &QRadioButton::clicked, this, &Form_Bancos::loadList);
    connect(m_porFantasia, &QRadioButton::clicked, this, &Form_Bancos::loadList);
    connect(this, &RegisterFrame::currentRowChanged, this, &Form_Bancos::bankChosen);
    connect(m_contas, &RegisterFrame::currentRowChanged, this, &Form_Bancos::accountChosen);
    // The form is in the list because it is a band too; its own panel must lock the accounts and
    // agreements just as theirs lock the banks.
    for (RegisterFrame* band : std::initializer_list<RegisterFrame*>{this, m_contas, m_convenios})
        connect(band, &RegisterFrame::editingChanged, this, &Form_Bancos::panelToggled);
}

qint64 Form_Bancos::ID_Conta_Selecionada() const
{
    return m_contas->currentRowId();
}

// Takes the larger width and the larger height separately: 800x300 and 600x500 give 800x500. The
// qualified calls reach the base versions directly; an unqualified one would call this method
// again.
QSize Form_Bancos::sizeHint() const
{
    return platform::FormBase::sizeHint().expandedTo(RegisterFrame::sizeHint());
}

QSize Form_Bancos::minimumSizeHint() const
{
    return platform::FormBase::minimumSizeHint().expandedTo(RegisterFrame::minimumSizeHint());
}

// Only the bank's name is required. An empty number passes, because its field stores 0 for it. The
// box is found by the object name given in the constructor, so the two must stay the same.
bool Form_Bancos::validate()
{
    if (findChild<QLineEdit*>(u"txt_Razao_Social"_s)->text().isEmpty()) {
        platform::tellError(u"Adicione um nome para o Banco."_s);
        return false;
    }
    return true;
}

// The search text is bound as a pattern: "%" and "_" keep their meaning, nothing else does.
std::vector<platform::ListRow> Form_Bancos::listRows()
{
    QString sql = u"SELECT * FROM BANCOS WHERE EXCLUIDO = ?"_s;
    // Values are bound by position: the EXCLUIDO flag first, then the pattern if there is one. A
    // condition added to the text needs its value at the same place in this list.
    QVariantList params{false};
    if (!m_textoPesquisa.isEmpty()) {
        sql += m_porFantasia->isChecked() ? u" AND UPPER(FANTASIA) LIKE ?"_s : u" AND UPPER(BANCO) LIKE ?"_s;
        // Both sides are in upper case, so the search ignores case and matches anywhere in the
        // name: "bra" becomes "%BRA%".
        params << u"%"_s + m_textoPesquisa.toUpper() + u"%"_s;
    }
    // ID_BANCO settles the order of banks with equal codes, such as those saved without a number,
    // which share the code 0.
    sql += u" ORDER BY COD, ID_BANCO"_s;
    platform::Query rows = common::lookupDatabase().select(sql, params);
    return rowsOf(rows);
}

void Form_Bancos::txt_pesquisa_Change(const QString& text)
{
    QString clean = text;
    clean.remove(u'\'');
    // The nested call made by setText stores the text and loads the list, so this one must return
    // or the list would load twice. Typing "d'a" ends in one load, for "da".
    if (clean != text) {
        m_pesquisa->setText(clean); // comes back here with the clean text
        return;
    }
    // Kept apart from the box so that listRows uses the cleaned text, also when a radio button
    // starts the load.
    m_textoPesquisa = clean;
    loadList();
}

// The agreements lose their owner before the accounts load. If that load chooses an account,
// accountChosen sets the new owner, and clearing it afterwards would undo that.
void Form_Bancos::bankChosen(qint64 idBanco)
{
    m_convenios->setOwner(0);
    m_contas->setOwner(idBanco);
    m_contas->loadList();
}

void Form_Bancos::accountChosen(qint64 idConta)
{
    // The owner is set before the load, so that the list is read for the new account and not the
    // previous one.
    m_convenios->setOwner(idConta);
    m_convenios->loadList();
}

void Form_Bancos::panelToggled(bool open)
{
    if (open)
        BLOQUEAR_COMANDOS();
    else
        DESBLOQUEAR_COMANDOS();
}

void Form_Bancos::BLOQUEAR_COMANDOS()
{
    for (RegisterFrame* band : std::initializer_list<RegisterFrame*>{this, m_contas, m_convenios})
        band->setLocked(true);
    // findChild searches all levels below the form, so the names also reach controls inside the
    // accounts and agreements bands. A name that is not found is skipped.
    for (const QString& name : lockedControls()) {
        if (auto* control = findChild<QWidget*>(name))
            control->setEnabled(false);
    }
}

// Mirrors BLOQUEAR_COMANDOS over the same bands and names. A control added to lockedControls is
// therefore covered both ways. It enables each control outright and does not bring back an earlier
// state.
void Form_Bancos::DESBLOQUEAR_COMANDOS()
{
    for (RegisterFrame* band : std::initializer_list<RegisterFrame*>{this, m_contas, m_convenios})
        band->setLocked(false);
    for (const QString& name : lockedControls()) {
        if (auto* control = findChild<QWidget*>(name))
            control->setEnabled(true);
    }
}

} // namespace finance
