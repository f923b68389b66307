#pragma once

namespace platform {
class Database;
}

namespace testing_support {

// Brings a fresh test database to the whole schema of the program, reference rows included.
void createFullSchema(platform::Database& db);

} // namespace testing_support
