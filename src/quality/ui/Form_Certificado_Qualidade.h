#pragma once

#include "common/DocumentGuard.h"
#include "platform/widgets/FormBase.h"

class QFrame;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace platform {
class ComboBox;
class ListView;
}

namespace quality {

class CertificateLinesFrame;

// "Emissor de Certificados": the logged company's quality certificates with their test lines.
// A save is one call of the certificate routines; after the first save the panel holds the
// stored certificate, so a further CONFIRMAR updates it. A proposed number still in its box is
// taken afresh when the certificate is stored, and the box then shows the stored number.
// Only the company's live certificates are listed, opened, printed or deleted.
class Form_Certificado_Qualidade : public platform::FormBase {
    Q_OBJECT
public:
    static inline const QString kName = QStringLiteral("Form_Certificado_Qualidade");

    explicit Form_Certificado_Qualidade(QWidget* parent = nullptr);

    // The partner search's pick: the certificate's customer.
    void RECEBE_ID_BUSCA(qint64 idEntidade);

    // The certificate that print and delete act on and the lines belong to; 0 when none.
    [[nodiscard]] qint64 idCertificadoAtual() const { return m_idCertificadoAtual; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildPanel();
    void connectHandlers();

    void LIMPA_TEXT_CERTIFICADOS();
    void CARREGA_LISTVIEW_CERTIFICADO();
    void CARREGAR_CERTIFICADO_EDITANDO();
    bool SALVAR_CERTIFICADO();
    void showStoredCertificate();
    void markCertificateSaved();

    void cmd_NovoRegistro_Click();
    void cmd_Salvar_Certificado_Click();
    void cmd_FecharItem_Click();
    void cmd_EXCLUIR_Click();
    void cmd_Imprimir_Click();
    void cbo_Item_Codigo_Click();
    void cbo_Item_Descricao_Click();
    void lstv_Certificados_Click();
    void lstv_Certificados_DblClick();

    void pickItem(platform::ComboBox* picked, int kind, platform::ComboBox* other, int otherKind);
    void showPanel(bool shown);
    void enableLines(bool enabled);
    // Sets a box's text without taking it for the user's change.
    void setItemTexts(const QString& descricao, const QString& codigo);

    QStackedWidget* m_stack = nullptr;
    platform::ListView* m_list = nullptr;
    QPushButton* m_cmdImprimir = nullptr;
    QPushButton* m_cmdExcluir = nullptr;
    QPushButton* m_cmdNovo = nullptr;

    QFrame* m_panel = nullptr;
    QLineEdit* m_txtNumero = nullptr;
    QLineEdit* m_cboEntidade = nullptr;
    platform::ComboBox* m_cboDescricao = nullptr;
    platform::ComboBox* m_cboCodigo = nullptr;
    QLineEdit* m_txtNotaFiscal = nullptr;
    QLineEdit* m_txtData = nullptr;
    QLineEdit* m_txtQuantidade = nullptr;
    QLineEdit* m_txtPedido = nullptr;
    QLineEdit* m_txtMateriaPrima = nullptr;
    QLineEdit* m_txtTipo = nullptr;
    QLineEdit* m_txtLote = nullptr;
    QLineEdit* m_txtCor = nullptr;
    CertificateLinesFrame* m_lines = nullptr;

    qint64 m_idCertificadoAtual = 0;
    bool m_editandoCertificado = false;
    common::LoadedRecord m_loaded; // what the panel loaded of the certificate it edits
    qint64 m_idCliente = 0;
    qint64 m_idItem = 0;
    // The number proposed by ADICIONAR while the panel holds a new certificate.
    QString m_numeroProposto;
    bool m_placed = false;
};

} // namespace quality
