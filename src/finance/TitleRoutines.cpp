/*
 * Carries a title between the detail frame and the database. Loading yields the row together with
 * a snapshot of it as stored; checkTitleForm turns the typed boxes into a TitleRow or a refusal,
 * and SALVAR_FINANCEIRO passes that row on to the title writer, with the snapshot when it updates.
 * The amounts, copies and status helpers work on values alone and touch no database.
 */
#include "finance/TitleRoutines.h"

#include "finance/TitleWriter.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/data/TypedValue.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/NumberOrZero.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace finance {

using namespace Qt::StringLiterals;
using platform::Decimal;
using platform::numberOrZero;

namespace {

const QString kTitleTable = u"C_PAGAR_RECEBER"_s;

// A date typed with or without its separators ("01022024" is 01/02/2024), as the shared check
// reads it.
QString dateText(const QString& text)
{
    // Only exactly eight digits are split, by position, into day, month and year. Whether such a
    // day exists is not asked here: "99992024" becomes "99/99/2024" and is left to the date check.
    // Other text goes on as typed.
    const QString trimmed = text.trimmed();
    if (trimmed.size() == 8 && std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit(); }))
        return u"%1/%2/%3"_s.arg(trimmed.mid(0, 2), trimmed.mid(2, 2), trimmed.mid(4, 4));
    return text;
}

TitleFormRefusal typedRefusal(const QString& text)
{
    return { text, u"ERRO."_s, false };
}

} // namespace

std::optional<StoredTitle> CARREGA_FINANCEIRO_EDITANDO(platform::Database& db, qint64 company, qint64 titleId)
{
    const auto r = db.selectOne(u"SELECT * FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ? AND ID_EMPRESA = ?"_s, { titleId, company });
    if (!r)
        return std::nullopt;
    StoredTitle t;
    t.id = titleId;
    // Taken from the same read as the fields below, so the save compares against exactly what the
    // frame was given; a second read could already hold another workstation's change.
    t.loaded = loadedTitle(*r);
    TitleRow& row = t.row;
    row.pagar = r->flag(u"C_PAGAR"_s);
    row.receber = r->flag(u"C_RECEBER"_s);
    row.idEntidade = r->int64(u"ID_ENTIDADE"_s);
    row.titulo = r->text(u"Titulo"_s);
    row.notaFiscal = r->text(u"NotaFiscal"_s);
    row.parcelaAtual = int(r->int64(u"Parcela_Atual"_s));
    row.parcelasTotais = int(r->int64(u"Parcelas_Totais"_s));
    row.dataLancamento = r->date(u"Data_Lancamento"_s);
    row.dataEmissao = r->date(u"Data_Emissao"_s);
    row.dataVencimento = r->date(u"Data_Vencimento"_s);
    row.valor = r->decimal(u"Valor"_s);
    row.valorDesconto = r->decimal(u"Valor_Desconto"_s);
    row.valorAcrescimo = r->decimal(u"Valor_Acrescimo"_s);
    row.idMoeda = r->int64(u"ID_MOEDA"_s);
    row.idCCusto = r->int64(u"ID_CCusto"_s);
    row.idBanco = r->int64(u"ID_BANCO"_s);
    row.modoPagamento = r->text(u"MODO_PAGAMENTO"_s);
    row.idContaContabil = r->int64(u"ID_Conta_Contabil"_s);
    row.idContaContabilDebito = r->int64(u"ID_Conta_Contabil_Debito"_s);
    row.obs = r->text(u"OBS"_s);
    t.dataVencimentoInicial = r->date(u"Data_Vencimento_Inicial"_s);
    t.valorInicial = r->decimal(u"Valor_Inicial"_s);
    t.valorFinal = r->decimal(u"Valor_Final"_s);
    t.valorPago = r->decimal(u"Valor_Pago"_s);
    t.valorSaldo = r->decimal(u"Valor_Saldo"_s);
    t.cancelada = r->flag(u"CANCELADA"_s);
    t.excluido = r->flag(u"EXCLUIDO"_s);
    return t;
}

