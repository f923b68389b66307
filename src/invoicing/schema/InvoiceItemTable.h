#pragma once

#include "platform/data/TableDef.h"

#include <initializer_list>

namespace invoicing {

// NOTA_FISCAL_SAIDA_ITENS: one row per line of an outgoing invoice, with every fiscal
// field the electronic invoice asks of an item.
platform::TableDef invoiceItemTable();

// Declares each named column with the given kind and a stored 0 by default, so that
// totals and file writers never meet a missing amount.
void addZeroMoney(platform::TableDef& table, std::initializer_list<const char*> columns);
void addZeroRates(platform::TableDef& table, std::initializer_list<const char*> columns);

} // namespace invoicing
