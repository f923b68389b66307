#pragma once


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

// Places the rate columns keep.
inline constexpr int kCotacaoCambialPlaces = 10;

// A rate typed in pt-BR at the columns' places; nothing for an empty box or a text that is
// not a rate of at least 0.
[[nodiscard]] std::optional<platform::Decimal> cotacaoRate(const QString& text);

// Sale rate first, then purchase rate: each required and a number of at least 0; the date,
// when given, a real "dd/mm/yyyy" date.
[[nodiscard]] CotacaoCambialCheck checkCotacaoCambial(const CotacaoCambialTexts& texts);

// The list's two decimals.
[[nodiscard]] QString formatCotacaoForList(const platform::Decimal& value);
// The edit box: two decimals at least and every further digit stored, so that saving a
// loaded rate again keeps it whole.
[[nodiscard]] QString formatCotacaoForEditing(const platform::Decimal& value);

} // namespace registers
