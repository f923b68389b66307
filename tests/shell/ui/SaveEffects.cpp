#include "SaveEffects.h"

#include "MouseWork.h"
#include "WindowDriver.h"

#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ScriptedDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <stdexcept>

namespace testing_support {

using namespace Qt::StringLiterals;

namespace {

// Whether the box takes a date, by the name the window gives it (a date, a term, a due day).
bool takesADate(const QWidget* box)
{
    const QString name = box->objectName().toLower();
    return name.contains(u"data"_s) || name.contains(u"dt"_s) || name.contains(u"prazo"_s) || name.contains(u"venc"_s)
        || name.contains(u"emissao"_s);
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
    for (const auto& [group, rows] : effect.rows)
        for (const QStringList& row : rows)
            for (const QString& value : row)
                if (unsteady.count({ group, value.section(u'=', 0, 0) }) && value.section(u'=', 1) == shown)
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
    return std::all_of(told.begin(), told.end(), [](const QString& text) {
        return text.contains(u"sucesso"_s, Qt::CaseInsensitive) || text.contains(u"salvo"_s, Qt::CaseInsensitive);
    });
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

void fillRequired(QWidget* part, const QWidget* except)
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
                QTest::keyClicks(box, takesADate(box) ? u"20/03/2025"_s : u"1"_s);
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
        QTest::mouseClick(part, Qt::LeftButton, {}, QPoint(1, 1));
    QApplication::processEvents();
}

} // namespace testing_support
