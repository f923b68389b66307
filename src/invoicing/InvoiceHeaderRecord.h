#pragma once

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"
#include "platform/data/Database.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace platform {
class RowReader;
}

namespace invoicing {

// The invoice header as the window holds it: the texts of its boxes, as typed, and the
// identifiers of the rows its choices name (0 for none).
struct InvoiceHeader {
    QString DATA_SAIDA;
    QString HORA_SAIDA;
    QString NUMERO_NFe;
    QString DATA_EMISSAO;
    QString HORA_EMISSAO;
    QString SERIE;
    QString TIPO_OPERACAO;
    QString DESTINO_OPERACAO;
    QString TIPO_EMISSAO;
    QString FINALIDADE_EMISSAO;
    QString CONSUMIDOR_FINAL;
    qint64 ID_FORMA_PGTO = 0;
    QString TIPO_PAGAMENTO;
    qint64 ID_ENTIDADE_CLIENTE = 0;
    qint64 ID_ENTIDADE_END = 0;
    qint64 ID_ENTIDADE_END_RETIRADA = 0;
    qint64 ID_ENTIDADE_TRANSP = 0;
    QString MODALIDADE_FRETE;
    QString PLACA_VEICULO;
    QString SIGLA_UF_PLACA;
    QString RNTC_VEICULO;
    QString PESO_BRUTO;
    QString PESO_LIQUIDO;
    QString QUANT_VOLUME;
    QString NUMERACAO_VOLUME;
    QString ESPECIE_VOLUME;
    QString MARCA_VOLUME;
    qint64 ID_TERMO_FISCAL = 0;
    QString OBS;
    bool CANCELADA = false;
    bool DEVOLUCAO = false;
    QString MOTIVO_CANCELAMENTO;
    QString NATUREZA_OPERACAO;
    QString BA02_refNFe;
    QString MEIO_PAGAMENTO;
    QString MEIO_PAGAMENTO_DESCRICAO;
    qint64 ID_MODELO_NFe = 0;
    qint64 ID_ENTIDADE_MARKETPLACE = 0;

    // The number the numbering proposed for a new invoice (0 when none): while NUMERO_NFe
    // still holds it, the insert takes the company's next number at commit instead.
    qint64 proposedNumber = 0;

    bool operator==(const InvoiceHeader&) const = default;
};

// What a save did: the row and the number it stored, or why nothing was stored.
struct InvoiceSaveOutcome {
    qint64 id = 0;
    std::optional<qint64> number;
    QString refusal;
    // Refused because another workstation deleted, cancelled or saved the invoice meanwhile.
    bool stale = false;

    [[nodiscard]] bool stored() const { return refusal.isEmpty(); }
};

// The header row of an outgoing invoice (NOTA_FISCAL_SAIDA) of one company: its columns as
// the window writes them, the strict reading of the typed dates, times and numbers, and the
// one write of a save. Rows of other companies are neither read nor written.
class InvoiceHeaderRecord {
public:
    InvoiceHeaderRecord(platform::Database& db, qint64 idEmpresa);

    // The header save's required fields: the nine texts and the customer.
    [[nodiscard]] static bool requiredFieldsBlank(const InvoiceHeader& header);
    // The captions of the required fields left blank, in the order the window shows them.
    [[nodiscard]] static QStringList blankRequiredFields(const InvoiceHeader& header);
    // "Verifique o campo:" or "Verifique os campos:", followed by the blank ones alone.
    [[nodiscard]] static QString requiredFieldsMessage(const InvoiceHeader& header);
    // A plate typed without its state.
    [[nodiscard]] static bool plateWithoutState(const InvoiceHeader& header);

    // Columns 7 to 49 from the header, or the message naming the first box by its caption
    // whose text its column cannot hold (the shared check of typed boxes; times hh:mm[:ss]).
    [[nodiscard]] static std::variant<platform::ColumnValues, QString> columns(platform::Database& db, const InvoiceHeader& header);
    // The header as the window shows a stored row; what it shows the save takes back.
    [[nodiscard]] static InvoiceHeader fromRow(const platform::RowReader& row);
    // What a window showing the stored row loaded of it: the stored values of the columns its
    // save writes, for that save to compare on the locked row.
    [[nodiscard]] static common::LoadedRecord loadedOf(const platform::RowReader& row);

    // SALVAR_NF: a new row (id 0) or the change of the company's row id, in one transaction.
    // Nothing is stored when a box does not parse or the typed number is taken, nor on an
    // invoice deleted, cancelled, returned or saved on another workstation since the window
    // loaded it (checked on its locked row against `loaded`). The state columns (CANCELADA,
    // DEVOLUCAO) are never written by a save; the reason typed in its box (MOTIVO_CANCELAMENTO) is.
    // A change of what the invoice bills or of the IPI given back works its totals out again in
    // the same unit (InvoiceTotals::headerColumns).
    [[nodiscard]] InvoiceSaveOutcome SALVAR_NF(qint64 id, const InvoiceHeader& header, const common::AuditStamp& stamp,
                                               const common::LoadedRecord& loaded = {});

    // The column shown in the total box of that element (0 to 28).
    [[nodiscard]] static QString totalColumn(int element);
    // "<user> No dia : <date> as <time>" of the row's last change.
    [[nodiscard]] static QString lastChangeText(const platform::RowReader& row);

    // The company's invoice with that identifier, with every column the window shows (not
    // the stored XML document).
    [[nodiscard]] std::optional<platform::Row> load(qint64 id);

private:
    InvoiceSaveOutcome insert(platform::ColumnValues values, const InvoiceHeader& header, const common::AuditStamp& stamp);
    InvoiceSaveOutcome update(qint64 id, platform::ColumnValues values, const common::LoadedRecord& loaded,
                              const common::AuditStamp& stamp);

    platform::Database& m_db;
    qint64 m_idEmpresa;
};

// The refusal of a number the company already has.
[[nodiscard]] QString numberTakenMessage(qint64 number);

} // namespace invoicing