// Reads the typed boxes in two groups and asks typed.ok() after each, so no value is calculated
// with or returned before its group has passed. The amounts form the first group because the
// balance check needs them.
std::variant<TitleRow, TitleFormRefusal> checkTitleForm(platform::Database& db, const TitleFormTexts& texts)
{
    platform::TypedBoxes typed(db, kTitleTable);
    // A negative amount would turn the title around, a negative discount add to it and a
    // negative addition take from it; an empty discount or addition is none.
    const platform::BoxRule notNegative = platform::BoxRule::notNegative();
    platform::BoxRule noneIsZero = notNegative;
    noneIsZero.emptyIsZero = true;
    TitleRow row;
    row.valor = typed.decimal(u"Valor"_s, u"Valor do Título"_s, texts.valor, notNegative);
    row.valorDesconto = typed.decimal(u"Valor_Desconto"_s, u"Desconto (-)"_s, texts.desconto, noneIsZero);
    row.valorAcrescimo = typed.decimal(u"Valor_Acrescimo"_s, u"Acréscimo (+)"_s, texts.acrescimo, noneIsZero);
    if (!typed.ok())
        return typedRefusal(typed.refusal());
    // The amount paid is shown, never typed: it only tells whether the balance goes below 0.
    const auto pago = platform::parseNumber(texts.valorPago);
    if (!pago)
        return typedRefusal(u"Valor inválido no campo \"Valor Pago / Recebido\". Corrija o valor para salvar."_s);
    // A balance of exactly 0 passes: with a final value of 95.00, 95.00 paid is accepted and 95.01
    // is refused.
    if ((row.valorFinal() - *pago).isNegative())
        return TitleFormRefusal { QString::fromUtf8(kNegativeBalanceMessage), u"ERRO."_s, false };
    if (!texts.pagar && !texts.receber)
        return TitleFormRefusal { u"Selecione uma Opção:\n- A Pagar\n- A Receber"_s, u"Atenção!"_s, true };
    // Spaces alone count as blank. This stands before the due date and number are read, so that
    // leaving them empty gives this message and not one about their columns.
    if (texts.vencimento.trimmed().isEmpty() || texts.valor.trimmed().isEmpty() || texts.titulo.trimmed().isEmpty())
        return TitleFormRefusal { u"Verifique, campos em branco:\n- Título\n- Valor do Título\n- Vencimento"_s, u"Atenção!"_s, true };

    row.dataVencimento = typed.date(u"Data_Vencimento"_s, u"Vencimento"_s, dateText(texts.vencimento));
    row.dataLancamento = typed.date(u"Data_Lancamento"_s, u"Dt. Lanç"_s, dateText(texts.dataLancamento));
    row.dataEmissao = typed.date(u"Data_Emissao"_s, u"Dt. Emissão"_s, dateText(texts.dataEmissao));
    // An empty instalment box is stored as 0, and a negative number is refused, by the same rule
    // as the discount.
    row.parcelaAtual = int(typed.whole(u"Parcela_Atual"_s, u"Parcela"_s, texts.parcelaAtual, noneIsZero));
    row.parcelasTotais = int(typed.whole(u"Parcelas_Totais"_s, u"Total Parcelas"_s, texts.parcelasTotais, noneIsZero));
    row.notaFiscal = typed.text(u"NotaFiscal"_s, u"NF-e"_s, texts.nfe);
    row.titulo = typed.text(u"Titulo"_s, u"Titulo"_s, texts.titulo);
    row.modoPagamento = typed.text(u"MODO_PAGAMENTO"_s, u"Meio de Pagamento"_s, texts.modoPagamento);
    row.obs = typed.text(u"OBS"_s, u"Observações"_s, texts.obs);
    if (!typed.ok())
        return typedRefusal(typed.refusal());

    // The kind and the identifiers come from the window's own state, not from typed text, and are
    // copied as they are, 0 included.
    row.pagar = texts.pagar;
    row.receber = texts.receber;
    row.idEntidade = texts.idEntidade;
    row.idMoeda = texts.idMoeda;
    row.idCCusto = texts.idCCusto;
    row.idBanco = texts.idBanco;
    row.idContaContabil = texts.idContaCredito;
    row.idContaContabilDebito = texts.idContaDebito;
    return row;
}

