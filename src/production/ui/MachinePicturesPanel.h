#pragma once

#include "common/ui/ColumnBoxes.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace platform {
class ListView;
}

namespace production {

// The tab "Imagens" of the machines window: lstv_PadroesVisuais, the picture box
// Imagem_Maquina and the editor frame_PadroesVisuais. The editor writes the row it opened
// under the machine it was opened for; another machine closes it unsaved.
class MachinePicturesPanel : public QWidget {
    Q_OBJECT
public:
    explicit MachinePicturesPanel(QWidget* parent = nullptr);

    // The machine whose pictures are shown (0: a machine not saved yet); closes the editor
    // unsaved and clears the picture box.
    void setMachine(qint64 idMaquina);
    void closeEditor();
    void clearPicture();

private:
    void CARREGA_LISTVIEW_MAQUINAS_EQUIPAMENTOS_IMAGENS();
    void LIMPA_TEXT_IMAGENS();
    void cmd_AdicionarImagem_Click();
    void cmd_AdicionarCaminho_Click();
    void cmd_SalvarPadraoVisual_Click();
    void lstv_PadroesVisuais_Click();
    void lstv_PadroesVisuais_DblClick();
    void openEditor(qint64 id);

    platform::ListView* m_list;
    QLabel* m_picture;
    QGroupBox* m_editor;
    QLineEdit* m_txtDescricao;
    QLineEdit* m_txtCaminho;
    QPlainTextEdit* m_txtObs;
    common::ColumnBoxes m_boxes { QStringLiteral("MAQUINAS_EQUIPAMENTOS_IMAGENS") };
    qint64 m_idMaquina = 0;
    qint64 m_idEditando = 0; // the picture the editor writes; 0 adds one
};

} // namespace production
