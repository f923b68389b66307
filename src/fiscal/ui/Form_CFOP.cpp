/*
 * Builds the register window for CFOP codes on top of common::RegisterFrame, adding one tab per
 * tax, combos over reference tables and a search strip. The constructor lays out the list, the
 * edit frame and the search strip, and the first show fills the combos. Columns are loaded,
 * cleared and written through fields, except that the four default rates and ST have no reader
 * there: addColumns() writes them under its own conditions. The vector m_rates holds every rate
 * box; rateProblem() walks it to refuse bad text for validate(), and addColumns() relies on that
 * refusal when it parses the same boxes again.
 */
#include "fiscal/ui/Form_CFOP.h"

#include "common/LookupKinds.h"
#include "common/LookupRoutinesFiscal.h"
#include "common/Session.h"
#include "common/ui/LookupCombosFiscal.h"
#include "common/ui/WindowRoutines.h"
#include "fiscal/RateBoxText.h"
#include "fiscal/ui/CfopReferenceCombo.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/TabOrder.h"
#include "platform/widgets/PanelLeaving.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace fiscal {

using namespace Qt::StringLiterals;

namespace {

const QString kTable = u"CFOP"_s;

common::RegisterFrameOptions cfopOptions()
{
    common::RegisterFrameOptions o;
    o.table = kTable;
    o.keyColumn = u"ID_CFOP"_s;
    // listRows() runs its own query with its own ORDER BY, so a change in how the rows are sorted
    // has to be made there as well.
    o.orderBy = u"CFOP"_s;
    o.listName = u"lstv_CFOP"_s;
    o.buttonBarName = u"frame_Controles"_s;
    o.editFrameName = u"frame_CFOP"_s;
    o.addButtonName = u"cmd_AddCFOP"_s;
    o.deleteButtonName = u"cmd_Excluir_Entidade"_s;
    o.saveButtonName = u"cmd_SalvarCFOP"_s;
    o.backButtonName = u"cmd_fechar_registro"_s;
    o.deleteQuestion = u"Deseja realmente Excluir esse CFOP?"_s;
    o.editColumns = 2;
    // A row opens on an empty frame, whatever a load that failed left in it.
    o.clearBeforeLoad = true;
    return o;
}

// Adapts RETORNA_CELI, which also wants to know which text to return, to the two-argument function
// pointer that reference() takes. The other reference combos pass their lookup routine directly.
QString celiCode(platform::Database& db, qint64 id)
{
    return common::RETORNA_CELI(db, id, common::kCeliCodigo);
}

} // namespace

// The order matters to the layout: buildSearchFrame() inserts its strip at position 1 of the
// layout and its button into the bar, so both are placed relative to what the base frame has put
// there already.
Form_CFOP::Form_CFOP(QWidget* parent)
    : common::RegisterFrame(cfopOptions(), parent)
{
    setObjectName(u"Form_CFOP"_s);
    setWindowTitle(u"  C F O P "_s);
    buildList();
    buildEditFrame();
    buildSearchFrame();
}

Form_CFOP::~Form_CFOP() = default;

void Form_CFOP::buildList()
{
    constexpr Qt::Alignment centred = Qt::AlignCenter;
    addListColumn(u"CFOP"_s, 60, u"CFOP"_s, centred);
    addListColumn(u"Descrição"_s, 380, u"Descricao"_s, Qt::AlignLeft | Qt::AlignVCenter);
    // Worked out from the row instead of copied from a column: a null Gera_Receita reads as NÃO,
    // the same as a stored false.
    addListColumn(
        u"Gera M.F.?"_s, 80,
        [](const platform::RowReader& row) { return !row.isNull(u"Gera_Receita"_s) && row.flag(u"Gera_Receita"_s) ? u"SIM"_s : u"NÃO"_s; },
        centred);
    addListColumn(u"Origem"_s, 60, u"COD_ORIGEM"_s, centred);
    addListColumn(u"CST ICMS"_s, 70, u"COD_CST_ICMS"_s, centred);
    addListColumn(u"CST IPI"_s, 60, u"COD_CST_IPI"_s, centred);
    addListColumn(u"CST PIS"_s, 60, u"COD_CST_PIS"_s, centred);
    addListColumn(u"CST COFINS"_s, 80, u"COD_CST_COFINS"_s, centred);
    addListColumn(u"CFOP Contra"_s, 90, u"ContraPartida"_s, Qt::AlignLeft | Qt::AlignVCenter);
}

