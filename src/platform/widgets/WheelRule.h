#pragma once

class QApplication;

namespace platform {

// The program's one wheel rule, set on the application so that every window and panel follows
// it: the wheel over a combo box, spin box, date box or slider that does not hold the focus
// scrolls the panel or list under it, changes nothing and gives no focus. A control holding the
// focus keeps Qt's behaviour (the wheel moves its value).
void installWheelRule(QApplication& application);

} // namespace platform
