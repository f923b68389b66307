/*
 * Maintains the ICMS rates that replace a state's own for one NCM, in a register window over
 * NCM_EXCECOES_ESTADO with filters by state and NCM. Choosing a state fills the rate boxes from
 * that state's parameters, and the difference box is worked out from the internal and interstate
 * rates. The identifiers behind the combos live in members, where 0 means none chosen; the click,
 * change and focus handlers keep them in step with the text. Saving bypasses the base frame's own
 * handler: it refreshes pending calculations, checks the identifiers, stores through
 * NcmExcecoesEstado and then offers to copy the exception to all states.
 */
#include "fiscal/ui/Form_Excecao_NCM.h"

#include "common/IcmsRates.h"
#include "common/LookupKinds.h"
#include "common/LookupRoutinesFiscal.h"
#include "common/LookupRoutinesPlaces.h"
#include "common/NumberCells.h"
#include "common/Session.h"
#include "common/ui/ListAndComboRoutines.h"
#include "common/ui/LookupCombosFiscal.h"
#include "common/ui/LookupCombosPlaces.h"
#include "common/ui/SessionWindowSupport.h"
#include "fiscal/IcmsRateBoxes.h"
#include "fiscal/NcmExcecoesEstado.h"
#include "fiscal/RateBoxText.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PanelLeaving.h"
#include "platform/widgets/WorkedOut.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <utility>

