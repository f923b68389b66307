#!/usr/bin/env bash
# Starts a throwaway PostgreSQL cluster on loopback for the tests and prints the
# environment that points the tests at it. Usage:
#   eval "$(scripts/postgres.sh start <folder>)"   ...   scripts/postgres.sh stop <folder>
# For the tests that crash their own cluster: `start-again <folder>` starts it once more on its
# port after its processes were ended, and `await <folder>` waits (a minute at most) until it
# takes connections.
set -euo pipefail
action="$1"
folder="$(realpath -m "$2")"
bin="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)"

# Ports below the range the system hands out to clients' own ends of their links, so that no
# client's link takes a cluster's port while its server is stopped.
first_port=25432
last_port=25631

# Each cluster holds its port, from its start to its stop, by a folder named after the port that
# names the cluster's folder: a cluster whose server a test stops for a while keeps its port from
# every cluster started meanwhile, by any run on the machine. A holder whose cluster folder is gone
# (a run that never stopped it) holds nothing.
held_ports=/tmp/quintara-pg-ports

# Holds the port for this folder's cluster; false when another cluster holds it.
hold_port() {
  local held="$held_ports/$1"
  mkdir -p "$held_ports"
  if ! mkdir "$held" 2>/dev/null; then
    local owner
    owner="$(cat "$held/folder" 2>/dev/null || true)"
    [ -n "$owner" ] && [ ! -d "$owner" ] || return 1
    rm -rf "$held"
    mkdir "$held" 2>/dev/null || return 1
  fi
  echo "$folder" >"$held/folder"
}

release_port() {
  local held="$held_ports/$1"
  [ "$(cat "$held/folder" 2>/dev/null || true)" = "$folder" ] && rm -rf "$held"
  return 0
}

# The first port from $1 on where nothing listens yet, held for this folder's cluster.
free_port() {
  local port
  for port in $(seq "$1" "$last_port"); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && hold_port "$port"; then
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
    -o "-c listen_addresses=127.0.0.1 -p $1 -k $folder -c fsync=off -c full_page_writes=off -c max_connections=${QUINTARA_PG_MAX_CONNECTIONS:-200}" \
    start >/dev/null
}

case "$action" in
  start)
    mkdir -p "$folder"
    [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$folder"
    as_owner "$bin/initdb" -D "$folder/data" -A trust -U postgres >"$folder/initdb.log" 2>&1
    # A port nothing listens on may still be held by a closing connection (a client's own end
    # of an earlier link): the server then cannot bind it, and the next free port is tried.
    port=$((first_port - 1))
    started=""
    for attempt in 1 2 3 4 5; do
      port="$(free_port $((port + 1)))"
      if serve "$port"; then
        started=yes
        echo "$port" >"$folder/port"
        break
      fi
      release_port "$port"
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
    [ -f "$folder/port" ] && release_port "$(cat "$folder/port")"
    rm -rf "$folder"
    ;;
esac
