#pragma once

#include "common/AuditStamp.h"
#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>

#include <stdexcept>

namespace finance {

// The documents a title can come from; the title keeps the document's key in the column
// the kind names.
enum class TitleDocumentKind { NotaFiscalEntrada, NotaFiscalSaida, Vale };

struct TitleDocument {
    TitleDocumentKind kind = TitleDocumentKind::NotaFiscalSaida;
    qint64 id = 0;
};

// Who writes titles: the logged company (the only one whose titles are read or written)
// and the audit stamp of the write.
struct TitleAuthor {
    qint64 company = 0;
    common::AuditStamp stamp;
};

// The columns of one C_PAGAR_RECEBER row that its writers set. The amounts derived from
// them (Valor_Final, Valor_Saldo, and Valor_Inicial and Data_Vencimento_Inicial of a new
// row) are computed by the writer, never taken from a caller. Reference columns at 0 mean
// none; empty texts and invalid dates are stored as nulls.
struct TitleRow {
    bool pagar = false;
    bool receber = false;
    qint64 idEntidade = 0;
    QString titulo;
    QString notaFiscal; // empty: the number 0
    int parcelaAtual = 0;
    int parcelasTotais = 0;
    QDate dataLancamento;
    QDate dataEmissao;
    QDate dataVencimento;
    platform::Decimal valor;
    platform::Decimal valorDesconto;
    platform::Decimal valorAcrescimo;
    qint64 idMoeda = 0;
    qint64 idCCusto = 0;
    qint64 idBanco = 0;
    QString modoPagamento;
    qint64 idContaContabil = 0;
    qint64 idContaContabilDebito = 0;
    QString obs;

    // Valor + Valor_Acrescimo - Valor_Desconto.
    [[nodiscard]] platform::Decimal valorFinal() const { return valor + valorAcrescimo - valorDesconto; }
};

// A write of titles refused for a reason the user can mend; nothing was written. what()
// is the message to show.
class TitleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The same because another workstation saved the title since the window loaded it: the window
// shows what is stored.
class TitleChangedElsewhere : public TitleError {
public:
    using TitleError::TitleError;
};

} // namespace finance
