#pragma once

#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>

#include <vector>

namespace platform {
class Database;
}

namespace finance {

// A live title of the company falling due on a day (LstV_CPagarReceber_Titulos).
struct TitleDue {
    qint64 ID_C_PAGAR_RECEBER = 0;
    qint64 ID_EMPRESA = 0;
    qint64 ID_ENTIDADE = 0;
    QString RazaoSocial;
    QString CNPJ;
    QString NotaFiscal;
    QString Titulo;
    bool receivable = false; // tested first: a title flagged both ways is a receivable
    bool payable = false;
    platform::Decimal Valor_Final;
    platform::Decimal openBalance; // Valor_Saldo, negative for a payable
};

// The company's live titles due on the day, by key.
[[nodiscard]] std::vector<TitleDue> CARREGA_LISVIEW_TITULOS_DIA(platform::Database& db, qint64 idEmpresa, const QDate& day);

} // namespace finance
