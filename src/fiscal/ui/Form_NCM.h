#pragma once

#include "common/ui/RegisterFrame.h"

#include <array>

class QGroupBox;
class QLineEdit;

namespace fiscal {

// "  NCM": the Mercosur nomenclature codes (NCM) items refer to, shared by every company,
// with their description, alias and rates. Rates are typed with "," or "." as the decimal
// mark; a box that holds no rate is refused, naming the box. The five rates the frame does
// not show are never written by an edit, so they keep their values; a new code gets 0 in
// them. A search selects the first row showing the text, which then is the current row
// "EXCLUIR" acts on. Deletion marks the code EXCLUIDO.
class Form_NCM : public common::RegisterFrame {
    Q_OBJECT
public:
    explicit Form_NCM(QWidget* parent = nullptr);

protected:
    void prepareNew() override;
    void addColumns(platform::ColumnValues& values, bool inserting) override;
    void afterLoad(const platform::RowReader& row) override;

private:
    QLineEdit* addRateBox(const QString& column, const QString& objectName, const QString& caption);
    void clearHiddenRates();
    void cmd_PESQUISAR_Click();
    void cmd_Confirma_Pesquisa_Click();
    void cmd_Voltar_Pesquisa_Click();

    struct HiddenRate {
        QString column;
        QLineEdit* box;
    };
    std::array<HiddenRate, 5> m_hiddenRates{};
    QGroupBox* m_searchFrame;
    QLineEdit* m_search;
};

} // namespace fiscal