TitleAmounts CALCULAR_VALOR_FINAL(const QString& valor, const QString& desconto, const QString& acrescimo, const QString& valorPago)
{
    // Amounts too large to add show 0, as boxes that hold no number do: the save refuses them
    // by name.
    try {
        const Decimal final = numberOrZero(valor) + numberOrZero(acrescimo) - numberOrZero(desconto);
        return { final, final - numberOrZero(valorPago) };
    } catch (const std::overflow_error&) {
        return {};
    }
}

// Rounds to a whole number first, then holds it within the limits: 0 gives 1 and 150 gives 99.
// Limiting before the conversion to int means that a huge number cannot overflow it.
int copiesFromText(const QString& text)
{
    const auto number = platform::parseNumber(text);
    if (!number)
        return 1;
    const Decimal whole = number->rounded(0);
    if (whole < Decimal::fromInt(1))
        return 1;
    if (whole > Decimal::fromInt(99))
        return 99;
    return whole.toSql().toInt();
}

// An update writes one row and ignores copies and numberCopies; an insert ignores loaded, as there
// is no stored row to compare with.
qint64 SALVAR_FINANCEIRO(platform::Database& db, const TitleAuthor& author, qint64 titleId, const TitleRow& row, int copies,
    bool numberCopies, const common::LoadedRecord& loaded)
{
    if (titleId > 0) {
        updateTitleRow(db, author, titleId, row, loaded);
        return titleId;
    }
    // The copies' instalment numbers must still fit their column.
    if (numberCopies && row.parcelaAtual > std::numeric_limits<int>::max() - (std::max(copies, 1) - 1))
        throw TitleError(u"Parcela: o número das cópias passaria de %1."_s.arg(std::numeric_limits<int>::max()).toStdString());
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // Copy and key start afresh inside the lambda, so a repeated run begins again from the row
        // as given; declared outside, they would carry over the months and numbers already added.
        TitleRow copy = row;
        qint64 last = 0;
        // A count below 1 still stores one title, and the first is stored exactly as given.
        for (int k = 0; k < std::max(copies, 1); ++k) {
            // Each step starts from the previous copy, so a day lost in a short month stays lost:
            // 31/01/2023 is followed by 28/02 and then 28/03. The entry and issue dates are the
            // same in every copy. Starting at instalment 3, three numbered copies get 3, 4 and 5.
            if (k > 0) {
                // One calendar month after the previous copy; a shorter month gives its last day.
                copy.dataVencimento = copy.dataVencimento.addMonths(1);
                if (numberCopies)
                    ++copy.parcelaAtual;
            }
            last = insertTitleRow(db, author, copy);
        }
        // Reached only when every insert succeeded; an exception from one of them skips the
        // commit, so no part of the series is committed.
        transaction.commit();
        return last;
    });
}

bool EXCLUIR_TITULOS_MANUALMENTE(platform::Database& db, const TitleAuthor& author, qint64 titleId)
{
    return deleteTitleRow(db, author, titleId);
}

QString amountText(const Decimal& value)
{
    return platform::formatNumber(value, u"###,##0.00");
}

// Compares the first due date with the present one: from 10/03 to 15/03 is 5 days, so PRORROGADO;
// from 10/03 to 05/03 is -5, so ANTECIPADO. If either date is invalid, the caption is empty and
// the colour 0.
TitleStatus STATUS_TITULO(const QDate& original, const QDate& current)
{
    if (!original.isValid() || !current.isValid())
        return {};
    const qint64 days = original.daysTo(current);
    if (days == 0)
        return { u"REGULAR"_s, 0x004040 };
    if (days > 0)
        return { u"PRORROGADO"_s, 0xC04000 };
    return { u"ANTECIPADO"_s, 0x008080 };
}

} // namespace finance
