/*
 * Builds the window that lists, edits and searches NCM codes on top of the shared register frame,
 * which runs the load and save cycle and calls the overrides here. Visible rates are registered as
 * fields, so the frame reads, fills, clears and checks them through callbacks. The five hidden
 * rates are not registered: this class fills their boxes after a load, empties them when editing
 * ends or a new code starts, and adds their columns on an insert. The search panel sits under the
 * list and is closed as soon as editing begins.
 */
#include "fiscal/ui/Form_NCM.h"

#include "common/NumberCells.h"
#include "common/ui/WindowRoutines.h"
#include "fiscal/RateBoxText.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/TabOrder.h"
#include "platform/widgets/PanelLeaving.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal {

using namespace Qt::StringLiterals;

namespace {

common::RegisterFrameOptions ncmOptions()
{
    common::RegisterFrameOptions options;
    options.table = u"NCM"_s;
    options.keyColumn = u"ID_NCM"_s;
    options.orderBy = u"NCM"_s;
    options.listName = u"lstv_NCM"_s;
    options.buttonBarName = u"frame_Controles"_s;
    options.editFrameName = u"Frame_NCM"_s;
    options.addButtonName = u"cmd_AddNCM"_s;
    options.deleteButtonName = u"cmd_EXCLUIR"_s;
    options.saveButtonName = u"cmd_Salvar_NCM"_s;
    options.backButtonName = u"cmd_FECHAR_NCM"_s;
    options.saveTooltip = u"CONFIRMAR"_s;
    options.deleteQuestion = u"Deseja realmente Excluir esse NCM?"_s;
    options.clearOnAdd = true;
    // The rate setter below leaves its box alone when the stored value is no number, so a box not
    // emptied first would go on showing the rate of the row loaded before.
    options.clearBeforeLoad = true;
    options.editColumns = 3;
    return options;
}

// Formats with the same rateBoxText the edit boxes use, so a rate reads alike in the list and in
// its box.
QString ncmListRate(const platform::RowReader& row, const QString& column)
{
    return common::numberOrEmpty(row, column, rateBoxText);
}

// A rate typed with "," or "." as the decimal mark; empty is 0.
common::RegisterFrameField rateField(const QString& column, QLineEdit* box, const QString& caption)
{
    // The four callbacks read, fill, clear and check the box. They hold a plain pointer to it, so
    // the box must live as long as the field does.
    return {column,
            [box]() -> QVariant {
                // Both "7,5" and "7.5" give 7.5. A text that is no rate gives a null variant here,
                // so the check in the last callback has to use the same parse form, or a refused
                // text could pass as null.
                const auto rate = parseRateText(box->text(), RateTextForm::CommaOrPoint);
                return rate ? QVariant::fromValue(*rate) : QVariant();
            },
            [box](const QVariant& stored) {
                if (const auto rate = platform::Decimal::fromVariant(stored))
                    box->setText(rateBoxText(*rate));
            },
            [box] { box->clear(); },
            [box, caption]() -> QString {
                // An empty string means the box is accepted; any other string is the refusal,
                // which quotes the caption and the typed text.
                return parseRateText(box->text(), RateTextForm::CommaOrPoint) ? QString() : rateRefusal(caption, box->text());
            }};
}

} // namespace

