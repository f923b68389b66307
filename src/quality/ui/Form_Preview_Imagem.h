#pragma once

#include "platform/widgets/FormBase.h"

class QLabel;

namespace desk {
class WindowRegistry;
}

namespace quality {

// Shows a picture file that another window has just written, stretched to fill the box
// whatever its proportions. One instance, a child of the main window with no menu entry.
class Form_Preview_Imagem : public platform::FormBase {
    Q_OBJECT
public:
    static inline const QString kName = QStringLiteral("Form_Preview_Imagem");

    explicit Form_Preview_Imagem(QWidget* parent = nullptr);

    // Shows and raises the window, loads the picture and maximises the window. A file that
    // cannot be read as a picture gets a message naming it and the box keeps what it showed;
    // an empty path clears the box.
    void Abre_Imagem(const QString& caminho);

    // The viewer's single instance among the caller's windows, shown in front, with the picture.
    static Form_Preview_Imagem* show(QWidget* caller, const QString& caminho,
                                     desk::WindowRegistry* registry = nullptr);

    // Opens at a readable size before it is maximised.
    [[nodiscard]] QSize sizeHint() const override { return {800, 600}; }

private:
    QLabel* m_picture;
};

} // namespace quality
