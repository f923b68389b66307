#!/usr/bin/env bash
# Configures and builds the program, the tests and the benchmarks into build/.
# Extra arguments go to CMake's configure step (for instance -DQUINTARA_BUILD_BENCHMARKS=OFF).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_type="${QUINTARA_BUILD_TYPE:-Debug}"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "$@" >/dev/null
cmake --build "$root/build" -j "$(nproc)"
