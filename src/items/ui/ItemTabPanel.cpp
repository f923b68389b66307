#include "items/ui/ItemTabPanel.h"

namespace items {

ItemTabPanel::ItemTabPanel(QWidget* parent)
    : QWidget(parent)
{
}

ItemTabPanel::~ItemTabPanel() = default;

} // namespace items
