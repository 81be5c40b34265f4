#!/usr/bin/env bash
# Load test of the ranking input with 100,000 ranked players, on loopback, bounded in time:
# SQLite with one server process, PostgreSQL with one and with two processes sharing the database.
#   server/bench/ranking_wrk.sh [SECONDS] [CONNECTIONS]     (after cmake --build --preset release)
# Each server process is pinned to a core of its own, wrk to two others.
set -euo pipefail
seconds=${1:-10}
connections=${2:-16}
repo=$(cd "$(dirname "$0")/../.." && pwd)
bin="$repo/build/release/server"
lua="$repo/server/bench/ranking_input.lua"
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
start_server() {  # core db -> sets $port
  port=$(free_port)
  taskset -c "$1" "$bin/velmora-server" --listen "127.0.0.1:$port" --db "$2" --threads "$connections" \
    >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    curl -s -o /dev/null -XPOST "http://127.0.0.1:$port/api/version_check.php" -d '{"package_name":"","store":""}' && break
    sleep 0.1
  done
}
run_wrk() {  # cores port -> RESULT line
  PLAYERS=100000 taskset -c "$1" wrk -t2 -c"$connections" -d"${seconds}s" -s "$lua" "http://127.0.0.1:$2" | grep RESULT
}

if [ -z "${VELMORA_BENCH_POSTGRES_ONLY:-}" ]; then
  echo "== SQLite, one process"
  "$bin/velmora-server-fill" --db "$work/bench.sqlite" --players 100000
  start_server 2 "$work/bench.sqlite"
  run_wrk 4,5 "$port"
  kill "${pids[-1]}"
fi

if [ -z "${VELMORA_TEST_POSTGRES_URL:-}" ]; then
  # A cluster of its own, with the durable settings (fsync on) the server would have in production.
  VELMORA_BENCH_POSTGRES_ONLY=1 VELMORA_PG_DURABLE=1 exec "$repo/server/tests/with_postgres.sh" "$0" "$@"
fi
url="$VELMORA_TEST_POSTGRES_URL"
echo "== PostgreSQL, one process"
"$bin/velmora-server-fill" --db "$url" --players 100000
start_server 2 "$url"
port1=$port
run_wrk 4,5 "$port1"
echo "== PostgreSQL, two processes sharing the database (one wrk each, at once)"
start_server 3 "$url"
port2=$port
run_wrk 4 "$port1" &
w1=$!
run_wrk 5 "$port2" &
w2=$!
wait $w1 $w2
