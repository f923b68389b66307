#include "ValuesOfItsKind.h"

#include "platform/widgets/BoxCaption.h"

#include "common/Session.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <QWidget>

namespace testing_support {

using namespace Qt::StringLiterals;

namespace {

const QString kDateFormat = u"dd/MM/yyyy"_s;

// Whether the box takes a time of day ("Hr. Emissão"), by its name.
bool takesATime(const QWidget* box)
{
    // "txt_HrEmissao", never a count of hours ("txt_HorasTotaisParada").
    static const QRegularExpression time(u"_(Hr|Hora)(?!s)"_s);
    return time.match(box->objectName()).hasMatch();
}

// Whether the box takes an NF-e access key, by its name or its caption.
bool takesAnAccessKey(const QWidget* box)
{
    const QString named = (box->objectName() + u' ' + platform::captionOf(box)).toUpper();
    return named.contains(u"CHAVE"_s) && (named.contains(u"NF"_s) || named.contains(u"NOTA"_s));
}

// The key with another number of its own (its last eight digits before the check digit), its
// check digit worked out again.
QString anotherAccessKey(const QString& key)
{
    const qint64 code = key.mid(35, 8).toLongLong();
    return withCheckDigit(key.left(35) + QString::number((code + 1) % 100000000).rightJustified(8, u'0'), 9);
}

} // namespace

bool takesADate(const QWidget* box)
{
    const QString name = box->objectName().toLower();
    static const QRegularExpression dateCaption(u"^(data|dt)\\b"_s, QRegularExpression::CaseInsensitiveOption);
    return name.contains(u"data"_s) || name.contains(u"dt"_s) || name.contains(u"prazo"_s) || name.contains(u"venc"_s)
        || name.contains(u"emissao"_s) || dateCaption.match(platform::captionOf(box)).hasMatch();
}

QString withCheckDigit(const QString& digits, int lastWeight)
{
    int sum = 0;
    int weight = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += digits.at(i).digitValue() * weight;
        weight = weight == lastWeight ? 2 : weight + 1;
    }
    const int rest = sum % 11;
    return digits + QString::number(rest < 2 ? 0 : 11 - rest);
}

QString freshAccessKey()
{
    static int issued = 0;
    // São Paulo, March 2025, a valid CNPJ, model 55, series 1, the number, normal issue, its code.
    const QString number = QString::number(++issued).rightJustified(9, u'0');
    return withCheckDigit(u"352503"_s + u"11222333000181"_s + u"55"_s + u"001"_s + number + u"1"_s + u"7"_s + number.right(7), 9);
}

QStringList valuesOfItsKind(const QWidget* box, const QString& shown)
{
    static const QRegularExpression digits44(u"^[0-9]{44}$"_s);
    if (const QDate date = QDate::fromString(shown, kDateFormat); date.isValid())
        return { date.addDays(-1).toString(kDateFormat), date.addDays(1).toString(kDateFormat) };
    for (const QString& format : { u"HH:mm:ss"_s, u"HH:mm"_s })
        if (const QTime time = QTime::fromString(shown, format); time.isValid())
            return { time.addSecs(time.msecsSinceStartOfDay() >= 60000 ? -60 : 60).toString(format), QTime(10, 30).toString(format) };
    if (digits44.match(shown).hasMatch())
        return { anotherAccessKey(shown) };
    if (!shown.trimmed().isEmpty())
        return {};
    if (takesAnAccessKey(box))
        return { freshAccessKey() };
    if (takesATime(box))
        return { u"10:30"_s };
    if (takesADate(box)) {
        const QDate today = QDate::fromString(common::currentSession().dataServidorText(), kDateFormat);
        return { today.toString(kDateFormat), today.addDays(7).toString(kDateFormat) };
    }
    return {};
}

} // namespace testing_support
