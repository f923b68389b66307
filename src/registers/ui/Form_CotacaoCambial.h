#pragma once

#include "common/ui/RegisterFrame.h"

class QLineEdit;

namespace platform {
class ComboBox;
}

namespace registers {

// The exchange rates (COTACAO_CAMBIAL): sale and purchase rate of a currency on a date.
// Picking "Dolar" or "Euro" fills in the day's rates from the exchange-rate service.
class Form_CotacaoCambial : public common::RegisterFrame {
    Q_OBJECT
public:
    explicit Form_CotacaoCambial(QWidget* parent = nullptr);

    // Empties the date and rates, then asks the service for the currency's rates of the day
    // and shows them. A currency the service does not know leaves the boxes empty for the user
    // to type; a failed request or an answer without the rates leaves them empty and says so.
    void CARREGAR_DADOS_MOEDA_DIA(const QString& moeda);

protected:
    bool validate() override;
    void prepareNew() override;
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* addBox(const QString& objectName, const QString& label);
    void addRateField(const QString& column, QLineEdit* box);
    void cbo_Moeda_Click(int index);

    platform::ComboBox* m_moeda;
    QLineEdit* m_data;
    QLineEdit* m_venda;
    QLineEdit* m_compra;
    bool m_currenciesLoaded = false;
};

} // namespace registers
