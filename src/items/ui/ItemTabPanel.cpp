/*
 * Defines the panel's virtual destructor, so deleting through an ItemTabPanel pointer destroys the
 * whole tab.
 */
#include "items/ui/ItemTabPanel.h"

namespace items {

ItemTabPanel::~ItemTabPanel() = default;

} // namespace items