namespace fiscal {

using namespace Qt::StringLiterals;

namespace {

// The NCM and state messages serve twice: for the check made on the form before saving, and for
// the outcome the save itself reports when the row is missing from the database.
const QString kNcmInvalido = u"NCM Inválido. Reveja o NCM ou confirme se o mesmo já está cadastrado."_s;
const QString kUfInvalida = u"UF Destino Inválido."_s;
const QString kDuplicada = u"Para esse NCM e esse Estado já existe uma exceção cadastrada. Verifique."_s;

// Indexes into ncmExcecaoRateColumns() and the frame's rate boxes.
enum Rate { Interno, InterEstadual, RedBc, Diferencial, Diferimento, AplicavelSn, Fecp, St, StRedBc, Mva, MvaAjustada, MvaAjustada4 };

// Pairs a caption with the rate it shows, because the list's order is not that of the Rate enum.
// The caption is a plain char16_t pointer, since a QString could not be part of a constexpr array.
struct ListedRate {
    const char16_t* caption;
    Rate rate;
};

// The list's rate columns; the difference is not listed.
constexpr std::array<ListedRate, 11> kListedRates {{
    {u"ICMS INTER-UF", InterEstadual},
    {u"ICMS INT", Interno},
    {u"ICMS%RED BC", RedBc},
    {u"DIF.", Diferimento},
    {u"APL. SN", AplicavelSn},
    {u"FECP", Fecp},
    {u"ICMS ST", St},
    {u"ICMS ST RED", StRedBc},
    {u"MVA ORI.", Mva},
    {u"MVA AJUS.", MvaAjustada},
    {u"MVA AJUS.4%", MvaAjustada4},
}};

// Columns of NcmExcecoesEstado::lista(): key, ID_NCM, NCM, ID_ESTADO, UF, then the rates.
constexpr int kFirstListedRate = 5;

// The save handler of this form reads saveButtonName and saveFailureText back through options(),
// so both are used here as well as in the base frame.
common::RegisterFrameOptions excecaoOptions()
{
    common::RegisterFrameOptions o;
    o.table = u"NCM_EXCECOES_ESTADO"_s;
    o.keyColumn = u"ID_NCM_EXCECAO"_s;
    o.listName = u"lstv_NCM_Estados"_s;
    o.editFrameName = u"Frame_Impostos"_s;
    o.addButtonName = u"cmd_add_excecao"_s;
    o.deleteButtonName = u"cmd_excluir_excecao"_s;
    o.saveButtonName = u"cmd_SalvarUnidadeMedida"_s;
    o.backButtonName = u"cmd_fechar_registro"_s;
    o.saveTooltip = u"SALVAR"_s;
    o.deleteQuestion = u"Deseja realmente Excluir esse Registro?"_s;
    o.saveFailureText = u"A exceção não foi salva."_s;
    o.emptyListClickMessage = u"Nada a selcionar."_s;
    o.clearBeforeLoad = true;
    o.editColumns = 3;
    return o;
}

using common::window_support::database;

// The list rounds to two decimals, while the edit boxes show the exact value through
// rateBoxText(). A rate of 4,125 therefore looks shorter in the list than in the frame.
QString listedRate(const platform::Query& rows, int index)
{
    return common::numberOrEmptyAt(rows, index, u"###,##0.00");
}

} // namespace

// Sets up the columns, the filter bar and the edit frame, replaces the base frame's save, fills
// the combos and only then connects their handlers. The handlers use widgets and members that the
// two build methods create, so those must run first.
Form_Excecao_NCM::Form_Excecao_NCM(QWidget* parent)
    : common::RegisterFrame(excecaoOptions(), parent)
{
    setObjectName(u"Form_Excecao_NCM"_s);
    setWindowTitle(u"Exceções de Aliquota por NCM"_s);

    platform::ListView* lista = list();
    // Index 0 is the key column already in the list, so ID_NCM lands on 1 and ID_UF on 3, the two
    // that are hidden. The order has to match the texts built in listRows().
    lista->addColumn(u"ID_NCM"_s, 0);
    lista->setColumnHidden(1, true);
    lista->addColumn(u"NCM"_s, 90, Qt::AlignLeft | Qt::AlignVCenter);
    lista->addColumn(u"ID_UF"_s, 0);
    lista->setColumnHidden(3, true);
    lista->addColumn(u"UF"_s, 40, Qt::AlignCenter);
    for (const ListedRate& rate : kListedRates)
        lista->addColumn(QString::fromUtf16(rate.caption), 96, Qt::AlignRight | Qt::AlignVCenter);

    buildSearchBar();
    buildEditFrame();

    // The save checks the pair inside its own transaction and may copy the row to every state.
    auto* salvar = findChild<QPushButton*>(options().saveButtonName);
    // Removes every link from this button's click to the form, which takes out the base frame's
    // save. It must come before the connect below, or it would remove the new handler too and the
    // button would do nothing.
    disconnect(salvar, &QPushButton::clicked, this, nullptr);
    connect(salvar, &QPushButton::clicked, this, &Form_Excecao_NCM::cmd_SalvarUnidadeMedida_Click);
    connect(this, &common::RegisterFrame::editingChanged, this, &Form_Excecao_NCM::setSearchEnabled);

    try {
        // The combos are filled before their signals are connected, so that filling them cannot
        // start lookups or reload the list. A failure skips the combos that remain, and the window
        // still opens.
        common::CARREGA_COMBO_ESTADOS(*m_cboUfDestino);
        common::CARREGA_COMBO_ESTADOS(*m_cboEstadoPesquisa);
        common::CARREGA_COMBO_NCM(*m_cboNcm, false);
        common::CARREGA_COMBO_NCM(*m_cboNcmPesquisa, false);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar os Estados e os NCM."_s, error.userText());
    }
    // clicked brings the index of a chosen item and leads to a lookup; changed brings the text and
    // matters only when it has been emptied.
    connect(m_cboNcm, &platform::ComboBox::clicked, this, &Form_Excecao_NCM::cbo_NCM_Click);
    connect(m_cboNcm, &platform::ComboBox::changed, this, &Form_Excecao_NCM::cbo_NCM_Change);
    connect(m_cboUfDestino, &platform::ComboBox::clicked, this, &Form_Excecao_NCM::cbo_UF_Destino_Click);
    connect(m_cboUfDestino, &platform::ComboBox::changed, this, &Form_Excecao_NCM::cbo_UF_Destino_Change);
    connect(m_cboEstadoPesquisa, &platform::ComboBox::clicked, this, &Form_Excecao_NCM::cbo_Estado_Pesquisa_Click);
    connect(m_cboEstadoPesquisa, &platform::ComboBox::changed, this,
            [this](const QString& text) { clearFilterWhenEmpty(m_idEstadoPesquisa, text); });
    connect(m_cboNcmPesquisa, &platform::ComboBox::clicked, this, &Form_Excecao_NCM::cbo_NCM_Pesquisa_Click);
    connect(m_cboNcmPesquisa, &platform::ComboBox::changed, this,
            [this](const QString& text) { clearFilterWhenEmpty(m_idNcmPesquisa, text); });
}

// The filters and the buttons stand above the list.
void Form_Excecao_NCM::buildSearchBar()
{
    // The edit frame locks these filters through setSearchEnabled(), but the bar itself stays
    // enabled because it also holds the buttons.
    m_searchBar = new QWidget(this);
    m_searchBar->setObjectName(u"frame_Pesquisa"_s);
    auto* bar = new QHBoxLayout(m_searchBar);
    bar->setContentsMargins(0, 0, 0, 0);
    m_cboEstadoPesquisa = new platform::ComboBox(m_searchBar);
    m_cboEstadoPesquisa->setObjectName(u"cbo_Estado_Pesquisa"_s);
    m_cboEstadoPesquisa->setMinimumContentsLength(4);
    m_cboNcmPesquisa = new platform::ComboBox(m_searchBar);
    m_cboNcmPesquisa->setObjectName(u"cbo_NCM_Pesquisa"_s);
    // The search holds no work.
    platform::holdsNoWork(m_cboEstadoPesquisa);
    platform::holdsNoWork(m_cboNcmPesquisa);
    // Sizes the combo by the ten characters set below and not by its widest item, so its width
    // does not depend on the NCM loaded.
    m_cboNcmPesquisa->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cboNcmPesquisa->setMinimumContentsLength(10);
    auto* estado = new QLabel(u"ESTADO"_s, m_searchBar);
    estado->setBuddy(m_cboEstadoPesquisa);
    auto* ncm = new QLabel(u"NCM"_s, m_searchBar);
    ncm->setBuddy(m_cboNcmPesquisa);
    bar->addWidget(estado);
    bar->addWidget(m_cboEstadoPesquisa);
    bar->addSpacing(12);
    bar->addWidget(ncm);
    bar->addWidget(m_cboNcmPesquisa);
    bar->addStretch();
    // The button bar moves from the base frame's layout into this row. It is taken out of the old
    // layout first, and addWidget() then gives it the search bar as parent.
    layout()->removeWidget(buttonBar());
    bar->addWidget(buttonBar());
    // Relies on the base frame using a box layout; the cast does not check it. Position 0 puts the
    // bar above the list.
    static_cast<QBoxLayout*>(layout())->insertWidget(0, m_searchBar);
}

// Creates the two combos, the rate boxes and the ST flag, each with its field. The rate loop has
// to run before the WorkedOut objects, which take their boxes from m_rates.
void Form_Excecao_NCM::buildEditFrame()
{
    m_cboNcm = addReferenceCombo(u"ID_NCM"_s, u"cbo_NCM"_s, u"NCM"_s, m_idNcmEscolhido,
                                 [](qint64 id) { return common::RETORNA_NCM(database(), id, common::kNcmCodigo); });
    m_cboUfDestino = addReferenceCombo(u"ID_ESTADO"_s, u"cbo_UF_Destino"_s, u"UF DESTINO"_s, m_idUfDestino,
                                       [](qint64 id) { return common::RETORNA_UF_ESTADO(database(), id); });

    for (int i = 0; i < kNcmExcecaoRates; ++i)
        addRateField(i);

    // Leaving the NCM box reads the typed code, leaving a rate works out the difference; the save
    // does either again when its boxes changed since.
    auto* ncm = new platform::WorkedOut(m_cboNcm, platform::WorkedOut::StaleOn::Typing, [this] {
        cbo_NCM_LostFocus();
        return true;
    });
    ncm->watch(m_cboNcm);
    // Any change counts here, including the texts set when a state is chosen. The calculation
    // overwrites a difference typed by hand as soon as it runs again with two valid rates.
    auto* difference = new platform::WorkedOut(m_rates[Interno], platform::WorkedOut::StaleOn::AnyChange, [this] {
        recomputeDifference(true);
        return true;
    });
    difference->watch({ m_rates[Interno], m_rates[InterEstadual], m_rates[RedBc] });

    m_chkSt = new QCheckBox(u"Incide Substituição Tributária"_s);
    m_chkSt->setObjectName(u"chk_ST"_s);
    addEditControl({}, m_chkSt);
    addField(common::checkField(u"ST"_s, m_chkSt));
}

// A combo over a reference column: loading shows the referenced row's text and takes its
// identifier (only one above 0); clearing empties the text, which forgets the identifier.
platform::ComboBox* Form_Excecao_NCM::addReferenceCombo(const QString& column, const QString& objectName, const QString& label, qint64& id,
                                                        std::function<QString(qint64)> text)
{
    // The lambdas keep a reference to id, so it must be a member of the form, living as long as
    // the fields do. The field writes the identifier and never the text shown.
    auto* combo = new platform::ComboBox;
    combo->setObjectName(objectName);
    addEditControl(label, combo);
    addField({column, [&id]() -> QVariant { return id; },
              [combo, &id, text](const QVariant& stored) {
                  if (const qint64 key = stored.toLongLong(); key > 0) {
                      // The text is set first and the identifier last: a change handler that meets
                      // an empty text sets the identifier to 0, and this order keeps that from
                      // undoing the loaded key.
                      combo->setEditText(text(key));
                      id = key;
                  }
              },
              [combo, &id] {
                  common::clearCombo(combo);
                  id = 0;
              },
              {}});
    return combo;
}

// A rate box: typed and shown in pt-BR as its exact value; empty is 0.
void Form_Excecao_NCM::addRateField(int index)
{
    // One index serves kIcmsRateBoxes, ncmExcecaoRateColumns(), m_rates and the Rate enum, so all
    // four must list the rates in the same order. A rate inserted in one alone would store values
    // under the wrong column.
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromUtf16(kIcmsRateBoxes[index].objectName));
    box->setAlignment(Qt::AlignRight);
    m_rates[index] = box;
    addEditControl(QString::fromUtf16(kIcmsRateBoxes[index].caption), box);
    addField({ncmExcecaoRateColumns()[index],
              [box]() -> QVariant {
                  // A text that is no number gives a null value here and no message; the refusal
                  // comes from frameValues(), which checks the texts before anything is saved.
                  const auto rate = platform::parseNumber(box->text());
                  return rate ? QVariant::fromValue(*rate) : QVariant();
              },
              [box](const QVariant& stored) {
                  if (const auto rate = platform::Decimal::fromVariant(stored))
                      box->setText(rateBoxText(*rate));
              },
              [box] { box->clear(); },
              {}}); // the save checks every rate box once
}

