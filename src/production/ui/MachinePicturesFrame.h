#pragma once

#include "common/ui/RegisterFrame.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace production {

// The pictures of one machine (MAQUINAS_EQUIPAMENTOS_IMAGENS), a child register of the
// machine, and the picture box Imagem_Maquina that shows the clicked one. A picture is
// written under the machine its editor was opened for, through savePicture, so an edit
// keeping the path keeps the stored bytes; another machine closes the editor unsaved.
class MachinePicturesFrame : public common::RegisterFrame {
    Q_OBJECT
public:
    explicit MachinePicturesFrame(QWidget* parent = nullptr);

    // Laid out by the window beside the frame.
    [[nodiscard]] QLabel* pictureBox() const { return m_picture; }
    void clearPicture();

protected:
    std::vector<platform::ListRow> listRows() override;
    void ownerMissing() override;
    std::optional<qint64> writeRow(qint64 key, platform::ColumnValues values) override;
    void afterLoad(const platform::RowReader& row) override;
    void afterSave(qint64 key, bool inserted) override;

private:
    void chooseFile();
    void showClickedPicture();

    QLabel* m_picture;
    QLineEdit* m_descricao;
    QLineEdit* m_caminho;
    QPlainTextEdit* m_obs;
};

} // namespace production
