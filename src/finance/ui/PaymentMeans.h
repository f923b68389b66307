#pragma once

#include <QStringList>

namespace finance {

// The twelve payment means a title or a settlement offers. The last entry is "Outros"
// followed by blanks, as many as each screen has always stored (the settlement two, the
// title four), so stored texts keep matching their combo entry.
inline QStringList paymentMeans(int blanksAfterOthers)
{
    using namespace Qt::StringLiterals;
    return { u"Dinheiro"_s,         u"Cheque"_s,          u"Cartão de Crédito"_s, u"Cartão de Débito"_s,
             u"Cartão Loja"_s,      u"Vale Alimentação"_s, u"Vale Refeição"_s,    u"Vale Presente"_s,
             u"Vale Combustível"_s, u"Boleto Bancário"_s,  u"Sem Pagamento"_s,    u"Outros"_s + QString(blanksAfterOthers, u' ') };
}

} // namespace finance
