#pragma once

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"
#include "platform/text/Decimal.h"
#include "quality/RecordRefusal.h"

#include <QDate>
#include <QString>

#include <optional>

namespace platform {
class Database;
class Query;
}

// Quality certificates of delivered material (CERTIFICADO_MATERIAL), always those of one
// company. Numbers are per company and unique in it (a unique index backs the rule): a
// proposed number is taken again inside the insert's transaction, so two workstations that
// started together store consecutive numbers.
namespace quality {

// A certificate save refused for a reason the user can read; nothing was written.
class CertificateRefusal : public RecordRefusal {
public:
    using RecordRefusal::RecordRefusal;
};

// The same because another workstation deleted or saved the certificate meanwhile: the window
// shows what is stored.
class CertificateStale : public CertificateRefusal {
public:
    using CertificateRefusal::CertificateRefusal;
};

// The panel's values. An empty text, an absent value or a key of 0 leaves its column
// unwritten: a new certificate keeps the column's default (null), a stored one its value.
struct CertificateInput {
    QString Numero_Certificado;
    // The number is the proposal the panel showed: it is taken afresh when the row is inserted.
    bool numeroProposto = false;
    qint64 ID_ENTIDADE = 0;
    qint64 ID_ITEM = 0;
    QString NUMERO_NFe;
    std::optional<QDate> Data_Certificado;
    std::optional<platform::Decimal> Quantidade;
    QString N_PED_COMPRA_CLI;
    QString Materia_Prima;
    QString Tipo;
    QString Lote;
    QString Cor;
    // What the panel loaded of the stored certificate (CertificateRecord::loaded, or
    // CertificateSaved::loaded after its own save), for an update to compare.
    common::LoadedRecord loaded {};
};

// A stored certificate as the panel shows it, with its customer's and item's texts.
struct CertificateRecord {
    qint64 ID_Certificado = 0;
    QString Numero_Certificado;
    qint64 ID_ENTIDADE = 0;
    QString RazaoSocial;
    qint64 ID_ITEM = 0;
    QString DESCRI_EXT_ITEM;
    QString COD_EXT_ITEM;
    QString NUMERO_NFe;
    QDate Data_Certificado;
    std::optional<platform::Decimal> Quantidade;
    QString N_PED_COMPRA_CLI;
    QString Materia_Prima;
    QString Tipo;
    QString Lote;
    QString Cor;
    common::LoadedRecord loaded {};
};

// The panel's boxes as typed.
struct CertificateTexts {
    QString numero;       // "Nº Certificado"
    QString notaFiscal;   // "Nota Fiscal"
    QString data;         // "Data"
    QString quantidade;   // "Quantidade"
    QString pedido;       // "Pedido Cliente"
    QString materiaPrima; // "M. P."
    QString tipo;         // "Tipo"
    QString lote;         // "Lote"
    QString cor;          // "Cor"
};

// The boxes checked against their columns of CERTIFICADO_MATERIAL into the input's values (the
// customer and the item left as they are), or the refusal naming the first box that does not fit.
[[nodiscard]] QString readCertificateTexts(platform::Database& db, const CertificateTexts& texts, CertificateInput& input);

struct CertificateSaved {
    qint64 ID_Certificado = 0;
    QString Numero_Certificado; // as stored (empty when none)
    common::LoadedRecord loaded; // the stored row, for the panel's next save to compare
};

// The company's highest whole-number Numero_Certificado plus 1, deleted certificates
// included; 1 for the first. Texts that are not whole numbers ("A-7") do not count.
[[nodiscard]] qint64 RETORNAR_NOVO_NUMERO_CERTIFICADO(platform::Database& db, qint64 idEmpresa);

// Inserts (idCertificado 0) or updates the company's live certificate, in one transaction.
// Refused (CertificateRefusal) when a typed number is already the company's, or the
// certificate is gone, deleted, another company's or saved on another workstation since the
// panel loaded input.loaded (CertificateStale).
[[nodiscard]] CertificateSaved SALVAR_CERTIFICADO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa,
                                                  qint64 idCertificado, const CertificateInput& input);

// The company's live certificate; nothing for another company's, a deleted or a missing one.
[[nodiscard]] std::optional<CertificateRecord> CARREGAR_CERTIFICADO_EDITANDO(platform::Database& db, qint64 idEmpresa,
                                                                           qint64 idCertificado);

// Marks the company's live certificate deleted with the last-change stamp; its test lines
// stay. False when there was no such certificate (nothing written).
[[nodiscard]] bool EXCLUIR_CERTIFICADO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa,
                                       qint64 idCertificado);

// The certificate as the document guard locks it, and as messages name it ("O Certificado").
[[nodiscard]] common::GuardedDocument certificateDocument(qint64 idEmpresa, qint64 idCertificado);

// Whether the certificate is a live one of the company.
[[nodiscard]] bool isLiveCertificate(platform::Database& db, qint64 idEmpresa, qint64 idCertificado);

// The company's live certificates, newest first, with every column of CON_CERTIFICADO_MATERIAL.
[[nodiscard]] platform::Query CARREGA_LISTVIEW_CERTIFICADO(platform::Database& db, qint64 idEmpresa);

} // namespace quality
