/*
 * Turns cash-flow results that are already computed into list rows: cell texts, colours and a
 * record key. Each row function takes one kind of result and returns its rows in the order given,
 * reading no data of its own. Colours are tied to column numbers, so moving a column means
 * changing its index in the colours too. Rows that stand for no stored record keep the key 0.
 */
#include "finance/ui/CashFlowRows.h"

#include "common/Holidays.h"
#include "finance/CashFlowProjection.h"
#include "finance/DayBalances.h"
#include "finance/RealisedMovements.h"
#include "finance/TitlesDue.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/BgrColour.h"

#include <type_traits>

namespace finance {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

const QString kMask = u"#,##0.00"_s;
// Not run through the mask, so it keeps its point whatever decimal sign the formatted amounts
// have.
const QString kNoViewRow = u"0.00"_s;
const QString kDash = u"-"_s;

QColor blue()
{
    return platform::colourFromBgr(16711680);
}
// 417807 is 0x06600F, which read as blue, green and red is 6, 96 and 15.
QColor green()
{
    return platform::colourFromBgr(417807);
}
QColor red()
{
    return platform::colourFromBgr(255);
}

// Zero blue, above zero dark green, below zero red.
QColor signColour(const Decimal& value)
{
    if (value.isZero())
        return blue();
    return value.isNegative() ? red() : green();
}

// Below zero red, zero and above dark green.
QColor balanceColour(const Decimal& value)
{
    return value.isNegative() ? red() : green();
}

QString money(const Decimal& value)
{
    return platform::formatNumber(value, kMask);
}

// Keeps a missing value apart from a stored zero: the first gives the fixed literal, the second
// goes through the mask.
QString viewCell(const std::optional<Decimal>& value)
{
    return value ? money(*value) : kNoViewRow;
}

QString number(qint64 value)
{
    return QString::number(value);
}

// A CNPJ of digits takes its mask; any other text is shown as it stands.
QString cnpjText(const QString& cnpj)
{
    const bool digits = !cnpj.isEmpty() && std::all_of(cnpj.begin(), cnpj.end(), [](QChar c) { return c.isDigit(); });
    return digits ? platform::formatWithMask(cnpj, u"00\\.000\\.000\\/0000\\-00") : cnpj;
}

// Builds a row and colours the listed columns. A column number must lie within the texts, as it
// indexes the colour list directly.
platform::ListRow coloured(QStringList texts, const QList<std::pair<int, QColor>>& colours, qint64 key = 0)
{
    platform::ListRow row = platform::ListRow::of(key, std::move(texts));
    // Sized from row.texts because texts has been moved from by now. Columns not listed keep a
    // default QColor, which is invalid, so they carry no colour of their own.
    row.foreground = QList<QColor>(row.texts.size());
    for (const auto& [column, colour] : colours)
        row.foreground[column] = colour;
    return row;
}

// Must equal the number of texts a settlement row streams in, since the shared colour lists are
// sized by it and the balance is coloured at index 16, the last one.
constexpr int kMovementColumns = 17;

// The text of a value through `format`, kept while the next value asked for is the same.
template <typename Argument> class RepeatedText {
    using Value = std::remove_cvref_t<Argument>;

public:
    // Argument is deduced from the function given. Value drops its const and reference, so the
    // last value is held as a copy and not as a reference to a movement.
    explicit RepeatedText(QString (*format)(Argument)) : m_format(format) { }
    const QString& operator()(const Value& value)
    {
        // The flag is needed for the first call: an identifier of 0 equals the initial m_value and
        // would otherwise return an empty text that was never formatted.
        if (!m_known || value != m_value) {
            m_value = value;
            m_text = m_format(value);
            m_known = true;
        }
        return m_text;
    }

private:
    QString (*m_format)(Argument);
    Value m_value {};
    QString m_text;
    bool m_known = false;
};

// Fills seventeen cells: the text at 0, dashes from 1 to 14 with the one at 12 replaced by the
// partner, the balance at 15 and an empty cell at 16.
platform::ListRow balanceOnlyRow(const QString& text, const QString& partner, const Decimal& balance)
{
    QStringList texts { text };
    for (int column = 1; column <= 14; ++column)
        texts << kDash;
    texts[12] = partner;
    texts << money(balance) << QString();
    return coloured(texts, { { 15, balanceColour(balance) } });
}

} // namespace

QString plainAmountText(const Decimal& amount)
{
    return platform::formatNumber(amount, u"0.##");
}

QString dayRowText(const QDate& day)
{
    return platform::formatDate(day) + u" - "_s + common::RETORNA_DIA_SEMANA(day);
}

std::vector<platform::ListRow> projectionRows(const CashFlowProjection& projection)
{
    std::vector<platform::ListRow> rows;
    if (projection.opening) {
        const Decimal& balance = projection.opening->balance;
        // The opening balance uses balanceColour, so a zero is green here, while a zero
        // accumulated balance in the day rows below is blue through signColour.
        rows.push_back(coloured({ dayRowText(projection.opening->day), kDash, kDash, kDash, kDash, kDash, kDash, money(balance) },
            { { 7, balanceColour(balance) } }));
    }
    for (const CashFlowDay& day : projection.days) {
        // Kept in a local because both the text and the colour of column 6 need it.
        const Decimal settled = day.settledDifference();
        rows.push_back(coloured({ dayRowText(day.day), viewCell(day.receivableDue), viewCell(day.payableDue), money(day.dueDifference()),
                                    viewCell(day.received), viewCell(day.paid), money(settled), money(day.accumulated) },
            { { 6, signColour(settled) }, { 7, signColour(day.accumulated) } }));
    }
    return rows;
}

