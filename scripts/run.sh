#!/usr/bin/env bash
# Installs what is needed, builds the program and its report definitions (not the tests),
# and starts Quintara on the demo SQLite database. The demo configuration file is put beside
# the program when it is missing; the program creates the demo database on its first start.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/packages.sh"
# The same configuration as scripts/test.sh, so that the tests built later reuse these objects.
"$root/scripts/build.sh" -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DQUINTARA_BUILD_BENCHMARKS=OFF -DQUINTARA_UNITY_BUILD=ON -DQUINTARA_UNITY_BATCH_SIZE=16 -- quintara quintara_report_definitions
bin="$root/build/bin"
config="$bin/Quintara_Config.INI"
# The configuration holds the database password and the credential key: readable by its owner
# only, a file left by an earlier install too.
[ -f "$config" ] || install -m 600 "$root/config/Quintara_Config.demo.INI" "$config"
chmod 600 "$config"
# A demo configuration written before the credential key existed gets the demo key. The demo
# key is published: any other configuration is left alone, its credentials are its own.
if ! grep -q '^\[Credenciais\]' "$config"; then
  if grep -q '^\[Demonstracao\]' "$config"; then
    sed -n '/^\[Credenciais\]/,/^\[/{/^\[Credenciais\]/p;/^\[/!p}' "$root/config/Quintara_Config.demo.INI" | { echo; cat; } >> "$config"
  else
    echo "Quintara_Config.INI has no [Credenciais] Chave: billing agreements holding a credential will not be saved." >&2
    echo "Add one of your own:  printf '\\n[Credenciais]\\nChave=%s\\n' \"\$(head -c 32 /dev/urandom | base64)\" >> $config" >&2
  fi
fi
exec "$bin/quintara" "$@"
