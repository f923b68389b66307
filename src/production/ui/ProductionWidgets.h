#pragma once

#include "common/ui/RegisterFrameField.h"

#include <QString>
#include <Qt>

#include <functional>
#include <initializer_list>

class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QVBoxLayout;
class QWidget;

namespace platform {
class ComboBox;
class Database;
class ListView;
class RowReader;
enum class ButtonAction;
}

// What the production windows share: the session's database, the list columns and texts, and
// the boxes and buttons of their frames.
namespace production {

[[nodiscard]] platform::Database& database();

// One column; width 0 hides it (the keys and the ids the windows read back).
struct ListColumn {
    QString caption;
    int width = 0;
    Qt::Alignment alignment = {};
};
void addListColumns(platform::ListView* list, std::initializer_list<ListColumn> columns);

// A list cell: a quantity as plain pt-BR text (a date is common::dateTextOrEmpty).
[[nodiscard]] QString quantityText(const platform::RowReader& row, const QString& column);

// The product filter of both windows, "Produto" and its box cbo_Produto at the row's end: the
// live items by description, nothing chosen.
platform::ComboBox* addProductFilter(QWidget* parent, QHBoxLayout* row);

QLineEdit* addBox(QWidget* parent, QFormLayout* form, const QString& name, const QString& label);
platform::ComboBox* addCombo(QWidget* parent, QFormLayout* form, const QString& name, const QString& label);
// The frame's "Observações" box under its fields.
QPlainTextEdit* addNotesBox(QWidget* parent, QVBoxLayout* layout, const QString& name);

// A combo standing for a key: a pick sets the key from lookup (a failure of it is told under
// failure), emptying the text clears it, typing alone keeps it.
void followKey(
    platform::ComboBox* combo, qint64& key, QObject* context, const QString& failure, std::function<qint64(const QString&)> lookup);

// Fields of a register frame that writes through a domain routine reading the boxes itself:
// the frame only empties them. A combo standing for a key empties the key too.
[[nodiscard]] common::RegisterFrameField clearedBox(const QString& column, QLineEdit* box);
[[nodiscard]] common::RegisterFrameField clearedKeyCombo(const QString& column, platform::ComboBox* combo, qint64& key);

// The frame's confirming button and its "cancelar edição" button, at the right.
void addFrameButtons(QWidget* parent, QVBoxLayout* layout, const QString& confirmName, platform::ButtonAction confirmAction,
    const QString& confirmTooltip, const QString& cancelName);

} // namespace production
