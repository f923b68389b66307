#pragma once


#include "platform/data/TypedValue.h"
#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>

#include <optional>

namespace registers {

// The sale and purchase rate of a currency against the real on a date. The currency is its
// MOEDAS.SIMBOLO text; date and currency are optional.
struct CotacaoCambialRecord {
    std::optional<QDate> data;
    platform::Decimal venda;
    platform::Decimal compra;
    QString moeda;
};

// The boxes of the exchange-rate window as typed.
struct CotacaoCambialTexts {
    QString moeda;
    QString data;
    QString venda;
    QString compra;
};

// A record, or the first message that stops the save (empty when there is a record).
struct CotacaoCambialCheck {
    QString message;
    std::optional<CotacaoCambialRecord> record;
};

// The captions of the rate boxes, as their refusals name them.
inline constexpr auto kVendaCaption = "Vl. Venda";
inline constexpr auto kCompraCaption = "Vl.Compra";

// A rate typed in pt-BR, read by the one box check against its column (declared as
// rateColumn): a number of at least 0 with no more places than the column keeps (more are
// refused, never rounded); the refusal names the box. A rate is required.
[[nodiscard]] platform::TypedValue cotacaoRate(const QString& text, const QString& caption, const platform::BoxColumn& rateColumn);

// Sale rate first, then purchase rate: each required and read by cotacaoRate; the date,
// when given, a real "dd/mm/yyyy" date.
[[nodiscard]] CotacaoCambialCheck checkCotacaoCambial(const CotacaoCambialTexts& texts, const platform::BoxColumn& rateColumn);

// COTACAO_CAMBIAL's rate columns (Valor_Venda, Valor_Compra alike) as the database declares them.
[[nodiscard]] platform::BoxColumn cotacaoRateColumn(platform::Database& db);

// The list's two decimals.
[[nodiscard]] QString formatCotacaoForList(const platform::Decimal& value);
// The edit box: two decimals at least and every further digit stored, so that saving a
// loaded rate again keeps it whole.
[[nodiscard]] QString formatCotacaoForEditing(const platform::Decimal& value);

} // namespace registers