// The column name rides on the object as a dynamic property, so that buildEditFrame() can later
// turn the combo into a field without a second table pairing combos with columns. The form is the
// parent and so owns the object.
CfopReferenceCombo* Form_CFOP::reference(const QString& objectName, const QString& column, QString (*textOf)(platform::Database&, qint64))
{
    auto* reference = new CfopReferenceCombo(objectName, textOf, this);
    reference->setProperty("column", column);
    return reference;
}

// Also registers the box in m_rates, which is what brings it under rateProblem() and addColumns().
// A rate box made without this method would be neither checked nor written by them. The order of
// the calls is the order in which bad texts are reported.
QLineEdit* Form_CFOP::rateBox(const QString& objectName, const QString& column, const QString& name, bool zeroWhenEmpty)
{
    auto* box = new QLineEdit;
    box->setObjectName(objectName);
    box->setAlignment(Qt::AlignRight);
    // Wide enough for a rate of five digits and four decimals in the current font, plus 24 pixels
    // for the frame and margins.
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(u"00000,0000"_s) + 24);
    m_rates.push_back({ box, column, name, zeroWhenEmpty });
    return box;
}

// Carries its column as a property, as reference() does; the check lambda in buildEditFrame()
// reads it back. A box with no column, such as chk_load_todos, must not be passed to that lambda.
QCheckBox* Form_CFOP::checkBox(const QString& objectName, const QString& caption, const QString& column)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(objectName);
    box->setProperty("column", column);
    return box;
}

