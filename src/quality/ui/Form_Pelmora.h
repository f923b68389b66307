#pragma once

#include "platform/widgets/FormBase.h"

class QFrame;
class QGroupBox;

namespace quality {

// Screen mock-up of a maintenance data sheet for industrial valves: a search area with a
// list, and a data-sheet panel, hidden at first, that "ADICIONAR" shows. It reads and writes
// nothing; no other control acts.
class Form_Pelmora : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_Pelmora(QWidget* parent = nullptr);

private:
    QFrame* buildSearchArea();
    QGroupBox* buildDataSheet();
    QWidget* buildFiles();

    QFrame* m_search = nullptr;
    QGroupBox* m_dataSheet = nullptr;
};

} // namespace quality
