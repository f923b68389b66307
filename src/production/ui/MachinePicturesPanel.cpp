/*
 * Sets one machine's picture register beside its picture box and forwards calls to the frame,
 * which holds the owner, the list and the picture.
 */
#include "production/ui/MachinePicturesPanel.h"

#include "production/ui/MachinePicturesFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace production {

MachinePicturesPanel::MachinePicturesPanel(QWidget* parent)
    : QWidget(parent)
    , m_frame(new MachinePicturesFrame(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_frame, 1);
    auto* side = new QVBoxLayout;
    // The frame creates the box, but this layout makes it a child of the panel; the frame goes on
    // drawing into it.
    side->addWidget(m_frame->pictureBox());
    side->addStretch();
    layout->addLayout(side);
}

void MachinePicturesPanel::setMachine(qint64 idMaquina)
{
    // The same machine too: the editor closes and the list is read again.
    m_frame->back();
    m_frame->setOwner(idMaquina);
    m_frame->loadList();
    clearPicture();
}

void MachinePicturesPanel::closeEditor()
{
    m_frame->back();
}

void MachinePicturesPanel::clearPicture()
{
    m_frame->clearPicture();
}

} // namespace production
