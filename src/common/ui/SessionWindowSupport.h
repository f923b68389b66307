#pragma once

#include "common/Session.h"

#include <QFormLayout>
#include <QLineEdit>

// What a business window reads of the login, and how it lays out a labelled box. Each area's
// window_support namespace takes these in, so its windows say database() and empresa().
namespace common::window_support {

inline common::Session& session()
{
    return common::currentSession();
}

inline platform::Database& database()
{
    return session().database();
}

// The logged company, the only one whose rows the windows read and write.
inline qint64 empresa()
{
    return session().login.ID_EMPRESA_LOGADA;
}

inline QLineEdit* addBox(QWidget* parent, QFormLayout* form, const QString& name, const QString& label)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    form->addRow(label, box);
    return box;
}

} // namespace common::window_support