// Lays out one tax page: the CST combo across the first row, the rate and its flag on the second
// and, when extra is given, one more labelled control on the third. PIS and COFINS pass a null
// extra, which leaves the third row out. The page has no parent until addTab() takes it.
QWidget* Form_CFOP::taxTab(
    const QString& cstLabel, CfopReferenceCombo* cst, QLineEdit* rate, QCheckBox* impor, const QString& extraLabel, QWidget* extra)
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    const auto label = [](const QString& text, QWidget* buddy) {
        auto* caption = new QLabel(text);
        // The buddy makes a mnemonic in the caption move the focus to the control it names.
        caption->setBuddy(buddy);
        return caption;
    };
    grid->addWidget(label(cstLabel, cst->combo()), 0, 0);
    grid->addWidget(cst->combo(), 0, 1, 1, 3);
    grid->addWidget(label(u"Aliquota"_s, rate), 1, 0);
    grid->addWidget(rate, 1, 1);
    grid->addWidget(impor, 1, 2, 1, 2);
    if (extra) {
        grid->addWidget(label(extraLabel, extra), 2, 0);
        grid->addWidget(extra, 2, 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // Row 3 holds nothing and takes the spare height, which keeps the controls together at the top
    // whether or not the page has an extra row.
    grid->setRowStretch(3, 1);
    return page;
}

// Works in three passes: create the controls, place them in the tabs and the frame, then register
// the fields. Each pass uses pointers made by the one before, so a new column needs a control, a
// place and a field, in that order.
void Form_CFOP::buildEditFrame()
{
    m_cfop = new QLineEdit;
    m_cfop->setObjectName(u"txt_CFOP"_s);
    auto* descricao = new QLineEdit;
    descricao->setObjectName(u"txt_DescricaoCFOP"_s);
    m_descrContrapartida = new QLineEdit;
    m_descrContrapartida->setObjectName(u"txt_descrCFOP_Contrapartida"_s);
    m_descrContrapartida->setReadOnly(true); // shows the counterpart's description, never written

    m_origem = reference(u"cbo_ORIGEM"_s, u"ID_ORIGEM"_s, &common::RETORNA_ORIGEM);
    m_cstIcms = reference(u"cbo_CSTICMS"_s, u"ID_CST_ICMS"_s, &common::RETORNA_CST_ICMS);
    m_cstIpi = reference(u"cbo_CSTIPI"_s, u"ID_CST_IPI"_s, &common::RETORNA_CST_IPI);
    m_cstPis = reference(u"cbo_CSTPIS"_s, u"ID_CST_PIS"_s, &common::RETORNA_CST_PIS);
    m_cstCofins = reference(u"cbo_CSTCOFINS"_s, u"ID_CST_COFINS"_s, &common::RETORNA_CST_COFINS);
    m_celi = reference(u"cbo_CELI"_s, u"ID_CELI"_s, &celiCode);
    m_contrapartida = reference(u"cbo_CFOP_Contrapartida"_s, u"ID_CFOP_CONTRAPARTIDA"_s, &common::RETORNA_CFOP);
    // The description follows the identifier and not the typed text, so it is read again whenever
    // the combo reports a different id.
    connect(m_contrapartida, &CfopReferenceCombo::idChanged, this, &Form_CFOP::showCounterpartDescription);

    auto* geraReceita = checkBox(u"chk_gera_receita"_s, u"Gerar Movimento Financeiro"_s, u"Gera_Receita"_s);
    auto* aproveitamento = checkBox(u"chk_aproveitamento_simples"_s, u"Gerar Aproveitamento (SIMPLES)"_s, u"Aproveitamento_SIMPLES"_s);
    auto* imporIcms = checkBox(u"chk_Impor_ICMS"_s, u"Impor Alíquota"_s, u"Impor_ICMS"_s);
    auto* imporIpi = checkBox(u"chk_Impot_IPI"_s, u"Impor Alíquota"_s, u"Impor_IPI"_s);
    auto* imporPis = checkBox(u"chk_Impot_PIS"_s, u"Impor Alíquota"_s, u"Impor_PIS"_s);
    auto* imporCofins = checkBox(u"chk_Impor_COFINS"_s, u"Impor Alíquota"_s, u"Impor_COFINS"_s);
    // The last argument decides how an empty box is saved. The four tax rates pass false and are
    // left out of the save; only the reduction passes true and is written as 0.
    auto* aliqIcms = rateBox(u"txt_Aliq_ICMS"_s, u"Aliq_ICMS"_s, u"Aliquota (CST ICMS)"_s, false);
    auto* aliqIpi = rateBox(u"txt_Aliq_IPI"_s, u"Aliq_IPI"_s, u"Aliquota (CST IPI)"_s, false);
    auto* aliqPis = rateBox(u"txt_Aliq_PIS"_s, u"Aliq_PIS"_s, u"Aliquota (CST PIS)"_s, false);
    auto* aliqCofins = rateBox(u"txt_Aliq_COFINS"_s, u"Aliq_COFINS"_s, u"Aliquota (CST COFINS)"_s, false);
    auto* reducao = rateBox(u"txt_reducao_BC_ICMS"_s, u"Aliq_Reducao_BC_ICMS"_s, u"Redução % (CST ICMS)"_s, true);

    // Never shown: the user cannot change ST, nor ask for every CFOP.
    m_st = checkBox(u"chk_ST"_s, u"ST"_s, u"ST"_s);
    // The box belongs to no layout, so it needs a parent by hand to be owned by the frame. The
    // explicit hide() keeps it out of sight when the frame is shown, since Qt shows the other
    // children together with their parent.
    m_st->setParent(editFrame());
    m_st->hide();
    m_loadTodos = checkBox(u"chk_load_todos"_s, u"Todos CFOP"_s, QString());
    m_loadTodos->setParent(editFrame());
    m_loadTodos->hide();
    // Only ticking reloads the list. The reset made when the frame opens or closes unticks the box
    // and therefore runs no query.
    connect(m_loadTodos, &QCheckBox::toggled, this, [this](bool ticked) {
        if (ticked)
            refillCounterparts();
    });
    // Unticked with the rest of the frame, whenever it opens or closes.
    connect(this, &common::RegisterFrame::editingChanged, m_loadTodos, [this] { m_loadTodos->setChecked(false); });

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(u"SSTab1"_s);
    m_tabs->addTab(taxTab(u"CST ICMS"_s, m_cstIcms, aliqIcms, imporIcms, u"Redução %"_s, reducao), u"CST ICMS"_s);
    m_tabs->addTab(taxTab(u"CST IPI"_s, m_cstIpi, aliqIpi, imporIpi, u"C.E.L.I."_s, m_celi->combo()), u"CST IPI"_s);
    m_tabs->addTab(taxTab(u"CST PIS"_s, m_cstPis, aliqPis, imporPis, {}, nullptr), u"CST PIS"_s);
    m_tabs->addTab(taxTab(u"CST COFINS"_s, m_cstCofins, aliqCofins, imporCofins, {}, nullptr), u"CST COFINS"_s);

    addEditControl(u"CFOP"_s, m_cfop);
    addEditControl(u"Descrição"_s, descricao);
    addEditControl(u"CFOP Contrapartida"_s, m_contrapartida->combo());
    addEditControl(u"Descrição"_s, m_descrContrapartida);
    addEditControl(u"Origem"_s, m_origem->combo());
    addEditControl({}, geraReceita);
    addEditControl({}, aproveitamento);
    addEditControl({}, m_tabs);

    // In the order a save writes them; the counterpart is loaded last.
    const auto rateField = [](QLineEdit* box, const QString& column) {
        // The empty second member means the field has no value to write: it only loads and clears.
        // The value is written by addColumns(), which can leave the column out when the box is
        // empty.
        return common::RegisterFrameField { column, {},
            [box](const QVariant& stored) {
                // A stored null sets no text, so the box stays as the clearing before the load
                // left it. Null and 0 thus look different on screen: an empty box against a
                // written zero.
                if (const auto value = platform::Decimal::fromVariant(stored))
                    box->setText(rateBoxText(*value));
            },
            [box] { box->clear(); }, {} };
    };
    // Both lambdas read back the column name that checkBox() and reference() stored as a property;
    // the field is bound to whatever that property holds.
    const auto check = [](QCheckBox* box) { return common::checkField(box->property("column").toString(), box); };
    const auto ref = [](CfopReferenceCombo* reference) { return reference->field(reference->property("column").toString()); };
    addField(common::textField(u"CFOP"_s, m_cfop));
    addField(common::textField(u"Descricao"_s, descricao));
    // The remaining two combos, m_celi and m_contrapartida, are registered further down because
    // their place in the save order is later.
    for (CfopReferenceCombo* reference : { m_origem, m_cstIcms, m_cstIpi, m_cstPis, m_cstCofins })
        addField(ref(reference));
    addField(check(geraReceita));
    // Loaded and cleared with the frame; written only on a new row (addColumns).
    addField(
        { u"ST"_s, {}, [this](const QVariant& stored) { m_st->setChecked(stored.toBool()); }, [this] { m_st->setChecked(false); }, {} });
    addField(rateField(aliqIcms, u"Aliq_ICMS"_s));
    addField(check(imporIcms));
    addField(rateField(aliqIpi, u"Aliq_IPI"_s));
    addField(check(imporIpi));
    addField(ref(m_celi));
    addField(rateField(aliqPis, u"Aliq_PIS"_s));
    addField(check(imporPis));
    addField(rateField(aliqCofins, u"Aliq_COFINS"_s));
    addField(check(imporCofins));
    // Unlike the other rates this one has a reader, so it takes part in every save. An empty box
    // gives 0 and overwrites what was stored, for instance 33,33 becomes 0 once the user empties
    // it.
    addField({ u"Aliq_Reducao_BC_ICMS"_s,
        [reducao]() -> QVariant {
            // validate() refused a text that is no rate; an empty box reads 0.
            return QVariant::fromValue(parseRateText(reducao->text(), RateTextForm::CommaOrPoint).value_or(platform::Decimal()));
        },
        [reducao](const QVariant& stored) {
            if (const auto value = platform::Decimal::fromVariant(stored))
                reducao->setText(rateBoxText(*value));
        },
        [reducao] { reducao->clear(); }, {} });
    addField(check(aproveitamento));
    addField(ref(m_contrapartida));
}

// Adds the PESQUISAR button to the base frame's bar and a strip that starts hidden. The strip and
// the edit frame are never meant to be open together, which the last connection enforces by hiding
// the strip when editing begins.
void Form_CFOP::buildSearchFrame()
{
    auto* searchButton = platform::makeActionButton(buttonBar(), u"cmd_PESQUISAR"_s, platform::ButtonAction::Search, u"PESQUISAR"_s);
    if (auto* bar = qobject_cast<QBoxLayout*>(buttonBar()->layout()))
        bar->insertWidget(1, searchButton); // after the stretch: PESQUISAR, EXCLUIR, ADICIONAR
    connect(searchButton, &QPushButton::clicked, this, &Form_CFOP::cmd_PESQUISAR_Click);

    m_search = new QGroupBox(u"Pesquisar (CFOP)"_s, this);
    m_search->setObjectName(u"frame_Pesquisa"_s);
    m_searchText = new QLineEdit;
    m_searchText->setObjectName(u"txt_pesquisa"_s);
    platform::holdsNoWork(m_searchText); // a search holds no work
    auto* back = platform::makeActionButton(m_search, u"cmd_Voltar_Pesquisa"_s, platform::ButtonAction::Back, u"VOLTAR"_s);
    auto* confirm = platform::makeActionButton(m_search, u"cmd_Confirma_Pesquisa"_s, platform::ButtonAction::Confirm, u"CONFIRMAR"_s);
    auto* row = new QHBoxLayout(m_search);
    row->addWidget(m_searchText, 1);
    row->addWidget(back);
    row->addWidget(confirm);
    platform::tabInOrder({ m_searchText, back, confirm });
    // Going back only hides the strip: the list keeps its selection, and m_searchedText keeps the
    // last confirmed text.
    connect(back, &QPushButton::clicked, m_search, &QWidget::hide);
    connect(confirm, &QPushButton::clicked, this, &Form_CFOP::cmd_Confirma_Pesquisa_Click);
    m_search->hide();
    if (auto* layout = qobject_cast<QBoxLayout*>(this->layout()))
        layout->insertWidget(1, m_search); // under the list
    // The edit frame takes the strip; the search waits until it is closed.
    connect(this, &common::RegisterFrame::editingChanged, m_search, [this](bool editing) {
        if (editing)
            m_search->hide();
    });
}

void Form_CFOP::showEvent(QShowEvent* event)
{
    RegisterFrame::showEvent(event); // fills the list the first time
    if (m_combosFilled)
        return;
    // Set before the filling, so a failure is reported once and not tried again on each later
    // show, such as when the window is restored.
    m_combosFilled = true;
    fillCombos();
}

// The loads share one try block: the first one that fails ends the rest, leaving the later combos
// unfilled while the window stays open.
void Form_CFOP::fillCombos()
{
    try {
        common::CARREGA_COMBO_ORIGEM(*m_origem->combo());
        common::CARREGA_COMBO_CST_ICMS(*m_cstIcms->combo(), 0);
        common::CARREGA_COMBO_CST_IPI(*m_cstIpi->combo());
        common::CARREGA_COMBO_CST_PIS(*m_cstPis->combo());
        common::CARREGA_COMBO_CST_COFINS(*m_cstCofins->combo());
        common::CARREGA_COMBO_CELI(*m_celi->combo());
        common::CARREGA_COMBO_CFOP(*m_contrapartida->combo());
    } catch (const platform::DatabaseError& error) {
        showError(u"Não foi possível carregar as listas de códigos."_s, error.userText());
    }
}

void Form_CFOP::refillCounterparts()
{
    try {
        // Goes through the reference object's refill() and hands it the loader, where fillCombos()
        // loads the bare combo; by now the reference may already hold a chosen code.
        m_contrapartida->refill([](platform::ComboBox& combo) { common::CARREGA_COMBO_CFOP(combo); });
    } catch (const platform::DatabaseError& error) {
        showError(u"Não foi possível carregar a lista de CFOP."_s, error.userText());
    }
}

void Form_CFOP::showCounterpartDescription(qint64 id)
{
    // Cleared before anything can return or throw, so that no chosen counterpart, or a failed
    // read, leaves an empty box and not the description of the previous code.
    m_descrContrapartida->clear();
    if (id <= 0)
        return;
    try {
        m_descrContrapartida->setText(common::RETORNA_DESCRICAO_CFOP(common::currentSession().database(), id));
    } catch (const platform::DatabaseError& error) {
        showError(u"Não foi possível ler a descrição do CFOP."_s, error.userText());
    }
}

// Reads CON_CFOP and not the CFOP table, because the list shows the codes behind the references,
// such as COD_CST_ICMS. Rows marked EXCLUIDO are left out, and ID_CFOP settles the order of rows
// that share a code.
std::vector<platform::ListRow> Form_CFOP::listRows()
{
    platform::Query rows
        = common::currentSession().database().select(u"SELECT * FROM CON_CFOP WHERE EXCLUIDO = FALSE ORDER BY CFOP, ID_CFOP"_s);
    return rowsOf(rows);
}

// Stops at the first bad box, in the order the boxes were created: ICMS, IPI, PIS, COFINS, then
// the reduction. It parses with the same RateTextForm as the code that writes, so a text accepted
// here is also read there.
QString Form_CFOP::rateProblem() const
{
    for (const RateBox& rate : m_rates) {
        if (!parseRateText(rate.box->text(), RateTextForm::CommaOrPoint))
            return rateRefusal(rate.name, rate.box->text());
    }
    return {};
}

// Tells the user about one problem at a time, the code before the rates, and returns false to stop
// the save. The rate check has to stay here, since addColumns() drops a text it cannot parse
// without a word.
bool Form_CFOP::validate()
{
    if (m_cfop->text().isEmpty()) {
        platform::tellError(u"CFOP Nulo ou Vazio"_s, u"ERRO"_s);
        return false;
    }
    if (const QString problem = rateProblem(); !problem.isEmpty()) {
        platform::tellError(problem, u"ERRO"_s);
        return false;
    }
    return true;
}

// A new row starts on the first tab, whichever one the last edited row was left on, with the
// cursor in the code.
void Form_CFOP::prepareNew()
{
    m_tabs->setCurrentIndex(0);
    m_cfop->setFocus();
}

// Adds the columns whose writing depends on more than a field can express. With ICMS at 18 and IPI
// empty, Aliq_ICMS is added with 18 and Aliq_IPI does not appear in the statement at all.
void Form_CFOP::addColumns(platform::ColumnValues& values, bool inserting)
{
    // An empty rate box keeps what is stored (on a new row, the table's default).
    for (const RateBox& rate : m_rates) {
        // The reduction already has a reader in buildEditFrame(); adding it here too would give
        // the save the same column twice.
        if (rate.zeroWhenEmpty)
            continue; // a field of its own
        if (rate.box->text().trimmed().isEmpty())
            continue;
        if (const auto value = parseRateText(rate.box->text(), RateTextForm::CommaOrPoint))
            values.emplace_back(rate.column, QVariant::fromValue(*value));
    }
    // ST is false on a new row and left as stored by every edit: no one changes it here.
    if (inserting)
        values.emplace_back(u"ST"_s, false);
}

// Each search starts blank. Focus goes straight to the text, so the user can type at once.
void Form_CFOP::cmd_PESQUISAR_Click()
{
    m_search->show();
    m_searchText->clear();
    m_searchText->setFocus();
}

// The result of the search is dropped on purpose: the strip closes whether or not a row matched,
// and a miss gives no message here.
void Form_CFOP::cmd_Confirma_Pesquisa_Click()
{
    m_searchedText = m_searchText->text();
    int criterion = 1; // the visible columns, not the hidden key
    static_cast<void>(common::LOCALIZA_NA_LISTA(list(), m_searchedText, criterion));
    // Focus moves to the list before the strip is hidden; hiding a widget that still holds the
    // focus would let Qt pick the next one by itself.
    list()->setFocus();
    m_search->hide();
}

} // namespace fiscal
