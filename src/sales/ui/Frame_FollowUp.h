#pragma once

#include "common/DocumentGuard.h"

#include <QWidget>

class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class ComboBox;
class ListView;
} // namespace platform

namespace sales {

// The "Follow-Up" tab of the quotation window: the notes of the quotation it is given, the
// button that adds one and the frame Frame_FollowUp that edits one note at a time. The frame
// writes the note it was opened for, of the quotation it was opened on, whatever is clicked
// meanwhile; the list is locked while the frame is open.
class Frame_FollowUp : public QWidget {
    Q_OBJECT
public:
    explicit Frame_FollowUp(QWidget* parent = nullptr);

    // The quotation whose notes the tab shows (ID_ORCAMENTO_ATUAL); 0 for none (a new
    // header not saved yet). Closes the frame and refills the list.
    void setQuotation(qint64 idOrcamento);
    [[nodiscard]] qint64 quotation() const { return m_idOrcamentoAtual; }

    void CARREGA_LISTVIEW_ORCAMENTOS_FOLLOWUP();
    // Hides the frame without saving, as "VOLTAR".
    void cmd_FecharFollowup_Click();

    [[nodiscard]] qint64 currentFollowUp() const { return m_idFollowUpAtual; }

signals:
    // A note was saved.
    void followUpsChanged();

private:
    QWidget* buildEditor();
    void LIMPA_TEXT_ORCAMENTO_FOLLOWUP();
    void CARREGA_ORCAMENTO_FOLLOWUP_EDITANDO();

    void cmd_AdicionarFollowup_Click();
    void ListV_AdicionarFollowUp_Click();
    void ListV_AdicionarFollowUp_DblClick();
    void cmd_SalvarFollowUp_Click();
    void openEditor();

    platform::ListView* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QFrame* m_frame = nullptr;
    QPlainTextEdit* m_txtFollowUp = nullptr;
    QLineEdit* m_txtDataFollowUp = nullptr;
    QLineEdit* m_txtUsuarioAcesso = nullptr;
    platform::ComboBox* m_cboStatus = nullptr;
    platform::ComboBox* m_cboResponsavel = nullptr;
    QLineEdit* m_txtDtProxContato = nullptr;

    qint64 m_idOrcamentoAtual = 0;
    // ID_ORCAMENTO_FOLLOWUP_ATUAL: the note selected, or the one the open frame writes.
    qint64 m_idFollowUpAtual = 0;
    bool m_editandoFollowUp = false;
    // The quotation the open frame writes its note for.
    qint64 m_idOrcamentoEditando = 0;
    qint64 m_idResponsavelFollowUp = 0;
    common::LoadedRecord m_loaded; // what the frame loaded of the note it edits, for its save to compare
};

} // namespace sales
