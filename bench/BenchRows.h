#pragma once

namespace platform {
class Database;
}

namespace bench {

// Fills ENTIDADE and ITEM with count rows each, of the widths real registers have: company
// names, trade names, addresses, e-mails and notes for the partners; long commercial and
// internal descriptions, codes, makers and notes for the items. The same rows every run.
// They cluster as real ones do: thirty surnames make the names (each trade name begins with
// one), and a quarter of the CNPJs are branches of forty roots, the rest head offices
// ("0001").
void addRealisticPartnersAndItems(platform::Database& db, int count);

} // namespace bench
