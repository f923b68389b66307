// The desk of the leaving tests: a main window with a menu bar and two sub-windows in its area.
#pragma once

#include "platform/widgets/ComboBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

namespace testing_support {

// The first sub-window holds the combo and a box after it, the second a box of its own; the
// desk opens active, the focus in the combo.
struct LeavingDesk {
    QMainWindow main;
    QMenu* menu = nullptr;
    QMdiSubWindow* first = nullptr;
    QMdiSubWindow* second = nullptr;
    platform::ComboBox* combo = nullptr;
    QLineEdit* other = nullptr;
    QLineEdit* elsewhere = nullptr;

    LeavingDesk()
    {
        menu = main.menuBar()->addMenu(QStringLiteral("&Cadastros"));
        menu->addAction(QStringLiteral("Clientes"));
        main.menuBar()->addMenu(QStringLiteral("&Vendas"))->addAction(QStringLiteral("Pedidos"));
        auto* area = new QMdiArea;
        main.setCentralWidget(area);
        auto* window = new QWidget;
        auto* layout = new QVBoxLayout(window);
        combo = new platform::ComboBox(window);
        for (const char* country : { "Brasil", "Argentina", "Chile" })
            combo->addItem(QString::fromLatin1(country), 1);
        combo->setCurrentIndex(-1);
        other = new QLineEdit(window);
        layout->addWidget(combo);
        layout->addWidget(other);
        auto* another = new QWidget;
        elsewhere = new QLineEdit(another);
        (new QVBoxLayout(another))->addWidget(elsewhere);
        first = area->addSubWindow(window);
        second = area->addSubWindow(another);
        main.resize(900, 600);
        first->setGeometry(0, 0, 400, 300);
        second->setGeometry(450, 0, 400, 300);
    }

    // Shown and active, its first sub-window the active one, the focus in the combo.
    [[nodiscard]] bool open()
    {
        main.show();
        QApplication::setActiveWindow(&main);
        if (!QTest::qWaitForWindowActive(&main))
            return false;
        qobject_cast<QMdiArea*>(main.centralWidget())->setActiveSubWindow(first);
        combo->setFocus();
        return combo->hasFocus();
    }

    // The title of the menu on the menu bar, where a hand presses it.
    [[nodiscard]] QPoint menuTitle() const
    {
        return main.menuBar()->mapTo(&main, main.menuBar()->actionGeometry(menu->menuAction()).center());
    }
    void pressMenuTitle(QWindow* on, const QPoint& at) const
    {
        QTest::mousePress(on, Qt::LeftButton, {}, at);
        QTest::mouseRelease(on, Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    [[nodiscard]] bool menuOpen() const
    {
        return QTest::qWaitFor([this] { return menu->isVisible(); }, 1000);
    }
};

} // namespace testing_support