// Builds each row as 16 texts: five for the key, the NCM and the state, then the 11 listed rates.
// A filter at 0 does not restrict the query, so with both at 0 every exception is listed.
std::vector<platform::ListRow> Form_Excecao_NCM::listRows()
{
    std::vector<platform::ListRow> items;
    platform::Query rows = NcmExcecoesEstado(database()).lista(m_idNcmPesquisa, m_idEstadoPesquisa);
    while (rows.next()) {
        platform::ListRow item;
        item.key = rows.int64At(0);
        item.texts.reserve(5 + static_cast<qsizetype>(kListedRates.size()));
        item.texts << QString::number(item.key) << QString::number(rows.int64At(1)) << rows.textAt(2)
                   << QString::number(rows.int64At(3)) << rows.textAt(4);
        // The query keeps the enum's order and the list its own. ICMS INTER-UF is rate 1, so it is
        // read from query column 5 + 1 = 6 but shown in list column 5; query column 8, the
        // difference, is skipped.
        for (const ListedRate& rate : kListedRates)
            item.texts << listedRate(rows, kFirstListedRate + rate.rate);
        items.push_back(std::move(item));
    }
    return items;
}

// The stored difference is replaced by one worked out from the loaded rates.
void Form_Excecao_NCM::afterLoad(const platform::RowReader&)
{
    recomputeDifference(false);
}

