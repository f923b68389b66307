#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

namespace testing_support {

// The copy the NF-e run leaves on the desktop goes to a desktop of the test's own.
class OwnDesktop {
public:
    OwnDesktop()
        : m_realHome(qgetenv("HOME"))
    {
        qputenv("HOME", m_home.path().toUtf8());
        QDir(m_home.path()).mkpath(QStringLiteral("Desktop"));
    }
    ~OwnDesktop() { qputenv("HOME", m_realHome); }
    OwnDesktop(const OwnDesktop&) = delete;
    OwnDesktop& operator=(const OwnDesktop&) = delete;

private:
    QTemporaryDir m_home;
    QByteArray m_realHome;
};

} // namespace testing_support
