/*
 * Builds and fills the widgets used to enter and show follow-up notes, as free functions that keep
 * no state. Database access goes through the current session at the moment of each call, and
 * failed reads are handed to common::attempt, so callers get an empty result instead of an
 * exception.
 */
#include "sales/ui/QuotationFollowUpBoxes.h"

#include "common/LookupKinds.h"
#include "common/LookupRoutinesPartners.h"
#include "common/Session.h"
#include "common/ui/AttemptStep.h"
#include "platform/widgets/ComboBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace sales {

using namespace Qt::StringLiterals;

QuotationFollowUps sessionFollowUps()
{
    common::Session& session = common::currentSession();
    return { session.database(), session.login.ID_EMPRESA_LOGADA };
}

QLineEdit* followUpLineBox(QWidget* parent, const QString& name, int maxLength)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    // QLineEdit also cuts text set by code to this length, not just typed text.
    box->setMaxLength(maxLength);
    return box;
}

QPlainTextEdit* followUpNoteBox(QWidget* parent)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(u"txt_FollowUp"_s);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setMinimumHeight(70);
    return box;
}

void placeFollowUpBox(QGridLayout* grid, int row, int column, const QString& label, QWidget* box, int span)
{
    // Form row 2 puts its label in grid row 4 and its box in grid row 5.
    grid->addWidget(new QLabel(label, box->parentWidget()), row * 2, column, 1, span);
    grid->addWidget(box, row * 2 + 1, column, 1, span);
}

std::optional<FollowUpRecord> loadFollowUp(qint64 idFollowUp)
{
    // Stays empty when the read fails before the assignment, which is why the result of attempt
    // can be dropped.
    std::optional<FollowUpRecord> record;
    (void)common::attempt(
        u"Não foi possível ler o FollowUp."_s, [&] { record = sessionFollowUps().CARREGA_ORCAMENTO_FOLLOWUP_EDITANDO(idFollowUp); });
    return record;
}

QString followUpListLine(const QString& note)
{
    QString line = note;
    // The pair goes first so that it becomes one space; the loop alone would turn it into two.
    line.replace(u"\r\n"_s, u" "_s);
    for (QChar& c : line) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return line;
}

void showFollowUpPartner(platform::ComboBox* combo, qint64 idEntidade)
{
    const int index = idEntidade > 0 ? combo->findData(QVariant::fromValue(idEntidade)) : -1;
    if (index >= 0) {
        combo->setCurrentIndex(index);
        return;
    }
    QString name;
    if (idEntidade > 0) {
        (void)common::attempt(u"Não foi possível ler o participante."_s,
            [&] { name = common::RETORNA_NOME_ENTIDADE(common::currentSession().database(), idEntidade, common::kRazaoSocial); });
    }
    // The order matters: clearing the index also clears the edit text, so the name must follow. It
    // also keeps the previously chosen partner from remaining the current entry. An id of 0 ends
    // here with an empty box.
    combo->setCurrentIndex(-1);
    combo->setEditText(name);
}

} // namespace sales
