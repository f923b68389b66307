#!/usr/bin/env bash
# Configures build/ and builds into it. Arguments before "--" go to CMake's configure step
# (for instance -DQUINTARA_BUILD_BENCHMARKS=ON); names after it are the targets to build,
# everything when none is named.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_type="${QUINTARA_BUILD_TYPE:-Debug}"
configure=()
targets=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--" ]; then
    shift
    targets=("$@")
    break
  fi
  configure+=("$1")
  shift
done
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "${configure[@]}" >/dev/null
if [ ${#targets[@]} -eq 0 ]; then
  cmake --build "$root/build" -j "$(nproc)"
else
  cmake --build "$root/build" -j "$(nproc)" --target "${targets[@]}"
fi
