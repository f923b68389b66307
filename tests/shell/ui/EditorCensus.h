// The editors the program has, found the way it makes them: every window it registers made, and
// in it every button made to store its panel (platform::madeFor(button, ButtonAction::Save)),
// hidden panels included. The every-control walk must reach each of them, whoever lists it.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <map>

class QAbstractButton;
class QWidget;

namespace testing_support {

// An editor by its window and the panel its save stores, as the click path finds it: the nearest
// one around the save holding a box, by its name or its nearest named parent's
// ("Form_PedidoCompras: Frame_AdicionarPedCompra"); the same in every instance of the window,
// whether the panel shows or not.
[[nodiscard]] QString editorOf(const QString& windowName, const QWidget* window, const QAbstractButton* save);

// Every editor of the windows, each window made by `make` (nullptr when it is not made for the
// logged user) and closed again by `close`: editor to the names of its saves.
[[nodiscard]] std::map<QString, QString> editorsOfWindows(
    const QStringList& windows, const std::function<QWidget*(const QString&)>& make, const std::function<void()>& close);

} // namespace testing_support