// With onlyWhenTyped, used when the user leaves a box, nothing happens until both rates are filled
// in, so a half-typed pair gives no misleading difference. Loading passes false, and the empty
// boxes go on to the parser.
void Form_Excecao_NCM::recomputeDifference(bool onlyWhenTyped)
{
    const QString interno = m_rates[Interno]->text();
    const QString interEstadual = m_rates[InterEstadual]->text();
    if (onlyWhenTyped && (interno.isEmpty() || interEstadual.isEmpty()))
        return;
    const auto aliqInterna = platform::parseNumber(interno);
    const auto aliqInterUf = platform::parseNumber(interEstadual);
    // A box that holds no number is named when saving; the difference stays as it is.
    if (!aliqInterna || !aliqInterUf)
        return;
    m_rates[Diferencial]->setText(rateBoxText(Calcular_Diferencial_Aliquota(*aliqInterna, *aliqInterUf)));
}

// An unknown code and a failed lookup both end as 0, which the save refuses as an invalid NCM.
void Form_Excecao_NCM::cbo_NCM_Click(int index)
{
    m_idNcmEscolhido = ncmIdOf(m_cboNcm->itemText(index)).value_or(0);
}

// Text that is not empty leaves the old identifier in place for the moment: looking it up on each
// keystroke would query the database every time. cbo_NCM_LostFocus() settles it when the box is
// left or the row is saved.
void Form_Excecao_NCM::cbo_NCM_Change(const QString& text)
{
    if (text.isEmpty())
        m_idNcmEscolhido = 0;
}

