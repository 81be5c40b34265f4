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
postgres_scaling "mixed load" "$bench/mixed_load.lua" "$seconds"
