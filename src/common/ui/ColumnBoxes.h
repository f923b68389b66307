#pragma once

#include "common/ui/RegisterFrameField.h"

#include <QString>

#include <vector>

class QWidget;

namespace common {

// The boxes of a window built by hand that writes one table, fitted to their columns as the
// register frame fits its fields: a text box takes its column's length as its maximum, and
// problem() refuses, before the window writes anything, a value a column cannot hold exactly
// on both engines, naming the box by its label.
class ColumnBoxes {
public:
    explicit ColumnBoxes(QString table);

    // The box (a one-line or multi-line text box, or an editable combo) edits the column. A
    // one-line box of a decimal column is read as a pt-BR number; a text that is no number
    // is left to the window's own check.
    void add(const QString& column, QWidget* box);

    // Why a box's content cannot be written, naming the box; empty when every box fits.
    [[nodiscard]] QString problem() const;

private:
    QString m_table;
    std::vector<RegisterFrameField> m_fields;
};

// A box of a window with its own checks, held to its text column's length as the register frame
// holds its boxes (a longer text typed or pasted is cut there).
void limitToColumn(QWidget* box, const QString& table, const QString& column);

} // namespace common
