#include "common/ui/RegisterFrameField.h"

#include "common/NullableValues.h"
#include "platform/text/DateText.h"
#include "platform/text/Decimal.h"
#include "platform/text/NumberFormat.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace common {

RegisterFrameField textField(const QString& column, QLineEdit* box)
{
    return {column,
            [box]() -> QVariant { return textOrNull(box->text()); },
            [box](const QVariant& stored) { box->setText(stored.toString()); },
            [box] { box->clear(); },
            {}};
}

RegisterFrameField plainTextField(const QString& column, QPlainTextEdit* box)
{
    return {column,
            [box]() -> QVariant { return textOrNull(box->toPlainText()); },
            [box](const QVariant& stored) { box->setPlainText(stored.toString()); },
            [box] { box->clear(); },
            {}};
}

RegisterFrameField decimalField(const QString& column, QLineEdit* box, const QString& mask)
{
    return {column,
            [box]() -> QVariant {
                if (box->text().isEmpty())
                    return {};
                const auto value = platform::parseNumber(box->text());
                return value ? QVariant::fromValue(*value) : QVariant();
            },
            [box, mask](const QVariant& stored) {
                if (const auto value = platform::Decimal::fromVariant(stored))
                    box->setText(platform::formatNumber(*value, mask));
            },
            [box] { box->clear(); },
            [box]() -> QString {
                if (box->text().isEmpty() || platform::parseNumber(box->text()))
                    return {};
                return QStringLiteral("Valor inválido: %1").arg(box->text());
            }};
}

RegisterFrameField dateField(const QString& column, QLineEdit* box)
{
    return {column,
            [box]() -> QVariant {
                if (box->text().isEmpty())
                    return {};
                const auto date = platform::parseDate(box->text());
                return date ? QVariant(*date) : QVariant();
            },
            [box](const QVariant& stored) { box->setText(platform::formatDate(stored.toDate())); },
            [box] { box->clear(); },
            [box]() -> QString {
                if (box->text().isEmpty() || platform::parseDate(box->text()))
                    return {};
                return QStringLiteral("Data inválida: %1").arg(box->text());
            }};
}

RegisterFrameField checkField(const QString& column, QCheckBox* box)
{
    return {column,
            [box]() -> QVariant { return box->isChecked(); },
            [box](const QVariant& stored) { box->setChecked(stored.toBool()); },
            [box] { box->setChecked(false); },
            {}};
}

} // namespace common
