#pragma once

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"

#include <QDate>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace platform {
class Database;
}

namespace sales {

// "Este FollowUp foi alterado em outra estação.": a note saved on another workstation since
// the frame loaded it.
[[nodiscard]] QString followUpChangedMessage();

// The note boxes as typed, shared by the quotation window's follow-up frame and the agenda.
struct FollowUpTexts {
    QString OBS;
    QString DATA_ULT_ALT;
    QString USUARIO_ULT_ALT;
    QString STATUS_FOLLOWUP;
    QString DATA_PROX_CONTATO;
    qint64 ID_ENTIDADE_RESP_IMEDIATO = 0;
};

// A note's own values, checked. DATA_ULT_ALT and USUARIO_ULT_ALT are the date of the contact
// and who made it (the reports read them so), not a change stamp; an empty box is stored as null.
struct FollowUpNote {
    QString OBS;
    QDate DATA_ULT_ALT;
    QString USUARIO_ULT_ALT;
    QString STATUS_FOLLOWUP;
    QDate DATA_PROX_CONTATO;
    qint64 ID_ENTIDADE_RESP_IMEDIATO = 0;
};

// Who a note of the agenda is about: 0 for none (a note without quotation keeps it null).
struct FollowUpParties {
    qint64 ID_ORCAMENTO = 0;
    qint64 ID_ENTIDADE = 0;
    qint64 ID_ENTIDADE_CONTATO = 0;
};

// A stored note as the frames show it: dates "dd/mm/yyyy", empty for null.
struct FollowUpRecord {
    qint64 ID_ORCAMENTO_FOLLOWUP = 0;
    qint64 ID_ORCAMENTO = 0;
    qint64 ID_ENTIDADE = 0;
    qint64 ID_ENTIDADE_CONTATO = 0;
    qint64 ID_ENTIDADE_RESP_IMEDIATO = 0;
    QString OBS;
    QString DATA_ULT_ALT;
    QString USUARIO_ULT_ALT;
    QString HORA_ULT_ALT;
    QString STATUS_FOLLOWUP;
    QString DATA_PROX_CONTATO;
    common::LoadedRecord loaded; // the columns the saves write, as stored, for the frame's save to compare
};

// One row of the quotation window's follow-up list.
struct FollowUpListRow {
    qint64 ID_ORCAMENTO_FOLLOWUP = 0;
    QString DATA_ULT_ALT;
    QString USUARIO_ULT_ALT;
    QString OBS;
};

// The agenda's filters; 0 leaves a filter out, the others combine with AND.
struct FollowUpAgendaFilter {
    qint64 ID_ENTIDADE = 0;
    qint64 ID_ORCAMENTO = 0;
    qint64 ID_ENTIDADE_RESP_IMEDIATO = 0;
};

// One row of the agenda over CON_ORCAMENTO_FOLLOWUP; empty for null.
struct FollowUpAgendaRow {
    qint64 ID_ORCAMENTO_FOLLOWUP = 0;
    QString ID_ORCAMENTO;
    QString RazaoSocial;
    QString DATA_ULT_ALT;
    QString DATA_PROX_CONTATO;
    QString USUARIO_CADASTRO;
    QString Resp_Imediato;
    QString STATUS_FOLLOWUP;
    QString OBS;
};

// The data of a customer's contact the follow-up frames show.
struct FollowUpContact {
    QString Departamento;
    QString Cargo;
    QString Email;
    // Telefone / Celular / Radio, a null part left out and its separators kept.
    QString telefones;
};

// "Dt.Último Contato" and "Dt.Próximo Contato" must each be empty or a date: a text that is
// no date is refused, naming its box, rather than stored as null.
[[nodiscard]] std::variant<FollowUpNote, QString> followUpNoteFromTexts(const FollowUpTexts& texts);

// The follow-up notes of quotations (ORCAMENTO_FOLLOWUP), read and written for one company
// only. The quotation window writes notes of its quotation and takes the customer and
// contact from the quotation row; the agenda writes notes of any quotation of the company,
// or of a customer alone.
class QuotationFollowUps {
public:
    QuotationFollowUps(platform::Database& db, qint64 idEmpresa);

    // The quotation window's save: a new note (idFollowUp 0) of the live quotation, or the
    // live note idFollowUp of that quotation, saved back with what the frame loaded of it
    // (FollowUpRecord::loaded; nothing for a new note). The customer and contact are the
    // quotation's at the time of the save. Throws DatabaseError, writing nothing, when the
    // quotation is not live in the company or the note is not one of it, and DocumentRefused
    // when the note went away or was saved on another workstation since it was loaded
    // (followUpChangedMessage). The note's key.
    [[nodiscard]] qint64 SALVAR_ORCAMENTO_FOLLOWUP(const common::AuditStamp& stamp, qint64 idOrcamento, qint64 idFollowUp,
                                                   const FollowUpNote& note, const common::LoadedRecord& loaded);

    // The agenda's save: USUARIO_ULT_ALT is the stamp's user; the quotation and contact are
    // written only when above 0 and the customer always (0 for none). A quotation must be a
    // live one of the company. A stored note is saved back with what the agenda loaded of it,
    // refused as SALVAR_ORCAMENTO_FOLLOWUP. The note's key.
    [[nodiscard]] qint64 SALVAR_FOLLOWUP_AGENDA(const common::AuditStamp& stamp, qint64 idFollowUp, const FollowUpParties& parties,
                                                const FollowUpNote& note, const common::LoadedRecord& loaded);

    // A live note of the company; nothing when there is none.
    [[nodiscard]] std::optional<FollowUpRecord> CARREGA_ORCAMENTO_FOLLOWUP_EDITANDO(qint64 idFollowUp);

    // The live notes of a quotation in the order they were entered.
    [[nodiscard]] std::vector<FollowUpListRow> CARREGA_LISTVIEW_ORCAMENTOS_FOLLOWUP(qint64 idOrcamento);

    // The agenda: the latest next contact first, notes without one last, then the newest note.
    [[nodiscard]] std::vector<FollowUpAgendaRow> agenda(const FollowUpAgendaFilter& filter);

    // The customer and contact of a live quotation of the company; nothing when there is none.
    [[nodiscard]] std::optional<FollowUpParties> CARREGA_IDs_ORCAMENTO(qint64 idOrcamento);

    // The data of a contact; nothing when there is none.
    [[nodiscard]] std::optional<FollowUpContact> CARREGA_DADOS_CONTATO(qint64 idContato);

private:
    // The customer and contact of a live quotation of the company; suffix ends the select.
    std::optional<FollowUpParties> readQuotation(qint64 idOrcamento, const QString& suffix);
    // The customer and contact of the live quotation, locked for the caller's transaction;
    // throws when it is not a live quotation of the company.
    FollowUpParties requireQuotation(qint64 idOrcamento);
    // A new note of the company with its creation stamp, in the caller's transaction.
    qint64 insertNote(const common::AuditStamp& stamp, platform::ColumnValues values);
    // Writes a stored note the frame loaded back, in the caller's transaction; idOrcamento, when
    // above 0, is the quotation the note must belong to.
    void saveNote(qint64 idFollowUp, qint64 idOrcamento, const platform::ColumnValues& values, const common::LoadedRecord& loaded);

    platform::Database& m_db;
    qint64 m_idEmpresa;
};

} // namespace sales
