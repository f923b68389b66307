#!/usr/bin/env bash
# Installs what is needed, builds, and starts Quintara on the demo SQLite database.
# The demo configuration file is put beside the program when it is missing; the program
# creates the demo database on its first start.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/packages.sh"
"$root/scripts/build.sh" -DCMAKE_CXX_FLAGS_DEBUG=-g -DQUINTARA_BUILD_BENCHMARKS=ON
bin="$root/build/bin"
# The configuration holds the database password and the credential key: readable by its owner
# only, a file left by an earlier install too (before the key is appended to it).
[ -f "$bin/Quintara_Config.INI" ] || install -m 600 "$root/config/Quintara_Config.demo.INI" "$bin/Quintara_Config.INI"
chmod 600 "$bin/Quintara_Config.INI"
# A demo configuration written before the credential key existed gets the demo key.
if ! grep -q '^\[Credenciais\]' "$bin/Quintara_Config.INI"; then
  sed -n '/^\[Credenciais\]/,$p' "$root/config/Quintara_Config.demo.INI" | { echo; cat; } >> "$bin/Quintara_Config.INI"
fi
exec "$bin/quintara" "$@"
