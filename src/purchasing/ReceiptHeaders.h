#pragma once

#include "common/DocumentGuard.h"
#include "purchasing/ReceiptAuthor.h"

#include <QString>

#include <optional>

namespace platform {
class Database;
}

// The header of a supplier invoice (NOTA_FISCAL_ENTRADA): its checks, its save with the
// totals, its load and its deletion. Only live invoices of the author's company are read or
// written; refusals are ReceiptRefusal, naming the box to put the focus on.
namespace purchasing {

inline constexpr auto kReceiptNoSupplierMessage = "Fornecedor Não Encontrado, Adicione uma Fornecedor Cadastrado.";
inline constexpr auto kInvalidIssueDateMessage = "Data de Emissão inválida, Adicione uma Data Válida.";
inline constexpr auto kInvalidNumberMessage = "Número inválido da Nota Fiscal, Adicione um Número de Nota Fiscal.";
inline constexpr auto kKeyTooLongMessage = "A chave da nota fiscal difere de 44 dígitos.";
inline constexpr auto kKeyQuestion = "A chave da nota fiscal difere de 44 dígitos.\r\n\r\nDeseja mesmo continuar?";
inline constexpr auto kSavedMessage = "Salvo com Sucesso";
inline constexpr auto kInvoiceSettledMessage = "Existem títulos com baixas lançadas. A Nota Fiscal não foi excluída.";
inline constexpr auto kInvoiceNotFoundMessage = "Nota Fiscal não encontrada: ela foi excluída em outra estação.";

// The chosen references of the header; 0 means none.
struct ReceiptHeaderChoice {
    qint64 idEntidade = 0;
    qint64 idFormaPgto = 0;
    qint64 idTransportadora = 0;
    qint64 idCfopPadrao = 0;
    qint64 idTipoDocumento = 0;
};

// The header's boxes as typed; numbers in pt-BR text, dates dd/mm/yyyy.
struct ReceiptHeaderTexts {
    QString numero;
    QString dataEntrada;
    QString dataEmissao;
    QString horaEmissao;
    QString especieVolume;
    QString serie;
    QString modalidadeFrete;
    QString valorSeguro;
    QString valorFrete;
    QString pesoBruto;
    QString pesoLiquido;
    QString marcaVolume;
    QString quantVolume;
    QString numeracaoVolume;
    QString valorOutros;
    QString modoPagamento;
    QString chave;
    QString iss;
    QString inss;
    QString pis;
    QString cofins;
    QString csll;
    QString ir;
};

struct ReceiptHeaderInput {
    qint64 id = 0; // the stored invoice; 0 for a new one
    ReceiptHeaderChoice choice;
    ReceiptHeaderTexts texts;
    common::LoadedRecord loaded {}; // what the window loaded of the stored invoice
};

// What the access key asks: nothing, the question kKeyQuestion (any length but 44), or a
// refusal (longer than the column's 44).
enum class AccessKeyCheck { Complete, Ask, TooLong };
[[nodiscard]] AccessKeyCheck checkAccessKey(const QString& chave);

// Whether the duplicate question is due: another live invoice of the company has the same
// supplier and number, and this is a new invoice or an edit that changes number or supplier.
[[nodiscard]] bool duplicateQuestionDue(platform::Database& db, qint64 company, const ReceiptHeaderInput& input);
[[nodiscard]] QString duplicateQuestion(const QString& numero);

// SALVAR_RECEBIMENTO_NOTA with the totals, in one transaction, after the checks: supplier,
// issue date, number, key length, then every number box (empty is 0, no number is refused
// naming it) and every text fitting its column. The invoice's key. An invoice saved on another
// workstation since the window loaded input.loaded is refused (common::DocumentRefused).
qint64 SALVAR_RECEBIMENTO_NOTA(platform::Database& db, const ReceiptAuthor& author, const ReceiptHeaderInput& input);

// A stored header as the window shows it.
struct ReceiptHeaderRecord {
    ReceiptHeaderChoice choice;
    ReceiptHeaderTexts texts;
    QString fornecedor;
    QString transportadora;
    QString formaPgto;
    QString cfopPadrao;
    QString tipoDocumento;
    QString bcIcms;
    QString valorIcms;
    QString valorIpi;
    QString valorNota;
    QString valorFatura;
    QString desconto;
    QString bcIcmsSt;
    QString valorIcmsSt;
    QString produtos;
    QString alteracao; // "Registro da Última Alteração"
    common::LoadedRecord loaded; // for the save of this invoice to compare
};
// CARREGA_NOTA_FISCAL_ENTRADA_EDITANDO: the company's live invoice; nothing when there is none.
[[nodiscard]] std::optional<ReceiptHeaderRecord> loadReceiptHeader(platform::Database& db, qint64 company, qint64 id);

// EXCLUIR_NOTA_FISCAL_ENTRADA with everything hanging on it, in one transaction: every live
// line's stock leaves, its order line is freed, the lines and the titles are marked deleted,
// then the header. An invoice with a settled title is refused with kInvoiceSettledMessage.
// False when the invoice was not live (nothing changes).
[[nodiscard]] bool EXCLUIR_NOTA_FISCAL_ENTRADA(platform::Database& db, const ReceiptAuthor& author, qint64 id);

} // namespace purchasing
