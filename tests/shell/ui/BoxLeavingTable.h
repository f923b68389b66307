// The leaving table: one row per leaving handler of the program. Each row opens a fresh entry
// of its window up to the box the handler watches, the walk types the row's value into that
// box, leaves it one of the ways and presses the save, and the row checks what was stored and
// what the clerk was told.
#pragma once

#include "BoxLeavingDesk.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace testing_support {

struct LeavingRow {
    // The file and handler, as the report of the change names them.
    const char* handler;
    // The window, as its menu entry names it.
    const char* window;
    // A fresh entry up to the box (and the questions the leaving and the save ask, answered);
    // n tells the entries of the ways apart. False when a step could not be taken.
    std::function<bool(BoxLeavingDesk&, QWidget* window, int n)> enter;
    // The box typed into last, and what is typed.
    const char* box;
    std::function<QString(BoxLeavingDesk&, int n)> typed;
    // The button that saves.
    const char* save;
    // What the save stored and told (the messages since the entry began).
    std::function<void(BoxLeavingDesk&, int n, const QStringList& told)> expect;
};

// The rows of each area; the whole table.
std::vector<LeavingRow> itemAndFiscalRows();
std::vector<LeavingRow> partnerAndFinanceRows();
std::vector<LeavingRow> salesRows();
std::vector<LeavingRow> purchasingRows();
std::vector<LeavingRow> invoiceRows();

// A value typed as it stands.
[[nodiscard]] std::function<QString(BoxLeavingDesk&, int)> typing(const char* text);

// The number of times the text was told.
[[nodiscard]] qsizetype timesTold(const QStringList& told, const QString& text);

} // namespace testing_support
