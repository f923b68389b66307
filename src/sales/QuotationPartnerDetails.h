#pragma once

#include <QString>

#include <optional>

namespace platform {
class Database;
}

namespace sales {

// A contact's boxes in the quotation header. A null column stays unset, so its box keeps what
// it held; the phones read "Telefone / Celular / Radio", a null one as the empty text.
struct QuotationContactDetails {
    std::optional<QString> departamento;
    std::optional<QString> cargo;
    std::optional<QString> email;
    QString telefones;
};

// An address's town, state and country names.
struct QuotationAddressDetails {
    QString municipio;
    QString uf;
    QString pais;
};

// The partner's CNPJ as stored; empty for a partner that does not exist.
[[nodiscard]] QString CARREGA_CNPJ_ENTIDADE(platform::Database& db, qint64 idEntidade);
// The contact's details; nothing for 0 or a contact that does not exist.
[[nodiscard]] std::optional<QuotationContactDetails> CARREGA_DADOS_CONTATO(platform::Database& db, qint64 idContato);
// The address's places; nothing for 0 or an address that does not exist.
[[nodiscard]] std::optional<QuotationAddressDetails> CARREGA_DADOS_ENDERECO(platform::Database& db, qint64 idEndereco);

} // namespace sales