void Form_Excecao_NCM::cbo_NCM_LostFocus()
{
    // With the frame closed there is no NCM being edited, so losing the focus must neither query
    // the database nor show a message.
    if (!editFrame()->isVisible())
        return;
    const QString text = m_cboNcm->currentText();
    const std::optional<qint64> id = ncmIdOf(text);
    // Both failures store 0, but they stay apart in id for the test below: an empty optional does
    // not equal 0, so a database error already reported by ncmIdOf() is not followed by a second
    // message saying the NCM was not found.
    m_idNcmEscolhido = id.value_or(0);
    // An empty box names nothing to look up (the panel opens with the focus in it); the save
    // refuses it.
    if (id == 0 && !text.trimmed().isEmpty())
        platform::tell(u"NCM Não encontrado. Verifique."_s, u"ATENÇÃO"_s, platform::MessageIcon::Exclamation);
}

// The state's own parameters fill eleven boxes; the interstate rate of a state alone is 0.
void Form_Excecao_NCM::cbo_UF_Destino_Click(int index)
{
    // A typed text that is no state chooses none, and leaves the rates as they are.
    if (index < 0) {
        m_idUfDestino = 0;
        return;
    }
    const QString uf = m_cboUfDestino->itemText(index);
    const std::optional<qint64> id = stateIdOf(uf);
    m_idUfDestino = id.value_or(0);
    // Only a failed read stops here, after its message. The identifier was set above, so it can
    // never belong to the state chosen before.
    if (!id)
        return;
    common::REGISTRO_ALIQUOTAS_ICMS aliquotas;
    try {
        aliquotas = common::ALIQUOTAS_ICMS_ESTADO(database(), uf);
    } catch (const platform::DatabaseError& error) {
        // The state stays chosen although its rates could not be read; the boxes keep their
        // earlier values and can still be typed over.
        platform::tellFailure(u"Não foi possível ler as alíquotas do Estado."_s, error.userText());
        return;
    }
    // The pointers refer to the local aliquotas and are used only inside this call. The difference
    // is absent from the table because it is calculated, not read from the state.
    const std::pair<Rate, const platform::Decimal*> filled[] = {
        {InterEstadual, &aliquotas.ICMS_INTER_ESTADUAL}, {Interno, &aliquotas.ICMS_INTERNO},
        {RedBc, &aliquotas.ICMS_RED_BC}, {Diferimento, &aliquotas.ICMS_DIFERIMENTO},
        {AplicavelSn, &aliquotas.ICMS_APLICAVEL_SN}, {Fecp, &aliquotas.FECP},
        {St, &aliquotas.ICMS_ST}, {StRedBc, &aliquotas.ICMS_ST_RED_BC},
        {Mva, &aliquotas.ICMS_MVA}, {MvaAjustada, &aliquotas.ICMS_MVA_AJUSTADA},
        {MvaAjustada4, &aliquotas.ICMS_MVA_AJUSTADA_4},
    };
    // Replaces whatever was typed in these boxes. The difference is not updated in this loop; the
    // changed texts mark it stale, and it is worked out again at the latest when saving.
    for (const auto& [rate, value] : filled)
        m_rates[rate]->setText(rateBoxText(*value));
}

