#pragma once

#include "common/IcmsRates.h"
#include "fiscal/IcmsSimulationBoxes.h"
#include "platform/widgets/FormBase.h"

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class ComboBox;
}

namespace fiscal {

// What-if calculator of the ICMS substitution of one sale: the rates of the two states (or
// of the NCM's exception for the destination), the situation the sale falls under and what
// the invoice would come to. Writes no table.
class Form_Aliquotas_Simulacao : public platform::FormBase {
    Q_OBJECT
public:
    // A simulation stores nothing: a close loses no work.
    [[nodiscard]] bool hasUnsavedChanges() const override { return false; }
    explicit Form_Aliquotas_Simulacao(QWidget* parent = nullptr);

    // Runs the ICMS situation rule over the boxes as they stand.
    void DESCOBRIR_ALIQUOTAS_ICMS_SITUACOES();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A "Sim"/"Não" pair in its frame.
    struct YesNo {
        QGroupBox* frame = nullptr;
        QRadioButton* sim = nullptr;
        QRadioButton* nao = nullptr;
    };

    YesNo addYesNo(const QString& frameName, const QString& caption, const QString& optionPrefix, bool simByDefault);
    QLineEdit* addBox(QGridLayout* grid, int row, int column, const QString& objectName, const QString& caption);
    void buildRates(QGridLayout* grid);
    void buildValues(QGridLayout* grid);

    void load();
    void cbo_NCM_Click();
    void cmd_Simuilar_Click();
    void fillRateBoxes();
    [[nodiscard]] IcmsSimulationBoxes readBoxes() const;
    void writeResults(const IcmsSimulationBoxes& boxes);
    void formatAmounts();

    bool m_loaded = false;
    QGridLayout* m_rateGrid = nullptr;
    common::REGISTRO_ALIQUOTAS_ICMS ALIQUOTAS_ICMS_DESTINO;
    common::REGISTRO_ALIQUOTAS_ICMS ALIQUOTAS_ICMS_ORIGEM;
    qint64 ID_NCM_SELECIONADO = 0;

    YesNo m_consumidorFinal;
    YesNo m_contribuinte;
    YesNo m_emitenteSn;
    YesNo m_origemInterna;
    platform::ComboBox* m_estadoOrigem;
    platform::ComboBox* m_estadoDestino;
    platform::ComboBox* m_ncm;
    QCheckBox* m_st;
    QPushButton* m_simular;

    QLineEdit* m_icmsInterno = nullptr;
    QLineEdit* m_aliqInterestadual = nullptr;
    QLineEdit* m_icmsRedBc = nullptr;
    QLineEdit* m_diferencialAliqInter = nullptr;
    QLineEdit* m_icmsDiferimento = nullptr;
    QLineEdit* m_icmsAplicavelSn = nullptr;
    QLineEdit* m_fecp = nullptr;
    QLineEdit* m_icmsSt = nullptr;
    QLineEdit* m_icmsStRedBc = nullptr;
    QLineEdit* m_icmsMva = nullptr;
    QLineEdit* m_icmsMvaAjustada = nullptr;
    QLineEdit* m_icmsMvaAjustada4 = nullptr;

    QLineEdit* m_valorProduto = nullptr;
    QLineEdit* m_aliqIpi = nullptr;
    QLineEdit* m_valorBc = nullptr;
    QLineEdit* m_valorIcms = nullptr;
    QLineEdit* m_valorBcSt = nullptr;
    QLineEdit* m_valorIcmsSt = nullptr;
    QLineEdit* m_valorIpi = nullptr;
    QLineEdit* m_valorFecp = nullptr;
    QLineEdit* m_valorDifal = nullptr;
    QLineEdit* m_valorNfe = nullptr;
    QPlainTextEdit* m_resultado;
};

} // namespace fiscal
