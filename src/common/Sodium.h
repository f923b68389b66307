#pragma once

namespace common {

// Starts libsodium once for the whole program; throws std::runtime_error when it cannot.
void startSodium();

} // namespace common
