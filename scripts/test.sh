#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite: rule and window tests,
# and every database test on SQLite and on PostgreSQL (a throwaway cluster on loopback,
# unless QUINTARA_PG_HOST already names a server).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/packages.sh"
# The suite needs no debug information and no benchmarks: both only slow the build down. Unity
# batches compile each target's sources a few at a time, which halves the build's processor time;
# the options match scripts/run.sh, so either reuses the other's objects.
"$root/scripts/build.sh" -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DQUINTARA_BUILD_BENCHMARKS=OFF -DQUINTARA_UNITY_BUILD=ON -DQUINTARA_UNITY_BATCH_SIZE=16

# The tests' throwaway files and cluster live in memory when there is room: on a disk,
# SQLite's and PostgreSQL's file syncs and file creations take most of the suite's time.
scratch_parent=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ] && [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -gt 2097152 ]; then
  scratch_parent=/dev/shm
fi
test_files="$(mktemp -d "$scratch_parent/quintara-test.XXXXXX")"
pg_folder=""
cleanup() {
  [ -z "$pg_folder" ] || "$root/scripts/postgres.sh" stop "$pg_folder"
  rm -rf "$test_files"
}
trap cleanup EXIT

if [ -z "${QUINTARA_PG_HOST:-}" ]; then
  pg_folder="$(mktemp -d "$scratch_parent/quintara-pg.XXXXXX")"
  pg_environment="$("$root/scripts/postgres.sh" start "$pg_folder")"
  eval "$pg_environment"
  echo "PostgreSQL for the tests: 127.0.0.1:$QUINTARA_PG_PORT"
fi

export QT_QPA_PLATFORM=offscreen
export TMPDIR="$test_files"
# Most of a test's time is spent waiting on its database (round trips, lock waits), not on a
# processor: two tests a core keep the cores busy.
ctest --test-dir "$root/build" --output-on-failure -j "$(( $(nproc) * 2 ))"