void Form_Excecao_NCM::cbo_UF_Destino_Change(const QString& text)
{
    if (text.isEmpty())
        m_idUfDestino = 0;
}

// Reloads at once, together with the NCM filter if one is set. A state that cannot be found gives
// 0, which lists all states.
void Form_Excecao_NCM::cbo_Estado_Pesquisa_Click(int index)
{
    m_idEstadoPesquisa = stateIdOf(m_cboEstadoPesquisa->itemText(index)).value_or(0);
    loadList();
}

// The counterpart for the NCM: both filters are passed to every load, so choosing one never drops
// the other.
void Form_Excecao_NCM::cbo_NCM_Pesquisa_Click(int index)
{
    m_idNcmPesquisa = ncmIdOf(m_cboNcmPesquisa->itemText(index)).value_or(0);
    loadList();
}

// Emptying a filter's text lists every exception again as far as that filter goes.
void Form_Excecao_NCM::clearFilterWhenEmpty(qint64& filter, const QString& text)
{
    // A partly typed text does not filter: the list changes only when an item is chosen or the box
    // becomes empty. The reference names which of the two filters to drop.
    if (!text.isEmpty())
        return;
    filter = 0;
    loadList();
}

// Keeps two kinds of failure apart: no value means the read failed and the user has been told,
// while 0 means the code is not registered and the caller decides what to say.
std::optional<qint64> Form_Excecao_NCM::ncmIdOf(const QString& code)
{
    try {
        return common::RETORNA_ID_NCM(database(), code, common::kNcmCodigo);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível ler o NCM."_s, error.userText());
        return std::nullopt;
    }
}

// Follows the same convention as ncmIdOf(): no value after a reported error, 0 for a state that
// does not exist.
std::optional<qint64> Form_Excecao_NCM::stateIdOf(const QString& uf)
{
    try {
        return common::RETORNA_ID_ESTADO(database(), uf);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível ler o Estado."_s, error.userText());
        return std::nullopt;
    }
}

// The list is locked while the frame is open, and so are its filters.
void Form_Excecao_NCM::setSearchEnabled(bool editing)
{
    m_cboEstadoPesquisa->setEnabled(!editing);
    m_cboNcmPesquisa->setEnabled(!editing);
}

// Gathers the frame into one NcmExcecao. An empty result means the reason has already been shown,
// so the caller just returns.
std::optional<NcmExcecao> Form_Excecao_NCM::frameValues()
{
    NcmExcecao excecao;
    excecao.idNcm = m_idNcmEscolhido;
    excecao.idEstado = m_idUfDestino;
    // The raw texts are handed over in the order of the Rate enum, so that a refusal can name the
    // box at fault; the numbers come back in excecao.
    NcmExcecaoRateTexts texts;
    for (int i = 0; i < kNcmExcecaoRates; ++i)
        texts[i] = m_rates[i]->text();
    QString refusal;
    try {
        refusal = readNcmExcecaoRates(database(), texts, excecao);
    } catch (const platform::DatabaseError& error) {
        showError(options().saveFailureText, error.userText());
        return std::nullopt;
    }
    if (!refusal.isEmpty()) {
        platform::tellError(refusal);
        return std::nullopt;
    }
    excecao.st = m_chkSt->isChecked();
    return excecao;
}

