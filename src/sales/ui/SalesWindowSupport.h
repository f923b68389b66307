#pragma once

#include "common/Session.h"

#include <QFormLayout>
#include <QLineEdit>

// What the sales windows read of the login and how they lay out a labelled box.
namespace sales::window_support {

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

} // namespace sales::window_support
