#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite: rule and window tests,
# and every database test on SQLite and on PostgreSQL (a throwaway cluster on loopback,
# unless QUINTARA_PG_HOST already names a server).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/packages.sh"
# The suite needs no debug information and no benchmarks: both only slow the build down.
"$root/scripts/build.sh" -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DQUINTARA_BUILD_BENCHMARKS=OFF

if [ -z "${QUINTARA_PG_HOST:-}" ]; then
  pg_folder="$(mktemp -d /tmp/quintara-pg.XXXXXX)"
  trap '"$root/scripts/postgres.sh" stop "$pg_folder"' EXIT
  pg_environment="$("$root/scripts/postgres.sh" start "$pg_folder")"
  eval "$pg_environment"
  echo "PostgreSQL for the tests: 127.0.0.1:$QUINTARA_PG_PORT"
fi

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)"
