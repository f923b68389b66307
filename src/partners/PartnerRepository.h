#pragma once

#include "partners/PartnerRecord.h"
#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"
#include "common/TextSearch.h"

#include <QString>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

namespace partners {

// The column a partner list is searched and ordered by.
enum class PartnerSearchColumn { RazaoSocial, Fantasia, Cnpj };

// What a partner list shows: the live partners whose column matches the text (ignoring
// letter case), ordered by that column, at most limit rows (0: all) from offset on. Without
// text the list is ordered by RazaoSocial. The order ends on the key, so stretches read one
// after the other never overlap.
struct PartnerListQuery {
    PartnerSearchColumn column = PartnerSearchColumn::RazaoSocial;
    QString text;
    common::MatchAt at = common::MatchAt::Start;
    // "%" and "_" in the text: literal, unless the window keeps them as wildcards.
    common::Wildcards wildcards = common::Wildcards::Literal;
    qint64 limit = 0;
    qint64 offset = 0;
    // Another order than the matched column's (a click on a list header).
    std::optional<PartnerSearchColumn> orderBy;
    bool descending = false;
};

struct PartnerListRow {
    qint64 id = 0;
    QString razaoSocial;
    QString fantasia;
    QString cnpj;
    QString telefone;
    QString emailNfe;
};

enum class PartnerDeleteOutcome { Deleted, IsCompany };

// The partner as a window edits it: the record it shows and what its save compares.
struct LoadedPartner {
    PartnerRecord record;
    common::LoadedRecord loaded;
};

// Reads and writes of ENTIDADE. Every value is bound; errors are thrown as DatabaseError.
class PartnerRepository {
public:
    explicit PartnerRepository(platform::Database& db);

    // Key 0 inserts a row (stamping DATA_CADASTRO and USUARIO_CADASTRO), any other key
    // rewrites that row whole; both stamp the last change. Returns the row's key. A rewrite
    // locks the row first and throws common::DocumentRefused (writing nothing) when it is not
    // there, was deleted, or was saved on another workstation since the window loaded `loaded`.
    qint64 save(qint64 key, const PartnerRecord& record, const common::AuditStamp& stamp, const common::LoadedRecord& loaded = {});
    // The row, deleted or not; nothing when there is no such row.
    [[nodiscard]] std::optional<PartnerRecord> load(qint64 key);
    // The same with what a window editing it loaded.
    [[nodiscard]] std::optional<LoadedPartner> loadForEdit(qint64 key);
    // Marks the live row deleted and stamps the change; its addresses and contacts stay. A
    // partner that is a live company is refused and left as it was: the check and the write
    // are one transaction, so a company registered since the window looked still counts.
    // Throws when the row is gone or deleted already.
    [[nodiscard]] PartnerDeleteOutcome softDelete(qint64 key, const common::AuditStamp& stamp);

    [[nodiscard]] qint64 countLive();
    [[nodiscard]] std::vector<PartnerListRow> list(const PartnerListQuery& query);
    // How many partners the query finds, limit and offset aside.
    [[nodiscard]] qint64 count(const PartnerListQuery& query);

    // The partner's commercial note, deleted partner or not; empty for none.
    [[nodiscard]] QString observacaoComercial(qint64 key);

private:
    platform::Database& m_db;
};

} // namespace partners
