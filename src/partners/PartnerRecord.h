#pragma once

#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>

namespace partners {

// One ENTIDADE row as the partner window writes and reads it. Texts are kept as typed; an
// empty text is stored as null (the trade name excepted: see fantasiaToStore). Identifiers
// are 0 for "none".
struct PartnerRecord {
    QString RazaoSocial;
    QString Fantasia;
    qint64 ID_SEG_MERCADO = 0;
    bool Tipo_Cliente = false;
    bool Tipo_Fornecedor = false;
    bool Tipo_Funcionario = false;
    QString CNPJ;
    QString IE;
    QString IE_SUBS;
    QString Inscr_Municipal;
    QString Inscr_Suframa;
    QString CNAE;
    QDate Data_Abertura; // invalid: none
    qint64 ID_CRT = 0;
    QString Site;
    QString Email_NFe;
    QString Email;
    QString Telefone;
    QString Fax;
    QString OBS;
    platform::Decimal Credito_Pre_Aprovado;
    qint64 ID_ENTIDADE_TRANSP = 0;
    qint64 ID_FORMA_PGTO = 0;
    bool Bloqueado = false;
    bool Contribuinte_ICMS = true;
    platform::Decimal Comissao;
    qint64 ID_Conta_Contabil = 0;
    qint64 ID_Conta_Contabil_Debito = 0;
    bool Marketplace = false;
    bool tela_orcamento = false;
    bool tela_ped_venda = false;
    bool tela_faturamento = false;
    QString Observacao_Comercial;
};

// The trade name the row keeps: an empty one is stored as eight asterisks, so that every
// partner shows something in the lists by trade name.
[[nodiscard]] QString fantasiaToStore(const QString& fantasia);

} // namespace partners
