#pragma once

#include <QMainWindow>

class QMdiArea;

namespace shell {

// The main window: every business window opens inside its MDI area.
class MDI : public QMainWindow {
    Q_OBJECT
public:
    explicit MDI(QWidget* parent = nullptr);
    QMdiArea* area() const { return m_area; }

private:
    QMdiArea* m_area;
};

} // namespace shell
