/*
 * Maintains dated sale and purchase rates per currency on top of the shared RegisterFrame, which
 * gets its list columns and edit fields from the constructor. Each field is a set of small
 * functions that read, show and clear one box. Picking a currency replaces the date and both rates
 * with a quote from a web service, and the user can also type them. Either way the texts end up in
 * the same boxes, which validate() checks before the fields hand over their values.
 */
#include "registers/ui/Form_CotacaoCambial.h"

#include "common/NullableValues.h"
#include "common/NumberCells.h"
#include "registers/CotacaoCambialCheck.h"
#include "registers/CotacaoCambialQuote.h"

#include "common/WebLookups.h"
#include "common/ui/LookupCombosTrade.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/DateText.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "common/Configuration.h"
#include "common/Session.h"

#include <QLineEdit>

namespace registers {

using namespace Qt::StringLiterals;

namespace {

common::RegisterFrameOptions cotacaoOptions()
{
    common::RegisterFrameOptions options;
    options.table = u"COTACAO_CAMBIAL"_s;
    options.keyColumn = u"ID_COT_CAMBIAL"_s;
    options.orderBy = u"Data"_s;
    options.listName = u"lstv_CotacaoCambial"_s;
    options.editFrameName = u"frame_Add"_s;
    options.addButtonName = u"cmd_AddCotacao"_s;
    options.deleteButtonName = u"cmd_ExcluirCotacao"_s;
    options.saveButtonName = u"cmd_SalvarCotacao"_s;
    options.backButtonName = u"cmd_Fechar"_s;
    options.saveTooltip = u"CONFIRMAR"_s;
    options.deleteQuestion = u"Deseja realmente Excluir essa Cotação?"_s;
    options.clearOnAdd = true;
    return options;
}

// Both rate columns of the list go through here and so look alike. The edit boxes use
// formatCotacaoForEditing instead, so the same rate may read differently there.
QString listRate(const platform::RowReader& row, const QString& column)
{
    return common::numberOrEmpty(row, column, formatCotacaoForList);
}

// The service address comes from the configuration file named by the session, not from the code.
QString cotacaoBaseUrl()
{
    return common::LER_INI(QString::fromUtf16(common::kWebServicesSection), QString::fromUtf16(common::kUrlCotacaoKey),
        common::currentSession().configuration().filePath);
}

} // namespace

Form_CotacaoCambial::Form_CotacaoCambial(QWidget* parent)
    : common::RegisterFrame(cotacaoOptions(), parent)
{
    setObjectName(u"Form_CotacaoCambial"_s);
    setWindowTitle(u"  Cotação Cambial"_s);
    addListColumn(u"Data"_s, 153, u"Data"_s);
    addListColumn(u"Vl.Venda"_s, 141, [](const platform::RowReader& row) { return listRate(row, u"Valor_Venda"_s); });
    addListColumn(u"Vl.Compra"_s, 141, [](const platform::RowReader& row) { return listRate(row, u"Valor_Compra"_s); });
    addListColumn(u"Moeda"_s, 141, u"Moeda"_s);

    m_moeda = new platform::ComboBox;
    m_moeda->setObjectName(u"cbo_Moeda"_s);
    addEditControl(u"Moeda"_s, m_moeda);
    m_data = addBox(u"txt_DtCotacao"_s, u"Data"_s);
    m_venda = addBox(u"txt_ValorVenda"_s, u"Vl. Venda"_s);
    m_compra = addBox(u"txt_ValorCompra"_s, u"Vl.Compra"_s);

    // Save and load order: date, sale, purchase, currency.
    addField({ u"Data"_s,
        [this]() -> QVariant {
            // A text that parseDate() cannot read is handed over as a null value, not replaced by
            // another date.
            const auto date = platform::parseDate(m_data->text());
            return date ? QVariant(*date) : QVariant();
        },
        [this](const QVariant& stored) { m_data->setText(platform::formatDate(stored.toDate())); }, [this] { m_data->clear(); }, {}, m_data });
    addRateField(u"Valor_Venda"_s, m_venda);
    addRateField(u"Valor_Compra"_s, m_compra);
    // The currency is kept as its text, not as a key, so loading a row puts the stored name into
    // the box without looking for it in the list.
    addField(
        { u"Moeda"_s, [this]() -> QVariant { return common::textOrNull(m_moeda->currentText()); },
            [this](const QVariant& stored) { m_moeda->setEditText(stored.toString()); }, [this] { m_moeda->setEditText(QString()); }, {}, m_moeda });
    connect(m_moeda, &platform::ComboBox::clicked, this, &Form_CotacaoCambial::cbo_Moeda_Click);
}

QLineEdit* Form_CotacaoCambial::addBox(const QString& objectName, const QString& label)
{
    auto* box = new QLineEdit;
    box->setObjectName(objectName);
    addEditControl(label, box);
    return box;
}

// A loaded rate shows every stored digit, so saving it again keeps it whole.
void Form_CotacaoCambial::addRateField(const QString& column, QLineEdit* box)
{
    addField({ column,
        // Written only once validate() has read the box.
        [box]() -> QVariant { return cotacaoRate(box->text(), QString(), cotacaoRateColumn(common::currentSession().database())).value; },
        [box](const QVariant& stored) {
            if (const auto value = platform::Decimal::fromVariant(stored))
                box->setText(formatCotacaoForEditing(*value));
        },
        [box] { box->clear(); }, {}, box });
}

// The currencies are read on the first show, not in the constructor. The flag is set before the
// read: a failure is told once and not tried again each time the window reappears.
void Form_CotacaoCambial::showEvent(QShowEvent* event)
{
    common::RegisterFrame::showEvent(event);
    if (m_currenciesLoaded)
        return;
    m_currenciesLoaded = true;
    try {
        common::CARREGA_COMBO_MOEDAS(*m_moeda);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar as moedas."_s, error.userText());
    }
}

// A new rate starts with the server's date, so it does not depend on the workstation's clock.
void Form_CotacaoCambial::prepareNew()
{
    m_data->setText(common::currentSession().dataServidorText());
}

// Uses the index that came with the signal, so the quote asked for is that of the entry picked.
void Form_CotacaoCambial::cbo_Moeda_Click(int index)
{
    CARREGAR_DADOS_MOEDA_DIA(m_moeda->itemText(index));
}

// The boxes are emptied first: a failed fetch must not leave the previous currency's date and
// rates under the new currency, where CONFIRMAR would store them.
void Form_CotacaoCambial::CARREGAR_DADOS_MOEDA_DIA(const QString& moeda)
{
    m_data->clear();
    m_venda->clear();
    m_compra->clear();
    const CotacaoCambialFetch fetch = fetchCotacaoCambialQuote(moeda, cotacaoBaseUrl());
    switch (fetch.outcome) {
    case CotacaoCambialFetch::Outcome::NotAsked:
        // Nothing was requested, so there is nothing to report; the emptied boxes wait for the
        // user.
        return;
    case CotacaoCambialFetch::Outcome::Filled:
        // The quote is dereferenced only under Filled; the other outcomes must not count on having
        // one. Its texts are not stored yet: they pass through validate() like typed ones.
        m_data->setText(fetch.quote->data);
        m_venda->setText(fetch.quote->venda);
        m_compra->setText(fetch.quote->compra);
        return;
    case CotacaoCambialFetch::Outcome::Failed:
        platform::tellError(fetch.errorText, u"Erro."_s);
        return;
    case CotacaoCambialFetch::Outcome::Unreadable:
        // The answer came but could not be used, so the message names the currency: for "Dolar" it
        // ends in "os valores de Dolar. Informe-os."
        platform::tell(u"A cotação recebida não traz a data e os valores de %1. Informe-os."_s.arg(moeda), u"Erro."_s, platform::MessageIcon::Exclamation);
        return;
    }
}

// Checks the four texts together against the rate column as the database describes it. That makes
// a database error possible even before the write, and it is told as a rate that was not saved.
// The checked record serves only as a yes or no here; the fields read the boxes again for the
// values to store.
bool Form_CotacaoCambial::validate()
{
    CotacaoCambialCheck check;
    try {
        check = checkCotacaoCambial({ m_moeda->currentText(), m_data->text(), m_venda->text(), m_compra->text() },
            cotacaoRateColumn(common::currentSession().database()));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A Cotação não foi salva."_s, error.userText());
        return false;
    }
    if (check.record)
        return true;
    platform::tellError(check.message, u"ERRO"_s);
    return false;
}

} // namespace registers
