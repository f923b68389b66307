#pragma once

namespace platform {
class Database;
}

namespace fiscal_test {

// The fiscal tables and views alone, empty, for the seed tests.
void buildFiscalSchema(platform::Database& db);

} // namespace fiscal_test
