/*
 * Finds or creates the picture window through viewerInstance, then loads a file into its single
 * label, which stretches the pixmap to the window. Callers go through show, which hands the path
 * to Abre_Imagem and gives back null if no viewer of this type came out.
 */
#include "quality/ui/Form_Preview_Imagem.h"

#include "platform/widgets/DialogService.h"
#include "quality/ui/ViewerWindows.h"
#include "common/ui/desk/WindowRegistry.h"

#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace quality {

using namespace Qt::StringLiterals;

Form_Preview_Imagem::Form_Preview_Imagem(QWidget* parent)
    : platform::FormBase(parent)
    , m_picture(new QLabel(this))
{
    setObjectName(kName);
    setWindowTitle(u"Visualizando Imagem"_s);
    m_picture->setObjectName(u"Imagem_Maquina"_s);
    m_picture->setScaledContents(true);
    // The picture's own size must not size the window: the box follows the window.
    m_picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_picture->setMinimumSize(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_picture);
}

void Form_Preview_Imagem::Abre_Imagem(const QString& caminho)
{
    if (caminho.isEmpty()) {
        m_picture->clear();
    } else {
        QImageReader reader(caminho);
        // Turns the picture as its orientation metadata says, so a photo stored sideways with an
        // EXIF rotation shows upright; QImageReader ignores that data unless asked.
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (image.isNull())
            platform::tellError(u"Não foi possível abrir a imagem \"%1\"."_s.arg(caminho));
        else
            m_picture->setPixmap(QPixmap::fromImage(image));
    }
    // Reached on every path, so the window is maximised after a failed read or an empty path too.
    maximiseWindow(this);
}

Form_Preview_Imagem* Form_Preview_Imagem::show(QWidget* caller, const QString& caminho, desk::WindowRegistry* registry)
{
    auto* viewer = qobject_cast<Form_Preview_Imagem*>(viewerInstance(
        caller, kName, [] { return new Form_Preview_Imagem; }, registry ? *registry : desk::windowRegistry(), true));
    if (viewer)
        viewer->Abre_Imagem(caminho);
    return viewer;
}

} // namespace quality
