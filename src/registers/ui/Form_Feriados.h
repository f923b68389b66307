#pragma once

#include "common/ui/RegisterFrame.h"

class QLineEdit;

namespace platform {
class ComboBox;
}

namespace registers {

// The fixed holidays (FERIADOS) of the installation: day, month, description and scope.
// Every save and deletion rebuilds the program's holiday calendar, so the working-day
// arithmetic counts the change at once.
class Form_Feriados : public common::RegisterFrame {
    Q_OBJECT
public:
    explicit Form_Feriados(QWidget* parent = nullptr);

protected:
    bool validate() override;
    void afterSave(qint64 key, bool inserted) override;
    void afterDelete(qint64 key) override;

private:
    QLineEdit* addBox(const QString& objectName, const QString& label);
    void reloadCalendar();

    QLineEdit* m_dia;
    QLineEdit* m_mes;
    platform::ComboBox* m_abrangencia;
};

} // namespace registers
