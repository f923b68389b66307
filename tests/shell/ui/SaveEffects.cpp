#include "SaveEffects.h"

#include "MouseWork.h"
#include "ValuesOfItsKind.h"
#include "WindowDriver.h"

#include "platform/widgets/BoxCaption.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "platform/widgets/ShownText.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <stdexcept>

namespace testing_support {

using namespace Qt::StringLiterals;

namespace {

// Whether a refusal the save told names the box's caption as asking for a number (a count of
// days its name shows as a due date).
bool namedAsNumber(const QString& caption, const QStringList& refusals)
{
    const QString quoted = u'"' + caption.simplified() + u'"';
    return !caption.isEmpty() && std::any_of(refusals.begin(), refusals.end(), [&quoted](const QString& told) {
        return told.simplified().contains(quoted) && told.contains(u"número"_s);
    });
}

// A valid CNPJ (a head office) or CPF no record of the run holds yet: each new partner is
// another company or person.
QString freshDocument(bool company)
{
    static int issued = 0;
    const QString root = u"9"_s + QString::number(++issued).rightJustified(7, u'0');
    if (company)
        return withCheckDigit(withCheckDigit(root + u"0001"_s, 9), 9);
    return withCheckDigit(withCheckDigit(root + u"5"_s, 11), 11);
}

// What a clerk types into the empty box for a new record: a valid document number where its
// caption asks for one, a key or a time where the box takes one, a date where it takes one, else "1".
QString typedToFill(const QWidget* box, const QStringList& refusals)
{
    const QString caption = platform::captionOf(box).toUpper();
    if (caption.contains(u"CNPJ"_s) || caption.contains(u"CPF"_s))
        return freshDocument(caption.contains(u"CNPJ"_s));
    // An NF-e key or a time where the box takes one (a date is the one below).
    if (const QStringList ofItsKind = valuesOfItsKind(box, QString());
        !ofItsKind.isEmpty() && !QDate::fromString(ofItsKind.front(), u"dd/MM/yyyy"_s).isValid())
        return ofItsKind.front();
    return takesADate(box) && !namedAsNumber(platform::captionOf(box), refusals) ? u"20/03/2025"_s : u"1"_s;
}

// The options a refusal asks the clerk to choose among, one a line ("- Cliente").
QStringList optionsNamed(const QStringList& refusals)
{
    QStringList named;
    for (const QString& told : refusals)
        for (const QString& line : told.split(u'\n')) {
            const QString option = line.trimmed();
            if (option.startsWith(u"- "_s))
                named << option.mid(2).trimmed();
        }
    return named;
}

// Of the check boxes a refusal names as the options to choose among, the first but `except`
// ticked, unless one is already.
void tickAnOptionNamed(QWidget* part, const QWidget* except, const QStringList& refusals)
{
    const QStringList named = optionsNamed(refusals);
    if (named.isEmpty())
        return;
    QList<QCheckBox*> options;
    for (QCheckBox* box : part->findChildren<QCheckBox*>())
        if (box != except && box->isVisible() && box->isEnabled() && named.contains(box->text().remove(u'&').trimmed()))
            options << box;
    if (!options.isEmpty() && std::none_of(options.begin(), options.end(), [](const QCheckBox* box) { return box->isChecked(); }))
        tick(options.first());
}

// The business window holding the part: the one in the main window's area, else its own window.
QWidget* businessWindowOf(QWidget* part)
{
    for (QWidget* w = part; w; w = w->parentWidget())
        if (frameOf(w))
            return w;
    return part->window();
}

// A box beside the button (in the row they share) shows nothing: a supplier chosen only through
// its search, say.
bool besideAnEmptyBox(const QWidget* button)
{
    const QList<QLineEdit*> row = button->parentWidget()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
    return std::any_of(row.begin(), row.end(), [](const QLineEdit* box) { return box->isVisible() && box->text().isEmpty(); });
}

} // namespace

Volatile volatileBetween(const StoredEffect& one, const StoredEffect& other)
{
    Volatile found;
    for (const auto& [group, rows] : other.rows) {
        const auto a = one.rows.find(group);
        if (a == one.rows.end())
            continue;
        if (a->second.size() != rows.size()) {
            found.insert({ group, u"*"_s });
            continue;
        }
        for (qsizetype row = 0; row < rows.size(); ++row)
            for (qsizetype column = 0; column < rows[row].size() && column < a->second[row].size(); ++column)
                if (a->second[row][column] != rows[row][column])
                    found.insert({ group, rows[row][column].section(u'=', 0, 0) });
    }
    return found;
}

QStringList normalized(const StoredEffect& effect, const Volatile& unsteady)
{
    QStringList texts;
    for (const auto& [group, rows] : effect.rows) {
        if (unsteady.count({ group, u"*"_s })) {
            texts << group + u" (rows vary)"_s;
            continue;
        }
        for (const QStringList& row : rows) {
            QStringList values;
            for (const QString& value : row)
                values << (unsteady.count({ group, value.section(u'=', 0, 0) }) ? value.section(u'=', 0, 0) + u"=…"_s : value);
            texts << group + u' ' + values.join(u'|');
        }
    }
    texts.sort();
    return texts;
}

bool storedWhereSavesVary(const StoredEffect& effect, const Volatile& unsteady, const QString& shown)
{
    if (shown.trimmed().isEmpty())
        return false;
    // A time of day reads back with its milliseconds ("10:30:00.000" for "10:30:00").
    const auto sameTime = [&shown](const QString& stored) {
        const QTime time = QTime::fromString(stored, Qt::ISODateWithMs);
        return time.isValid() && (time == QTime::fromString(shown, u"HH:mm:ss"_s) || time == QTime::fromString(shown, u"HH:mm"_s));
    };
    for (const auto& [group, rows] : effect.rows)
        for (const QStringList& row : rows)
            for (const QString& value : row)
                if (unsteady.count({ group, value.section(u'=', 0, 0) }) && (value.section(u'=', 1) == shown || sameTime(value.section(u'=', 1))))
                    return true;
    return false;
}

Saved pressSave(StoredState& stored, QPushButton* save)
{
    Saved saved;
    QuestionsOnScreen questions;
    // Every question of the save answered as a clerk who wants it stored does.
    for (int i = 0; i < 6; ++i)
        questions->answerMessage(platform::DialogAnswer::Yes);
    saved.effect = stored.around([&] {
        try {
            QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
            QApplication::processEvents();
        } catch (const std::logic_error&) {
            saved.unanswered = true;
        }
    });
    saved.told = messageTexts(*questions);
    return saved;
}

bool toldSuccess(const QStringList& told)
{
    // A save that ran says so first, and may then advise (a partner's main address still to
    // register); "não foi salvo" is a refusal.
    const auto notSaved = [](const QString& text) {
        return text.contains(u"não foi salv"_s, Qt::CaseInsensitive) || text.contains(u"não foi possível salvar"_s, Qt::CaseInsensitive);
    };
    if (told.isEmpty())
        return true;
    const QString& first = told.first();
    return (first.contains(u"sucesso"_s, Qt::CaseInsensitive) || first.contains(u"salvo"_s, Qt::CaseInsensitive))
        && std::none_of(told.begin(), told.end(), notSaved);
}

bool refused(const Saved& saved)
{
    return !saved.unanswered && saved.effect.empty() && !toldSuccess(saved.told);
}

QList<QWidget*> controlsOf(QWidget* part)
{
    QList<QWidget*> found;
    for (QWidget* control : part->findChildren<QWidget*>())
        if (changeableByHand(control))
            found << control;
    return found;
}

void fillRequired(QWidget* part, const QWidget* except, const QStringList& refusals)
{
    QuestionsOnScreen questions;
    questions.answerOtherQuestions(kLeavingQuestion, platform::DialogAnswer::No);
    QList<QPointer<QWidget>> held;
    for (QWidget* c : controlsOf(part))
        held << c;
    for (const QPointer<QWidget>& control : held) {
        if (control.isNull() || control == except || !control->isVisible() || !control->isEnabled())
            continue;
        try {
            if (auto* box = qobject_cast<QLineEdit*>(control.data()); box && box->text().isEmpty()) {
                QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
                QTest::keyClicks(box, typedToFill(box, refusals));
            } else if (auto* text = qobject_cast<QAbstractScrollArea*>(control.data());
                       text && (qobject_cast<QPlainTextEdit*>(text) || qobject_cast<QTextEdit*>(text)) && platform::shownText(text).isEmpty()) {
                QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, text->viewport()->rect().center());
                QTest::keyClicks(text, u"1"_s);
            } else if (auto* combo = qobject_cast<platform::ComboBox*>(control.data());
                       combo && combo->currentText().isEmpty() && combo->count() > 0 && !combo->itemText(combo->count() - 1).isEmpty()) {
                pickFromList(combo, combo->itemText(combo->count() - 1));
            } else if (qobject_cast<QPushButton*>(control.data()) && besideAnEmptyBox(control)) {
                // The only button a hand changes a record with is a search.
                (void)changeByHand(businessWindowOf(part), part, control);
            }
        } catch (const std::logic_error&) {
            // A question the walk cannot answer: the box is left as it is.
        }
        QApplication::processEvents();
    }
    if (part && part->isVisible())
        tickAnOptionNamed(part, except, refusals);
    if (part && part->isVisible())
        QTest::mouseClick(part, Qt::LeftButton, {}, QPoint(1, 1));
    QApplication::processEvents();
}

} // namespace testing_support
