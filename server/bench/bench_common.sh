# Shared by the load tests (ranking_wrk.sh, mixed_wrk.sh): server processes pinned to cores, wrk
# runs on other cores, loopback only, every run bounded in time. Sourced, not run.
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bin="$repo/build/release/server"
bench="$repo/server/bench"
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# start_server CORE DB THREADS: one process pinned to CORE; sets $port.
start_server() {
  port=$(free_port)
  taskset -c "$1" "$bin/velmora-server" --listen "127.0.0.1:$port" --db "$2" --threads "$3" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do
    curl -sf -o /dev/null "http://127.0.0.1:$port/readyz" && return 0
    sleep 0.05
  done
  echo "the server on core $1 did not start" >&2
  return 1
}

stop_servers() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  pids=()
}

# run_wrk CORES PORT CONNECTIONS SECONDS SCRIPT: prints wrk's RESULT line.
run_wrk() {
  PLAYERS=100000 taskset -c "$1" wrk -t2 -c"$3" -d"$4s" --timeout 5s -s "$5" "http://127.0.0.1:$2" | grep RESULT
}

field() { sed -n "s/.* $1=\([0-9.]*\).*/\1/p" <<<"$2"; }  # field NAME RESULT-LINE

# fill DB: 100,000 ranked members (member i has the secret "bench-secret-i").
fill() { "$bin/velmora-server-fill" --db "$1" --players 100000 >/dev/null; }

# postgres_processes N CONNECTIONS SECONDS SCRIPT URL: N processes on cores 2.., one wrk each on
# two cores of its own from core 8 on, all at once; prints the total rate and the worst p99.
postgres_processes() {
  local n=$1 conns=$2 seconds=$3 script=$4 url=$5 ports=() outs=() i
  for ((i = 0; i < n; i++)); do
    start_server $((2 + i)) "$url" "$conns"
    ports+=("$port")
  done
  for ((i = 0; i < n; i++)); do
    run_wrk "$((8 + 2 * i)),$((9 + 2 * i))" "${ports[$i]}" "$conns" "$seconds" "$script" >"$work/wrk$i.txt" &
  done
  wait $(jobs -p | tail -n "$n") 2>/dev/null || true
  local total=0 worst=0 errors=0 line
  for ((i = 0; i < n; i++)); do
    line=$(cat "$work/wrk$i.txt")
    total=$(python3 -c "print($total + $(field rps "$line"))")
    worst=$(python3 -c "print(max($worst, $(field p99 "$line")))")
    errors=$((errors + $(field errors "$line")))
  done
  stop_servers
  echo "$total $worst $errors"
}

# postgres_scaling LABEL SCRIPT SECONDS: the database filled, then 1, 2 and 4 processes sharing it,
# 16 connections each, with the total of each and its scaling over one process.
postgres_scaling() {
  local label=$1 script=$2 seconds=$3 first="" n total worst errors
  echo "== PostgreSQL, 1, 2 and 4 processes sharing the database, 16 connections each"
  fill "$VELMORA_TEST_POSTGRES_URL"
  for n in 1 2 4; do
    read -r total worst errors < <(postgres_processes "$n" 16 "$seconds" "$script" "$VELMORA_TEST_POSTGRES_URL")
    first=${first:-$total}
    printf '%d process(es): %s %6.0f/s in total, worst p99 %6s ms, errors %s, scaling x%.2f\n' \
      "$n" "$label" "$total" "$worst" "$errors" "$(python3 -c "print($total / $first)")"
  done
}
