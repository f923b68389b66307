#pragma once

#include "common/DocumentGuard.h"

#include "platform/widgets/FormBase.h"

class QPushButton;

namespace platform {
class ListView;
}

namespace finance {

class BoletoEditTab;

// "Emissão de Boletos": the logged company's bank slips, either as the list or as the
// editing tab of one slip. "ADICIONAR" proposes the next slip number; when the box still
// holds the proposal at "CONFIRMAR" the number is taken again inside the insert's
// transaction, so two workstations never store the same one. The chosen slip can be deleted
// or written as the TX2 file of the outside slip tool.
class Form_EmissaoBoleto : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_EmissaoBoleto(QWidget* parent = nullptr);

    bool Alterando = false;
    [[nodiscard]] qint64 ID_Boleto_Selecionado() const { return m_idBoletoSelecionado; }

    void CARREGA_LISTVIEW_BOLETOS();
    void GERA_NOVO_NOSSO_NUMERO();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void showList(bool list);
    void cmd_NovoRegistro_Click();
    void cmd_Salvar_Click();
    void cmd_FECHAR_Click();
    void cmd_EXCLUIR_Click();
    void cmd_GerarBoleto_Click();
    void listview_Boletos_Click();
    void listview_Boletos_DblClick();
    [[nodiscard]] bool SALVAR_BOLETO();
    [[nodiscard]] bool CARREGA_EMISSAO_BOLETO_EDITANDO();

    // Set in the constructor's body: the key preview watches children as they are made.
    platform::ListView* m_list = nullptr;
    BoletoEditTab* m_tab = nullptr;
    QPushButton* m_salvar = nullptr;
    QPushButton* m_fechar = nullptr;
    qint64 m_idBoletoSelecionado = 0;
    common::LoadedRecord m_loadedSlip; // what the window loaded of the slip it edits, for its save to compare
    QString m_proposto; // the number "ADICIONAR" proposed
    bool m_loaded = false;
};

} // namespace finance
