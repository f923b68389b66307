#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class ComboBox;
}

namespace partners {

struct CnpjFillIn;
struct PartnerRecord;

// The controls of one partner in the partner window: identification, registrations,
// contacts, defaults and flags, the hidden account boxes, and the commercial-notes page
// (notesPage(), which the window puts on its tabs). It turns them into a PartnerRecord and
// back; the four combo boxes keep the identifier picked from their lists, and emptying a
// box clears it.
class PartnerRecordFields : public QWidget {
    Q_OBJECT
public:
    explicit PartnerRecordFields(QWidget* parent = nullptr);

    [[nodiscard]] QWidget* notesPage() const { return m_notesPage; }
    [[nodiscard]] QLineEdit* cnpjBox() const { return m_cnpj; }
    [[nodiscard]] QString ie() const;

    // Fills the segment, tax-regime, payment-term and carrier lists; every list that cannot
    // be read is named in one message.
    void loadCombos();
    // The carriers again, so suppliers saved or deleted meanwhile are offered or gone.
    void reloadCarriers();

    // While adding, every change of "Razão Social" is copied into "Nome Fantasia".
    void setCopyNameToTradeName(bool copy) { m_copyName = copy; }
    // The "Telas onde notificar" frame and the notes "CONFIRMAR".
    void setNotesEnabled(bool enabled);

    // Empties every control; a new partner is an ICMS contributor.
    void clear();
    // Shows a stored partner; identifiers of 0 and empty texts leave their controls as the
    // clearing left them.
    void showRecord(const PartnerRecord& record);
    // The partner as typed, or nothing (and *problem says why) when a box holds what its
    // column cannot take (readPartnerTexts); the three checks of the save are the window's.
    [[nodiscard]] std::optional<PartnerRecord> record(QString* problem) const;
    // The save's three checks on what is typed; empty when they pass.
    [[nodiscard]] QString saveProblem() const;

    // The registry's answer for the CNPJ, over what was typed.
    void applyRegistry(const CnpjFillIn& fill);

    // The accounts picked in the account search (credit, debit).
    void RECEBE_ID_PESQUISA_PLANO_CONTAS(qint64 ID_BUSCA_PLANO_CONTAS);
    void RECEBE_ID_PESQUISA_PLANO_CONTAS_DEBITO(qint64 ID_BUSCA_PLANO_CONTAS);

signals:
    void saveNotesClicked();

private:
    QLineEdit* box(const QString& objectName);
    platform::ComboBox* combo(const QString& objectName);
    void keepId(platform::ComboBox* combo, qint64* id);
    void txt_RazaoSocial_Change(const QString& text);

    bool m_copyName = false;
    qint64 m_ID_SEGMENTO = 0;
    qint64 m_ID_CRT = 0;
    qint64 m_ID_FORMA_PGTO = 0;
    qint64 m_ID_TRANSP = 0;
    qint64 m_ID_CONTA_CREDITO = 0;
    qint64 m_ID_CONTA_DEBITO = 0;

    QLineEdit* m_cnpj;
    QLineEdit* m_razaoSocial;
    QLineEdit* m_fantasia;
    QCheckBox* m_cliente;
    QCheckBox* m_fornecedor;
    QCheckBox* m_colaborador;
    platform::ComboBox* m_segmento;
    QLineEdit* m_ie;
    QLineEdit* m_iest;
    QLineEdit* m_im;
    QLineEdit* m_suframa;
    QLineEdit* m_cnae;
    QLineEdit* m_dtAbertura;
    platform::ComboBox* m_regTributario;
    QLineEdit* m_site;
    QLineEdit* m_emailNfe;
    QLineEdit* m_emailPrincipal;
    QLineEdit* m_telefone;
    QLineEdit* m_fax;
    QLineEdit* m_obs;
    QLineEdit* m_limite;
    platform::ComboBox* m_formaPgto;
    platform::ComboBox* m_transportadora;
    QLineEdit* m_comissao;
    QCheckBox* m_marketplace;
    QCheckBox* m_contribuinte;
    QCheckBox* m_bloquear;
    QLineEdit* m_contaCredito;
    QLineEdit* m_contaDebito;

    QWidget* m_notesPage;
    QPlainTextEdit* m_obsComerciais;
    QGroupBox* m_ondeMostrar;
    QCheckBox* m_orcamento;
    QCheckBox* m_pedidoVenda;
    QCheckBox* m_faturamento;
    QPushButton* m_salvarObs;
};

} // namespace partners
