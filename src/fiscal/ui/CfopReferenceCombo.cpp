/*
 * Keeps an editable combo's text together with the database identifier behind it. A list pick, an
 * emptied text, the load of an identifier above 0, a clear and a refill all end in setId, so
 * listeners follow them through idChanged alone.
 */
#include "fiscal/ui/CfopReferenceCombo.h"

#include "common/Session.h"
#include "platform/widgets/ComboBox.h"

namespace fiscal {

CfopReferenceCombo::CfopReferenceCombo(const QString& objectName, TextOf textOf, QObject* parent)
    : QObject(parent)
    , m_combo(new platform::ComboBox)
    , m_textOf(std::move(textOf))
{
    m_combo->setObjectName(objectName);
    connect(m_combo, &platform::ComboBox::clicked, this, [this](int index) { setId(m_combo->idAt(index)); });
    connect(m_combo, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            setId(0);
    });
}

void CfopReferenceCombo::setId(qint64 id)
{
    m_id = id;
    // Emitted even when the value is the same as before.
    emit idChanged(id);
}

common::RegisterFrameField CfopReferenceCombo::field(const QString& column)
{
    return { column, [this]() -> QVariant { return m_id > 0 ? m_id : qint64(0); },
        [this](const QVariant& stored) {
            // A null converts to 0 as well, and then neither text nor identifier is touched.
            const qint64 id = stored.toLongLong();
            if (id <= 0)
                return;
            // The text first: setting it must not undo the identifier.
            m_combo->setCurrentText(m_textOf(common::currentSession().database(), id));
            setId(id);
        },
        [this] {
            m_combo->setCurrentIndex(-1);
            m_combo->setCurrentText(QString());
            setId(0);
        },
        {} };
}

void CfopReferenceCombo::refill(const std::function<void(platform::ComboBox&)>& fill)
{
    // Both are saved first, since an emptied text during the fill would reset the identifier to 0.
    const QString text = m_combo->currentText();
    const qint64 id = m_id;
    fill(*m_combo);
    m_combo->setCurrentText(text);
    setId(id);
}

} // namespace fiscal
