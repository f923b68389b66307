/*
 * Initialises libsodium at most once and keeps the result, so after a failure every later call
 * throws again.
 */
#include "common/Sodium.h"

#include <sodium.h>

#include <mutex>
#include <stdexcept>

namespace common {

void startSodium()
{
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = sodium_init() >= 0; });
    if (!ready)
        throw std::runtime_error("libsodium could not start");
}

} // namespace common
