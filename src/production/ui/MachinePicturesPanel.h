#pragma once

#include <QWidget>

namespace production {

class MachinePicturesFrame;

// The tab "Imagens" of the machines window: the machine's pictures (lstv_PadroesVisuais and
// its editor frame_PadroesVisuais) with the picture box Imagem_Maquina beside them.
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
    MachinePicturesFrame* m_frame;
};

} // namespace production