// Replaces the base frame's save. Every exit before the final back() leaves the frame open, so the
// user can correct the values and save again.
void Form_Excecao_NCM::cmd_SalvarUnidadeMedida_Click()
{
    if (mode() == Mode::Browsing)
        return;
    // Must come before the identifier checks: a code typed and saved without leaving the box gets
    // its identifier only here, and would otherwise be judged by the old one.
    if (!platform::workOutBeforeSave(editFrame()))
        return;
    if (m_idNcmEscolhido == 0) {
        platform::tellError(kNcmInvalido);
        return;
    }
    if (m_idUfDestino == 0) {
        platform::tellError(kUfInvalida);
        return;
    }
    const std::optional<NcmExcecao> excecao = frameValues();
    if (!excecao)
        return;

    NcmExcecaoSaved saved;
    try {
        // loaded() passes on the row as it was read, next to the new values. Existence of the NCM
        // and the state, and duplicates, are checked again by the save and come back as an
        // outcome, not as an exception.
        saved = NcmExcecoesEstado(database()).SALVAR_NCM_EXCECAO(editedRowId(), *excecao, common::AuditStamp::fromSession(), loaded());
    } catch (const common::DocumentRefused& refused) {
        showError(options().saveFailureText, refused.message());
        // A refusal means the open row can no longer be saved as it stands, so it is read again; a
        // plain database error below keeps what was typed for another try.
        reloadAfterRefusal();
        return;
    } catch (const platform::DatabaseError& error) {
        showError(options().saveFailureText, error.userText());
        return;
    }
    switch (saved.outcome) {
    case NcmExcecaoOutcome::Saved:
        break;
    case NcmExcecaoOutcome::Duplicate:
        platform::tellError(kDuplicada);
        return;
    case NcmExcecaoOutcome::NcmMissing:
        platform::tellError(kNcmInvalido);
        return;
    case NcmExcecaoOutcome::StateMissing:
        platform::tellError(kUfInvalida);
        return;
    }
    // The save is committed before the question, so no transaction waits on the user.
    offerReplication(saved, *excecao);
    // Reached whatever the answer to the question and even when the copying failed, since the
    // exception itself is stored by then. The list is loaded last, so it also shows the rows
    // copied to other states.
    back();
    loadList();
}

// Any answer other than Yes, closing the question included, copies nothing. The values come from
// the same NcmExcecao that was just saved and not from the boxes again.
void Form_Excecao_NCM::offerReplication(const NcmExcecaoSaved& saved, const NcmExcecao& excecao)
{
    if (platform::askYesNo(u"Deseja replicar esse NCM para todos os Estados?"_s, u"REPLICANDO"_s) != platform::DialogAnswer::Yes)
        return;
    try {
        static_cast<void>(
            NcmExcecoesEstado(database()).POPULAR_TODOS_ESTADOS_ALIQUOTAS_NCM(saved, excecao, common::AuditStamp::fromSession()));
    } catch (const common::DocumentRefused& refused) {
        // Changed on another workstation while the question was open: its values are not spread.
        platform::tellError(refused.message());
    } catch (const platform::DatabaseError& error) {
        showError(u"O NCM não foi replicado para os Estados: nenhum Estado foi alterado além da exceção salva."_s, error.userText());
    }
}

// Adds the search bar to the base frame's minimum. With a base of 600 by 400, side margins of 9, a
// bar at least 700 wide and 30 high and a spacing of 6, the result is 718 by 436.
QSize Form_Excecao_NCM::minimumSizeHint() const
{
    const QSize frame = common::RegisterFrame::minimumSizeHint();
    const QMargins margins = layout()->contentsMargins();
    return {std::max(frame.width(), m_searchBar->minimumSizeHint().width() + margins.left() + margins.right()),
            frame.height() + m_searchBar->sizeHint().height() + layout()->spacing()};
}

// Same sum as the minimum, but with the bar's preferred width, so the window first opens with room
// for the filters and the buttons side by side.
QSize Form_Excecao_NCM::sizeHint() const
{
    const QSize frame = common::RegisterFrame::sizeHint();
    const QMargins margins = layout()->contentsMargins();
    return {std::max(frame.width(), m_searchBar->sizeHint().width() + margins.left() + margins.right()),
            frame.height() + m_searchBar->sizeHint().height() + layout()->spacing()};
}

} // namespace fiscal
