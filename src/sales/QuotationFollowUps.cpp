/*
 * Stores and lists the follow-up notes of quotations for one company, which is fixed when the
 * object is built. Notes are saved along two paths, one from a quotation and one from the agenda;
 * both build the same base columns, add their own party columns and end in a shared insert or a
 * shared guarded update. Each save does this inside one transaction and locks the quotation, when
 * there is one, before the note. Loads return display texts together with the stored columns that
 * a later save compares. Typed texts are turned into a note beforehand, without the database.
 */
#include "sales/QuotationFollowUps.h"

#include "sales/QuotationPartnerDetails.h"

#include "common/LiveRows.h"
#include "common/NullableValues.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TypedValue.h"
#include "platform/data/TransactionRetry.h"
#include "platform/text/DateText.h"

namespace sales {

using namespace Qt::StringLiterals;

namespace {

const QString kTable = u"ORCAMENTO_FOLLOWUP"_s;
const QString kKey = u"ID_ORCAMENTO_FOLLOWUP"_s;

// The columns every save writes from the note itself.
platform::ColumnValues noteColumns(const common::AuditStamp& stamp, const FollowUpNote& note)
{
    // The hour comes from the stamp, while the contact date and the author come from the note, so
    // a contact entered for an earlier day keeps that day but gets the hour of the save. A
    // negative responsible person is stored as 0.
    return { { u"HORA_ULT_ALT"_s, stamp.time }, { u"OBS"_s, common::textOrNull(note.OBS) },
        { u"DATA_ULT_ALT"_s, common::dateOrNull(note.DATA_ULT_ALT) }, { u"USUARIO_ULT_ALT"_s, common::textOrNull(note.USUARIO_ULT_ALT) },
        { u"STATUS_FOLLOWUP"_s, common::textOrNull(note.STATUS_FOLLOWUP) },
        { u"ID_ENTIDADE_RESP_IMEDIATO"_s, std::max<qint64>(note.ID_ENTIDADE_RESP_IMEDIATO, 0) },
        { u"DATA_PROX_CONTATO"_s, common::dateOrNull(note.DATA_PROX_CONTATO) } };
}

// The columns the saves write into a stored note, as the frames load them (the audit stamp's
// own columns are the note's contact date and author here, so they are compared too).
const QStringList kWritten { u"HORA_ULT_ALT"_s, u"OBS"_s, u"DATA_ULT_ALT"_s, u"USUARIO_ULT_ALT"_s, u"STATUS_FOLLOWUP"_s,
    u"ID_ENTIDADE_RESP_IMEDIATO"_s, u"DATA_PROX_CONTATO"_s, u"ID_ENTIDADE"_s, u"ID_ENTIDADE_CONTATO"_s, u"ID_ORCAMENTO"_s };

// Used for locking and for wording, so both refer to the note by the same name.
common::GuardedDocument noteDocument(qint64 idEmpresa, qint64 idFollowUp)
{
    return { kTable, kKey, idFollowUp, u"Este FollowUp"_s, idEmpresa };
}

// Raised when the stored note belongs to a quotation other than the one being saved; the message
// is the same as for a missing note, so it does not tell that the note exists elsewhere.
platform::DatabaseError noteGone(qint64 idFollowUp)
{
    return platform::DatabaseError::usage(u"FollowUp %1 não encontrado ou excluído."_s.arg(idFollowUp));
}

} // namespace

QString followUpChangedMessage()
{
    // Only the wording is wanted, so both keys are 0 and no row is read.
    return noteDocument(0, 0).happenedElsewhere(u"alterado"_s);
}

// Holds either the note or the message for the first box that does not fit: the last contact is
// checked before the next one, and with both wrong only the last contact is reported.
std::variant<FollowUpNote, QString> followUpNoteFromTexts(const FollowUpTexts& texts)
{
    FollowUpNote note;
    // A blank box is accepted and leaves the date null, which noteColumns then passes on as a null
    // value; only text that is not a date is refused.
    if (!texts.DATA_ULT_ALT.trimmed().isEmpty()) {
        const auto date = platform::parseDate(texts.DATA_ULT_ALT.trimmed());
        if (!date)
            return u"Adicione uma data do tipo DD/MM/AAAA no campo Dt.Último Contato."_s;
        note.DATA_ULT_ALT = *date;
    }
    // The next contact goes through the general box check, with a column described by hand as a
    // date, so its refusal text comes from that check instead of being written here.
    platform::BoxColumn dateColumn;
    dateColumn.type = platform::BoxColumn::Type::Date;
    const platform::TypedValue next = platform::typedValue(dateColumn, u"Dt.Próximo Contato"_s, texts.DATA_PROX_CONTATO.trimmed());
    if (!next.ok())
        return next.refusal;
    note.DATA_PROX_CONTATO = next.date();
    note.OBS = texts.OBS;
    note.USUARIO_ULT_ALT = texts.USUARIO_ULT_ALT;
    note.STATUS_FOLLOWUP = texts.STATUS_FOLLOWUP;
    note.ID_ENTIDADE_RESP_IMEDIATO = std::max<qint64>(texts.ID_ENTIDADE_RESP_IMEDIATO, 0);
    return note;
}

QuotationFollowUps::QuotationFollowUps(platform::Database& db, qint64 idEmpresa)
    : m_db(db)
    , m_idEmpresa(idEmpresa)
{
}

// The suffix is appended to the finished statement, so the same query serves as a plain read or as
// a locking read. Nothing is returned for a deleted quotation or another company's.
std::optional<FollowUpParties> QuotationFollowUps::readQuotation(qint64 idOrcamento, const QString& suffix)
{
    const auto row = m_db.selectOne(u"SELECT ID_ENTIDADE, ID_ENTIDADE_CONTATO FROM ORCAMENTO "
                                    u"WHERE ID_ORCAMENTO = ? AND ID_EMPRESA = ? AND EXCLUIDO = ?"_s
            + suffix,
        { idOrcamento, m_idEmpresa, false });
    if (!row)
        return std::nullopt;
    return FollowUpParties { idOrcamento, row->int64(u"ID_ENTIDADE"_s), row->int64(u"ID_ENTIDADE_CONTATO"_s) };
}

FollowUpParties QuotationFollowUps::requireQuotation(qint64 idOrcamento)
{
    // The lock suffix of the database's dialect holds the quotation row until the transaction
    // ends, so this has to be called inside one. The customer and contact read here then cannot
    // change before the note is written.
    const auto quotation = readQuotation(idOrcamento, m_db.dialect().rowLockSuffix);
    if (!quotation)
        throw platform::DatabaseError::usage(u"Orçamento %1 não encontrado ou excluído."_s.arg(idOrcamento));
    return *quotation;
}

// Takes the columns by value because it adds to them. Company and creation columns are added only
// here, so an update never rewrites who created a note or for which company.
qint64 QuotationFollowUps::insertNote(const common::AuditStamp& stamp, platform::ColumnValues values)
{
    values.emplace_back(u"ID_EMPRESA"_s, m_idEmpresa);
    values.emplace_back(u"DATA_CADASTRO"_s, stamp.date);
    values.emplace_back(u"USUARIO_CADASTRO"_s, stamp.user);
    return m_db.insert(kTable, kKey, values);
}

void QuotationFollowUps::saveNote(qint64 idFollowUp, qint64 idOrcamento, const platform::ColumnValues& values,
                                  const common::LoadedRecord& loaded)
{
    common::GuardedDocument note = noteDocument(m_idEmpresa, idFollowUp);
    note.loaded = loaded;
    // A note is only ever rewritten for the quotation it belongs to.
    const auto ofQuotation = [&](const platform::Row& locked) -> QString {
        // An idOrcamento of 0 skips the comparison; the agenda passes 0 because it saves notes
        // without starting from a quotation. For example, a note stored under quotation 7 and
        // saved from quotation 9 throws here. ID_ORCAMENTO is requested in the call below so that
        // the locked row contains it.
        if (idOrcamento > 0 && locked.int64(u"ID_ORCAMENTO"_s) != idOrcamento)
            throw noteGone(idFollowUp);
        return {};
    };
    (void)common::saveLoadedRecord(m_db, note, values, { u"ID_ORCAMENTO"_s }, ofQuotation);
}

qint64 QuotationFollowUps::SALVAR_ORCAMENTO_FOLLOWUP(const common::AuditStamp& stamp, qint64 idOrcamento, qint64 idFollowUp,
                                                     const FollowUpNote& note, const common::LoadedRecord& loaded)
{
    return platform::TransactionRetry::run(m_db, [&] {
        platform::Transaction transaction(m_db);
        // Customer and contact are taken from the locked quotation and not from the caller, so a
        // save also brings an older note up to the quotation's current parties.
        const FollowUpParties quotation = requireQuotation(idOrcamento);
        // Built inside the body because the insert moves it away; a further run of the body needs
        // a fresh set.
        platform::ColumnValues values = noteColumns(stamp, note);
        values.emplace_back(u"ID_ENTIDADE"_s, quotation.ID_ENTIDADE);
        values.emplace_back(u"ID_ENTIDADE_CONTATO"_s, quotation.ID_ENTIDADE_CONTATO);
        qint64 id = idFollowUp;
        if (idFollowUp == 0) {
            // Written on insert only. On update the column already holds this quotation, which
            // saveNote checks.
            values.emplace_back(u"ID_ORCAMENTO"_s, idOrcamento);
            id = insertNote(stamp, std::move(values));
        } else {
            saveNote(idFollowUp, idOrcamento, values, loaded);
        }
        transaction.commit();
        return id;
    });
}

qint64 QuotationFollowUps::SALVAR_FOLLOWUP_AGENDA(const common::AuditStamp& stamp, qint64 idFollowUp, const FollowUpParties& parties,
                                                  const FollowUpNote& note, const common::LoadedRecord& loaded)
{
    FollowUpNote agendaNote = note;
    // The agenda records the user who saves as the author of the contact, replacing any name the
    // note carried. The other path stores the name from the note.
    agendaNote.USUARIO_ULT_ALT = stamp.user;
    return platform::TransactionRetry::run(m_db, [&] {
        platform::Transaction transaction(m_db);
        platform::ColumnValues values = noteColumns(stamp, agendaNote);
        values.emplace_back(u"ID_ENTIDADE"_s, std::max<qint64>(parties.ID_ENTIDADE, 0));
        // The quotation is locked and checked before its number is written, so a note cannot be
        // tied to a deleted quotation or to another company's. With 0 the column is left out:
        // unwritten on insert, unchanged on update.
        if (parties.ID_ORCAMENTO > 0)
            values.emplace_back(u"ID_ORCAMENTO"_s, requireQuotation(parties.ID_ORCAMENTO).ID_ORCAMENTO);
        // Handled like the quotation: 0 leaves the contact column out. The customer above differs,
        // since it is always written, with 0 for none.
        if (parties.ID_ENTIDADE_CONTATO > 0)
            values.emplace_back(u"ID_ENTIDADE_CONTATO"_s, parties.ID_ENTIDADE_CONTATO);
        qint64 id = idFollowUp;
        if (idFollowUp == 0) {
            id = insertNote(stamp, std::move(values));
        } else {
            saveNote(idFollowUp, 0, values, loaded);
        }
        transaction.commit();
        return id;
    });
}

std::optional<FollowUpRecord> QuotationFollowUps::CARREGA_ORCAMENTO_FOLLOWUP_EDITANDO(qint64 idFollowUp)
{
    // Deleted notes are filtered out here, unlike price lists, so a note deleted since the list
    // was filled comes back as nothing.
    const auto row = m_db.selectOne(u"SELECT * FROM ORCAMENTO_FOLLOWUP WHERE ID_ORCAMENTO_FOLLOWUP = ? AND ID_EMPRESA = ? "
                                    u"AND EXCLUIDO = ?"_s,
        { idFollowUp, m_idEmpresa, false });
    if (!row)
        return std::nullopt;
    FollowUpRecord record;
    record.ID_ORCAMENTO_FOLLOWUP = idFollowUp;
    record.ID_ORCAMENTO = row->int64(u"ID_ORCAMENTO"_s);
    record.ID_ENTIDADE = row->int64(u"ID_ENTIDADE"_s);
    record.ID_ENTIDADE_CONTATO = row->int64(u"ID_ENTIDADE_CONTATO"_s);
    record.ID_ENTIDADE_RESP_IMEDIATO = row->int64(u"ID_ENTIDADE_RESP_IMEDIATO"_s);
    record.OBS = common::textOrEmpty(*row, u"OBS"_s);
    record.DATA_ULT_ALT = common::dateTextOrEmpty(*row, u"DATA_ULT_ALT"_s);
    record.USUARIO_ULT_ALT = common::textOrEmpty(*row, u"USUARIO_ULT_ALT"_s);
    record.HORA_ULT_ALT = row->isNull(u"HORA_ULT_ALT"_s) ? QString() : platform::formatTime(row->time(u"HORA_ULT_ALT"_s));
    record.STATUS_FOLLOWUP = common::textOrEmpty(*row, u"STATUS_FOLLOWUP"_s);
    record.DATA_PROX_CONTATO = common::dateTextOrEmpty(*row, u"DATA_PROX_CONTATO"_s);
    // Keeps the stored values themselves next to the display texts above, since formatting a date
    // or turning null into empty text would lose what the save has to compare. A column added to
    // the saves has to be added to kWritten as well.
    record.loaded = common::LoadedRecord::of(*row, kWritten);
    return record;
}

std::vector<FollowUpListRow> QuotationFollowUps::CARREGA_LISTVIEW_ORCAMENTOS_FOLLOWUP(qint64 idOrcamento)
{
    platform::Query query = m_db.select(u"SELECT ID_ORCAMENTO_FOLLOWUP, DATA_ULT_ALT, USUARIO_ULT_ALT, OBS FROM ORCAMENTO_FOLLOWUP "
                                        u"WHERE ID_ORCAMENTO = ? AND ID_EMPRESA = ? AND EXCLUIDO = ? "
                                        u"ORDER BY ID_ORCAMENTO_FOLLOWUP"_s,
        { idOrcamento, m_idEmpresa, false });
    std::vector<FollowUpListRow> rows;
    while (query.next()) {
        rows.push_back({ query.int64(kKey), common::dateTextOrEmpty(query, u"DATA_ULT_ALT"_s),
            common::textOrEmpty(query, u"USUARIO_ULT_ALT"_s), common::textOrEmpty(query, u"OBS"_s) });
    }
    return rows;
}

std::vector<FollowUpAgendaRow> QuotationFollowUps::agenda(const FollowUpAgendaFilter& filter)
{
    QString sql = u"SELECT * FROM CON_ORCAMENTO_FOLLOWUP WHERE EXCLUIDO = ? AND ID_EMPRESA = ?"_s;
    QVariantList params { false, m_idEmpresa };
    // Adds a condition only for a positive id, so 0 means no restriction. Each call appends one
    // placeholder and one parameter together, which keeps the two in step; a filter with customer
    // 5 and the rest 0 gives parameters false, company, 5. The column names are the literals
    // passed below, and the ids are bound.
    const auto narrow = [&](const QString& column, qint64 id) {
        if (id > 0) {
            sql += u" AND %1 = ?"_s.arg(column);
            params << id;
        }
    };
    narrow(u"ID_ENTIDADE"_s, filter.ID_ENTIDADE);
    narrow(u"ID_ORCAMENTO"_s, filter.ID_ORCAMENTO);
    narrow(u"ID_ENTIDADE_RESP_IMEDIATO"_s, filter.ID_ENTIDADE_RESP_IMEDIATO);
    // Spelled out so that both engines put the notes without a next contact last.
    sql += u" ORDER BY CASE WHEN DATA_PROX_CONTATO IS NULL THEN 1 ELSE 0 END, DATA_PROX_CONTATO DESC, "
           u"ID_ORCAMENTO_FOLLOWUP DESC"_s;
    platform::Query query = m_db.select(sql, params);
    std::vector<FollowUpAgendaRow> rows;
    while (query.next()) {
        FollowUpAgendaRow row;
        row.ID_ORCAMENTO_FOLLOWUP = query.int64(kKey);
        // Read as text for display, unlike the numeric key above, which callers need to open the
        // note.
        row.ID_ORCAMENTO = common::textOrEmpty(query, u"ID_ORCAMENTO"_s);
        row.RazaoSocial = common::textOrEmpty(query, u"RazaoSocial"_s);
        row.DATA_ULT_ALT = common::dateTextOrEmpty(query, u"DATA_ULT_ALT"_s);
        row.DATA_PROX_CONTATO = common::dateTextOrEmpty(query, u"DATA_PROX_CONTATO"_s);
        row.USUARIO_CADASTRO = common::textOrEmpty(query, u"USUARIO_CADASTRO"_s);
        row.Resp_Imediato = common::textOrEmpty(query, u"Resp_Imediato"_s);
        row.STATUS_FOLLOWUP = common::textOrEmpty(query, u"STATUS_FOLLOWUP"_s);
        row.OBS = common::textOrEmpty(query, u"OBS"_s);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<FollowUpParties> QuotationFollowUps::CARREGA_IDs_ORCAMENTO(qint64 idOrcamento)
{
    // Reads without the row lock, so it needs no transaction. The parties can change afterwards,
    // which is why SALVAR_ORCAMENTO_FOLLOWUP reads them again under the lock.
    return readQuotation(idOrcamento, QString());
}

std::optional<FollowUpContact> QuotationFollowUps::CARREGA_DADOS_CONTATO(qint64 idContato)
{
    // The namespace qualifier is required: inside this method the plain name would find the member
    // itself, which hides the free function of the same name.
    const auto details = sales::CARREGA_DADOS_CONTATO(m_db, idContato);
    if (!details)
        return std::nullopt;
    // Details without a value become empty texts, so the caller has to handle only one missing
    // case, the contact as a whole.
    return FollowUpContact { details->departamento.value_or(QString()), details->cargo.value_or(QString()),
        details->email.value_or(QString()), details->telefones };
}

} // namespace sales
