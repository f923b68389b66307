#pragma once

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"
#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

namespace platform {
class Database;
}

// Customer vouchers (VALES) and their lines (VALES_ITENS). Every write is one transaction
// that locks the voucher row first, so two workstations changing lines of one voucher end
// with the total of all stored lines, and a voucher whose titles exist cannot change.
namespace sales {

inline constexpr auto kVoucherLockedMessage = "Operação não permitida. Títulos já gerados para esse Vale.";
inline constexpr auto kVoucherNotFoundMessage = "Vale não encontrado.";

// A write refused for a reason the user can read; nothing was written. what() is the text.
class VoucherRefusal : public std::runtime_error {
public:
    explicit VoucherRefusal(const QString& message, QString title = QStringLiteral("ERRO."));
    [[nodiscard]] QString message() const { return QString::fromUtf8(what()); }
    [[nodiscard]] const QString& title() const { return m_title; }

private:
    QString m_title;
};

// The header as the boxes give it: no number takes the voucher's own key; no date, freight
// or note is stored as null; identifiers at 0 mean none.
struct VoucherHeader {
    std::optional<qint64> NUMERO_VALE;
    qint64 ID_ENTIDADE = 0;
    qint64 ID_FORMA_PGTO = 0;
    QDate Data_Vale;
    std::optional<platform::Decimal> Valor_Frete;
    QString OBS;
};

// A stored voucher with the names its lists show (a deleted customer shows no name).
struct VoucherRecord {
    qint64 ID_VALE = 0;
    qint64 NUMERO_VALE = 0;
    VoucherHeader header;
    QString RazaoSocial;
    QString DescricaoFormaPgto;
    platform::Decimal Valor_Total_Vale;
    bool CReceber_Gerado = false;
    common::LoadedRecord loaded; // the columns SALVAR_VALE writes, as stored, for the window's save to compare
};

// One line; an empty plate is stored as null.
struct VoucherLine {
    qint64 ID_ITEM = 0;
    qint64 ID_UNIDADE = 0;
    platform::Decimal Quantidade;
    platform::Decimal Valor_Unit;
    platform::Decimal Valor_SubTotal;
    QString Placa;
};

struct VoucherLineRecord {
    qint64 ID_VALE_ITEM = 0;
    qint64 ID_VALE = 0;
    VoucherLine line;
    QString DESCRI_EXT_ITEM;
    QString Unidade;
    common::LoadedRecord loaded; // the columns SALVAR_VALE_ITEM writes, as stored, for the window's save to compare
};

// The voucher list's filter: customer 0 is every customer; without both dates every date.
struct VoucherFilter {
    qint64 ID_ENTIDADE = 0;
    QDate from;
    QDate to;
};

// A line written or deleted, and the voucher total it left.
struct VoucherLineWrite {
    qint64 ID_VALE_ITEM = 0;
    platform::Decimal total;
};

// Inserts (idVale 0) or updates the company's voucher and returns its key. The number, when
// not given, becomes the key in the same transaction; the total is recomputed. Refused for a
// voucher whose titles exist, for one that is gone or of another company, and for one saved
// on another workstation since the window loaded `loaded` (VoucherRecord::loaded; nothing
// for an insert).
[[nodiscard]] qint64 SALVAR_VALE(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idVale,
    const VoucherHeader& header, const common::LoadedRecord& loaded);

// Inserts (idLinha 0) or updates a line of the company's voucher and recomputes its total, in
// one transaction. Refused as SALVAR_VALE, for a line of another voucher, and for a line
// saved on another workstation since the window loaded `loaded` (VoucherLineRecord::loaded).
[[nodiscard]] VoucherLineWrite SALVAR_VALE_ITEM(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa,
    qint64 idVale, qint64 idLinha, const VoucherLine& line, const common::LoadedRecord& loaded);

// The messages of a voucher and of a line saved on another workstation meanwhile.
[[nodiscard]] QString voucherChangedMessage();
[[nodiscard]] QString voucherLineChangedMessage();

// Soft-deletes a line and recomputes the total, in one transaction; refused as SALVAR_VALE_ITEM.
[[nodiscard]] VoucherLineWrite EXCLUIR_VALE_ITEM(
    platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idVale, qint64 idLinha);

// Live line subtotals plus freight, exact, stored into Valor_Total_Vale and returned. Joins the
// caller's transaction. A total that does not fit its column is a VoucherRefusal naming the
// box that shows it ("VALOR TOTAL VALE"), with nothing written.
platform::Decimal CALCULA_TOTAL_VALE(platform::Database& db, qint64 idEmpresa, qint64 idVale);

// Soft-deletes the company's live voucher with its last-change stamp; its lines stay. Joins
// the caller's transaction; the titles are cancelled by the caller (see VoucherTitles.h).
void EXCLUIR_VALE(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idVale);

// The company's voucher, deleted or not.
[[nodiscard]] std::optional<VoucherRecord> CARREGA_VALE_EDITANDO(platform::Database& db, qint64 idEmpresa, qint64 idVale);

// A line of one of the company's vouchers.
[[nodiscard]] std::optional<VoucherLineRecord> CARREGA_VALE_ITEM_EDITANDO(platform::Database& db, qint64 idEmpresa, qint64 idLinha);

// The company's live vouchers by date (those without one last), then by key.
[[nodiscard]] std::vector<VoucherRecord> CARREGA_LISTVIEW_VALES(platform::Database& db, qint64 idEmpresa, const VoucherFilter& filter);

// The live lines of the company's voucher, in the order they were written.
[[nodiscard]] std::vector<VoucherLineRecord> CARREGA_LISTVIEW_VALES_ITENS(platform::Database& db, qint64 idEmpresa, qint64 idVale);

} // namespace sales
