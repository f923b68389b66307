#pragma once

#include "platform/widgets/FormBase.h"

class QLineEdit;

namespace platform {
class ListView;
}

namespace quality {

// A small store of PDF files kept whole in the database, shared by every company: pick a file,
// store it under a name, list, export or preview a stored one. No menu entry opens it.
class Form_PDF_PROTOTIPO : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_PDF_PROTOTIPO(QWidget* parent = nullptr);

    void CARREGA_LISTVIEW_DOCS();
    [[nodiscard]] qint64 idDocumentoAtual() const { return m_idDocumento; }

private:
    void ADICIONA_CAMINHO_IMAGEM();
    [[nodiscard]] bool SALVAR_PDF();
    void Exportar_Documento_Direto();
    void Visualizar_PDF_NA_TELA();
    // The stored bytes of the clicked row; nothing when no row was clicked, the row is gone
    // or it holds no bytes.
    [[nodiscard]] std::optional<QByteArray> clickedDocument();

    QLineEdit* m_txtNomeDoc = nullptr;
    QLineEdit* m_txtCaminho = nullptr;
    platform::ListView* m_list = nullptr;
    qint64 m_idDocumento = 0;
};

} // namespace quality
