#!/usr/bin/env bash
# Runs a command beside a throw-away PostgreSQL server of its own: a fresh cluster in a temporary
# folder on a free loopback port, named to the command by VELMORA_TEST_POSTGRES_URL, and stopped and
# removed afterwards whatever the command's outcome.
#   server/tests/with_postgres.sh ctest --preset release
set -euo pipefail

pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$pgbin" ] || [ ! -x "$pgbin/initdb" ]; then
  echo "with_postgres: PostgreSQL is not installed (tools/setup.sh installs it); the PostgreSQL tests are skipped" >&2
  exec "$@"
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/velmora-pg.XXXXXX")
# initdb and postgres refuse to run as root: run them as the postgres user, in a folder it owns.
as_pg() { "$@"; }
if [ "$(id -u)" -eq 0 ]; then
  chown postgres: "$dir"
  as_pg() { runuser -u postgres -- "$@"; }
fi

cleanup() {
  as_pg "$pgbin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
as_pg "$pgbin/initdb" -D "$dir/data" -A trust -U velmora -E UTF8 --no-sync >"$dir/initdb.log" 2>&1 ||
  { cat "$dir/initdb.log" >&2; exit 1; }
# Tests need no durability; VELMORA_PG_DURABLE=1 (the load test) keeps PostgreSQL's own defaults.
durability="-c fsync=off"
[ "${VELMORA_PG_DURABLE:-0}" = 1 ] && durability=""
as_pg "$pgbin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
  -o "-p $port -k $dir -c listen_addresses=127.0.0.1 $durability -c max_connections=300" start >/dev/null ||
  { cat "$dir/server.log" >&2; exit 1; }

export VELMORA_TEST_POSTGRES_URL="postgresql://velmora@127.0.0.1:$port/postgres"
echo "with_postgres: PostgreSQL on 127.0.0.1:$port for this run" >&2
status=0
"$@" || status=$?
exit $status
