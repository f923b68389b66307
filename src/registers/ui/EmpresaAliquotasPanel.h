#pragma once

#include "common/DocumentGuard.h"
#include "common/ui/ColumnBoxes.h"

#include <QFrame>

class QLabel;
class QLineEdit;

namespace registers {

// The company window's panel of the company's own tax rates and logo path (frame_Aliq).
// The company window opens it on the chosen company and locks its company list until the
// panel reports finished(), after "CONFIRMAR" wrote the rates or "VOLTAR".
class EmpresaAliquotasPanel : public QFrame {
    Q_OBJECT
public:
    explicit EmpresaAliquotasPanel(QWidget* parent = nullptr);

    // Loads the company's rates into the boxes and shows the panel. A company that cannot
    // be read leaves the boxes empty and says why.
    void open(qint64 idEmpresa, const QString& razaoSocial);
    [[nodiscard]] qint64 idEmpresa() const { return m_idEmpresa; }

    void LIMPA_TEXT_ALIQUOTAS();
    void CARREGA_ALIQ_EMPRESA();
    // Writes the boxes into the company's row; false, after telling the user, when a box
    // holds no rate or the write failed.
    [[nodiscard]] bool SALVAR_ALIQ_EMPRESA();

signals:
    void finished();

private:
    QLineEdit* addBox(const QString& objectName, const QString& label);
    void cmd_Retorna_Caminho_Imagem_Click();
    void cmd_SalvarCotacao_Click();
    void cmd_Fechar_Click();

    QLabel* m_nomeEmpresa;
    QLineEdit* m_pis;
    QLineEdit* m_cofins;
    QLineEdit* m_pisSt;
    QLineEdit* m_cofinsSt;
    QLineEdit* m_caminhoLogo;
    QLineEdit* m_creditoIcms;
    qint64 m_idEmpresa = 0;
    common::LoadedRecord m_loaded; // what the boxes loaded of the company's rates, for the save to compare
    common::ColumnBoxes m_columns{QStringLiteral("EMPRESAS")};
};

} // namespace registers