Form_NCM::Form_NCM(QWidget* parent)
    : common::RegisterFrame(ncmOptions(), parent)
    , m_searchFrame(new QGroupBox(u"Pesquisar (NCM)"_s, this))
    , m_search(new QLineEdit)
{
    setObjectName(u"Form_NCM"_s);
    setWindowTitle(u"  NCM"_s);
    addListColumn(u"NCM"_s, 90, u"NCM"_s);
    addListColumn(u"ALIAS"_s, 160, u"ALIAS"_s);
    addListColumn(u"Descrição"_s, 520, u"DESCRI_NCM"_s);
    addListColumn(u"TEC (%)"_s, 80, [](const platform::RowReader& row) { return ncmListRate(row, u"ALIQUOTA_TEC"_s); });
    addListColumn(u"IPI (%)"_s, 80, [](const platform::RowReader& row) { return ncmListRate(row, u"ALIQUOTA_IPI"_s); });

    // The code is written without dots.
    addTextBox(u"NCM"_s, u"txt_NCM"_s, u"NCM"_s, 8);
    addTextBox(u"DESCRI_NCM"_s, u"txt_DescricaoNCM"_s, u"Descrição do NCM"_s);
    addTextBox(u"ALIAS"_s, u"txt_Alias_NCM"_s, u"Alias (Apelido)"_s, 120);
    addRateBox(u"ALIQUOTA_TEC"_s, u"txt_TEC"_s, u"TEC ( Imposto de Importação)"_s);
    addRateBox(u"ALIQUOTA_IPI"_s, u"txt_NCM_IPI"_s, u"IPI (%)"_s);

    // Kept in the frame, out of sight: the user cannot change them.
    const struct {
        const char16_t* column;
        const char16_t* box;
        const char16_t* caption;
    } hidden[] = {
        {u"ALIQUOTA_PIS", u"txt_NCM_PIS", u"PIS (%)"},
        {u"ALIQUOTA_COFINS", u"txt_NCM_COFINS", u"COFINS (%)"},
        {u"ALIQUOTA_ICMS", u"txt_NCM_ICMS", u"ICMS "},
        {u"OMC_GATT", u"txt_OMC_GATT", u"OMC/GATT (%)"},
        {u"SGPC", u"txt_SGPC", u"SGPC"},
    };
    // The loop is bounded by m_hiddenRates, not by the table above. The two must grow together: a
    // sixth table row alone would be ignored, while a larger array alone would read past the
    // table.
    for (std::size_t i = 0; i < m_hiddenRates.size(); ++i) {
        auto* box = new QLineEdit;
        box->setObjectName(QString::fromUtf16(hidden[i].box));
        // The caption label is hidden along with the box; otherwise it would stand in the frame
        // with nothing beside it.
        QLabel* label = addEditControl(QString::fromUtf16(hidden[i].caption), box);
        label->hide();
        box->hide();
        m_hiddenRates[i] = {QString::fromUtf16(hidden[i].column), box};
    }
    // Leaving the edit frame empties the hidden boxes, so the rates of the row just edited do not
    // linger until the next one.
    connect(this, &RegisterFrame::editingChanged, this, [this](bool editing) {
        if (editing)
            m_searchFrame->hide();
        else
            clearHiddenRates();
    });

    auto* pesquisar = platform::makeActionButton(buttonBar(), u"cmd_PESQUISAR"_s, platform::ButtonAction::Search, u"PESQUISAR"_s);
    connect(pesquisar, &QPushButton::clicked, this, &Form_NCM::cmd_PESQUISAR_Click);
    // The position counts what the bar already holds, so a change in the order of the shared
    // buttons moves this one too. With another kind of layout the cast gives null and the
    // insertion is skipped.
    if (auto* bar = qobject_cast<QHBoxLayout*>(buttonBar()->layout()))
        bar->insertWidget(2, pesquisar); // between "EXCLUIR" and "ADICIONAR"

    m_searchFrame->setObjectName(u"frame_Pesquisa"_s);
    m_search->setObjectName(u"txt_Pesquisa"_s);
    platform::holdsNoWork(m_search); // a search holds no work
    auto* confirma = platform::makeActionButton(m_searchFrame, u"cmd_Confirma_Pesquisa"_s, platform::ButtonAction::Confirm, u"CONFIRMAR"_s);
    auto* voltar = platform::makeActionButton(m_searchFrame, u"cmd_Voltar_Pesquisa"_s, platform::ButtonAction::Back, u"VOLTAR"_s);
    connect(confirma, &QPushButton::clicked, this, &Form_NCM::cmd_Confirma_Pesquisa_Click);
    connect(voltar, &QPushButton::clicked, this, &Form_NCM::cmd_Voltar_Pesquisa_Click);
    auto* search = new QHBoxLayout(m_searchFrame);
    // The widgets are added in the same order as the tab order below: text, "VOLTAR", "CONFIRMAR".
    search->addWidget(m_search, 1);
    search->addWidget(voltar);
    search->addWidget(confirma);
    platform::tabInOrder({ m_search, voltar, confirma });
    m_searchFrame->hide();
    if (auto* main = qobject_cast<QVBoxLayout*>(layout()))
        main->insertWidget(1, m_searchFrame); // under the list
}

// Adds the box to the frame and registers it as a field under the same caption, so a refusal names
// the box by the label the user sees.
QLineEdit* Form_NCM::addRateBox(const QString& column, const QString& objectName, const QString& caption)
{
    auto* box = new QLineEdit;
    box->setObjectName(objectName);
    box->setMaxLength(8);
    box->setAlignment(Qt::AlignCenter);
    addEditControl(caption, box);
    addField(rateField(column, box, caption));
    return box;
}

void Form_NCM::clearHiddenRates()
{
    for (const HiddenRate& rate : m_hiddenRates)
        rate.box->clear();
}

void Form_NCM::prepareNew()
{
    clearHiddenRates();
}

// A new code starts with no rates; an edit leaves the hidden ones as they are stored.
void Form_NCM::addColumns(platform::ColumnValues& values, bool inserting)
{
    if (!inserting)
        return;
    // The hidden boxes are not read here: a default Decimal goes into each column, from
    // ALIQUOTA_PIS to SGPC, whatever the boxes show.
    for (const HiddenRate& rate : m_hiddenRates)
        values.emplace_back(rate.column, QVariant::fromValue(platform::Decimal()));
}

void Form_NCM::afterLoad(const platform::RowReader& row)
{
    for (const HiddenRate& rate : m_hiddenRates)
        rate.box->setText(ncmListRate(row, rate.column));
}

void Form_NCM::cmd_PESQUISAR_Click()
{
    // The panel is shown before the box is focused, since a hidden widget cannot hold the keyboard
    // focus. The text of the last search is dropped on each opening.
    m_searchFrame->show();
    m_search->clear();
    m_search->setFocus();
}

// LOCALIZA_NA_LISTA selects the row it finds, and the frame's current row follows the
// selection, so "EXCLUIR" acts on the row the user sees selected.
void Form_NCM::cmd_Confirma_Pesquisa_Click()
{
    QString text = m_search->text();
    int criterion = 1; // the columns after the hidden key
    // The result is not looked at: the panel closes and the list takes the focus whether or not a
    // row was found.
    static_cast<void>(common::LOCALIZA_NA_LISTA(list(), text, criterion));
    // The list takes the focus before the panel is hidden; hiding a panel that holds the focus
    // makes Qt pass it to the next widget in the tab order.
    list()->setFocus();
    m_searchFrame->hide();
}

void Form_NCM::cmd_Voltar_Pesquisa_Click()
{
    // The list selection is left as it was.
    m_searchFrame->hide();
}

} // namespace fiscal
