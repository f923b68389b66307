#pragma once

#include "common/ui/RegisterFrameField.h"

#include <QObject>
#include <QString>

#include <functional>

namespace platform {
class ComboBox;
class Database;
} // namespace platform

namespace fiscal {

// A reference combo of the CFOP window and the identifier behind it. A pick from the list
// takes the picked entry's identifier; emptying the text forgets it (0); typing any other
// text leaves it as it was, so only a pick ever sets one.
class CfopReferenceCombo : public QObject {
    Q_OBJECT
public:
    // textOf gives the combo's text for a stored identifier above 0.
    using TextOf = std::function<QString(platform::Database&, qint64)>;

    CfopReferenceCombo(const QString& objectName, TextOf textOf, QObject* parent);

    [[nodiscard]] platform::ComboBox* combo() const { return m_combo; }
    [[nodiscard]] qint64 id() const { return m_id; }

    // The record column the identifier is written to: 0 when unset, never null. A stored
    // identifier above 0 is shown with its text.
    [[nodiscard]] common::RegisterFrameField field(const QString& column);
    // Refills the list (fill) keeping the text shown and the identifier chosen.
    void refill(const std::function<void(platform::ComboBox&)>& fill);

signals:
    // The identifier was picked, forgotten or loaded.
    void idChanged(qint64 id);

private:
    void setId(qint64 id);

    platform::ComboBox* m_combo;
    TextOf m_textOf;
    qint64 m_id = 0;
};

} // namespace fiscal