std::vector<platform::ListRow> movementRows(const std::vector<MovementRow>& movements)
{
    std::vector<platform::ListRow> rows;
    rows.reserve(movements.size());
    // A settlement row's colours depend only on the sign of its balance: two shared lists.
    const auto settlementColours = [](const QColor& balance) {
        QList<QColor> colours(kMovementColumns);
        colours[4] = green();
        colours[5] = red();
        colours[16] = balance;
        return colours;
    };
    const QList<QColor> coloursAboveZero = settlementColours(green());
    const QList<QColor> coloursBelowZero = settlementColours(red());
    // Consecutive settlements mostly share their day, company, bank and account: their texts
    // are made once and shared.
    RepeatedText dayText(platform::formatDate);
    // Has its own cache beside dayText: sharing one would format both dates again on every row
    // where the movement day and the settlement day differ.
    RepeatedText settledText(platform::formatDate);
    RepeatedText companyText(number);
    RepeatedText bankText(number);
    RepeatedText accountText(number);
    RepeatedText partnerText(number);
    for (const MovementRow& m : movements) {
        switch (m.kind) {
        case MovementRowKind::Opening:
            rows.push_back(balanceOnlyRow(platform::formatDate(m.day), m.manualOpening ? u"SALDO AJUSTADO MANUALEMNTE"_s : kDash, m.balance));
            break;
        case MovementRowKind::QuietDay:
            rows.push_back(balanceOnlyRow(platform::formatDate(m.day), kDash, m.balance));
            break;
        case MovementRowKind::Totals: {
            // The cells start empty, and only the label and the two sums are filled. A sum that is
            // missing is shown as a formatted zero, unlike in a settlement row, where it leaves
            // the cell empty.
            QStringList texts(kMovementColumns);
            texts[0] = u"TOTAIS"_s;
            texts[4] = money(m.received.value_or(Decimal()));
            texts[5] = money(m.paid.value_or(Decimal()));
            rows.push_back(coloured(texts, { { 4, green() }, { 5, red() } }));
            break;
        }
        case MovementRowKind::Settlement: {
            platform::ListRow& row = rows.emplace_back();
            // The settlement's own identifier is the key, not that of its title, because one title
            // can have several settlements.
            row.key = m.ID_C_PAGAR_RECEBER_MOV;
            row.texts.reserve(kMovementColumns);
            row.texts << dayText(m.day) << number(m.ID_C_PAGAR_RECEBER_MOV) << number(m.ID_C_PAGAR_RECEBER)
                      << companyText(m.ID_EMPRESA) << (m.received ? money(*m.received) : QString())
                      << (m.paid ? money(*m.paid) : QString()) << settledText(m.Data_Baixa) << bankText(m.ID_BANCO) << m.BANCO
                      << accountText(m.ID_BANCO_CONTA) << m.Conta << partnerText(m.ID_ENTIDADE) << m.RazaoSocial << cnpjText(m.CNPJ)
                      << m.NotaFiscal << m.Titulo << money(m.balance);
            // A balance of exactly zero is not negative and takes the green list. The assignment
            // shares the list's data, so no colours are copied per row.
            row.foreground = m.balance.isNegative() ? coloursBelowZero : coloursAboveZero;
            break;
        }
        }
    }
    return rows;
}

std::vector<platform::ListRow> titleRows(const std::vector<TitleDue>& titles, const QDate& day)
{
    std::vector<platform::ListRow> rows;
    const QString dayText = platform::formatDate(day);
    // The placeholder has the same eleven cells as a title row, but an empty identifier and the
    // key 0, so it cannot be taken for a title.
    if (titles.empty()) {
        rows.push_back(platform::ListRow::of(0, { QString(), dayText, kDash, kDash, kDash, kDash, kDash, kDash, kDash, kDash, kDash }));
        return rows;
    }
    for (const TitleDue& t : titles) {
        QStringList texts { number(t.ID_C_PAGAR_RECEBER), dayText, number(t.ID_EMPRESA), number(t.ID_ENTIDADE), t.RazaoSocial,
            cnpjText(t.CNPJ), t.NotaFiscal, t.Titulo, QString(), QString(), QString() };
        QList<std::pair<int, QColor>> colours;
        // Receivable is tested first and wins if both flags are set. Its amount goes to column 9
        // in green, a payable one to column 8 in red. With neither flag the three last cells stay
        // empty and uncoloured.
        if (t.receivable) {
            texts[9] = money(t.Valor_Final);
            colours.append({ 9, green() });
        } else if (t.payable) {
            texts[8] = money(t.Valor_Final);
            colours.append({ 8, red() });
        }
        if (t.receivable || t.payable) {
            // The open balance is written without the mask, so 1234.50 reads "1234,5", and its
            // colour follows its sign, not the kind of title.
            texts[10] = plainAmountText(t.openBalance);
            colours.append({ 10, signColour(t.openBalance) });
        }
        rows.push_back(coloured(texts, colours, t.ID_C_PAGAR_RECEBER));
    }
    return rows;
}

std::vector<platform::ListRow> manualBalanceRows(const std::vector<DayBalance>& balances)
{
    std::vector<platform::ListRow> rows;
    // A balance without a value gets an empty cell, so it does not look like a stored zero.
    for (const DayBalance& b : balances)
        rows.push_back(platform::ListRow::of(b.ID_MOV_SALDOS,
            { number(b.ID_MOV_SALDOS), platform::formatDate(b.DATA_SALDO), b.VALOR_SALDO ? money(*b.VALOR_SALDO) : QString() }));
    return rows;
}

} // namespace finance
