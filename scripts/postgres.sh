#!/usr/bin/env bash
# Starts a throwaway PostgreSQL cluster on loopback for the tests and prints the
# environment that points the tests at it. Usage:
#   eval "$(scripts/postgres.sh start <folder>)"   ...   scripts/postgres.sh stop <folder>
# For the tests that crash their own cluster: `start-again <folder>` starts it once more on its
# port after its processes were ended, and `await <folder>` waits (a minute at most) until it
# takes connections.
set -euo pipefail
action="$1"
folder="$2"
bin="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)"

# The first port from $1 (54329 unless given) on where nothing listens yet.
free_port() {
  local port
  for port in $(seq "${1:-54329}" 54429); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return
    fi
  done
  echo "no free port for PostgreSQL" >&2
  return 1
}

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# The folder's server on the port, waited for until it takes connections.
serve() {
  as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w \
    -o "-c listen_addresses=127.0.0.1 -p $1 -k $folder -c fsync=off -c full_page_writes=off -c max_connections=200" \
    start >/dev/null
}

case "$action" in
  start)
    mkdir -p "$folder"
    [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$folder"
    as_owner "$bin/initdb" -D "$folder/data" -A trust -U postgres >"$folder/initdb.log" 2>&1
    # A port nothing listens on may still be held by a closing connection (a client's own end
    # of an earlier link): the server then cannot bind it, and the next free port is tried.
    port=54328
    started=""
    for attempt in 1 2 3 4 5; do
      port="$(free_port $((port + 1)))"
      if serve "$port"; then
        started=yes
        echo "$port" >"$folder/port"
        break
      fi
    done
    [ -n "$started" ] || { cat "$folder/server.log" >&2; exit 1; }
    echo "export QUINTARA_PG_HOST=127.0.0.1 QUINTARA_PG_PORT=$port QUINTARA_PG_USER=postgres"
    ;;
  start-again)
    serve "$(cat "$folder/port")"
    ;;
  await)
    port="$(cat "$folder/port")"
    until "$bin/pg_isready" -q -h 127.0.0.1 -p "$port" -t 1; do
      [ "$SECONDS" -lt 60 ] || exit 1
      sleep 0.1
    done
    ;;
  stop)
    as_owner "$bin/pg_ctl" -D "$folder/data" -m fast stop >/dev/null 2>&1 || true
    rm -rf "$folder"
    ;;
esac
