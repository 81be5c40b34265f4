#!/usr/bin/env bash
# Load test of a mixed load (mixed_load.lua: the requests of players' starts in their proportions,
# with referrals and backups) over 100,000 players, on loopback, bounded in time.
#   server/bench/mixed_wrk.sh [SECONDS]          (after cmake --build --preset release)
# SQLite: one process pinned to one core, at 16 and 64 connections. PostgreSQL (a durable cluster of
# its own): 1, 2 and 4 processes on cores of their own, 16 connections each.
set -euo pipefail
seconds=${1:-10}
source "$(dirname "$0")/bench_common.sh"

if [ -z "${VELMORA_BENCH_POSTGRES_ONLY:-}" ]; then
  echo "== SQLite, one process on one core"
  fill "$work/bench.sqlite"
  start_server 2 "$work/bench.sqlite" 16
  for c in 16 64; do
    line=$(run_wrk 8,9 "$port" "$c" "$seconds" "$bench/mixed_load.lua")
    printf '%3d connections: mixed load %6s/s p50 %6s ms p99 %6s ms errors %s\n' \
      "$c" "$(field rps "$line")" "$(field p50 "$line")" "$(field p99 "$line")" "$(field errors "$line")"
  done
  stop_servers
fi

if [ -z "${VELMORA_TEST_POSTGRES_URL:-}" ]; then
  VELMORA_BENCH_POSTGRES_ONLY=1 VELMORA_PG_DURABLE=1 exec "$repo/server/tests/with_postgres.sh" "$0" "$@"
fi
echo "== PostgreSQL, 1, 2 and 4 processes sharing the database, 16 connections each"
fill "$VELMORA_TEST_POSTGRES_URL"
first=""
for n in 1 2 4; do
  read -r total worst errors < <(postgres_processes "$n" 16 "$seconds" "$bench/mixed_load.lua" "$VELMORA_TEST_POSTGRES_URL")
  first=${first:-$total}
  printf '%d process(es): mixed load %6.0f/s in total, worst p99 %6s ms, errors %s, scaling x%.2f\n' \
    "$n" "$total" "$worst" "$errors" "$(python3 -c "print($total / $first)")"
done
