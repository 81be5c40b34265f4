#!/usr/bin/env bash
# Load test of the ranking input with 100,000 ranked players, on loopback, bounded in time.
#   server/bench/ranking_wrk.sh [SECONDS]          (after cmake --build --preset release)
# SQLite: one process pinned to one core; at 4, 16 and 64 connections the version check (no
# database) and then the ranking input, against the same process, and their ratio.
# PostgreSQL (a durable cluster of its own): 1, 2 and 4 processes on cores of their own sharing the
# database, 16 connections each, and the scaling of the total.
set -euo pipefail
seconds=${1:-10}
source "$(dirname "$0")/bench_common.sh"

if [ -z "${VELMORA_BENCH_POSTGRES_ONLY:-}" ]; then
  echo "== SQLite, one process on one core"
  fill "$work/bench.sqlite"
  start_server 2 "$work/bench.sqlite" 16
  for c in 4 16 64; do
    base=$(run_wrk 8,9 "$port" "$c" "$seconds" "$bench/version_check.lua")
    rank=$(run_wrk 8,9 "$port" "$c" "$seconds" "$bench/ranking_input.lua")
    ratio=$(python3 -c "print(round(100 * $(field rps "$rank") / $(field rps "$base")))")
    printf '%3d connections: no database %6s/s p99 %6s ms | ranking input %6s/s p99 %6s ms errors %s | %s %%\n' \
      "$c" "$(field rps "$base")" "$(field p99 "$base")" "$(field rps "$rank")" "$(field p99 "$rank")" \
      "$(field errors "$rank")" "$ratio"
  done
  stop_servers
fi

if [ -z "${VELMORA_TEST_POSTGRES_URL:-}" ]; then
  # A cluster of its own, with the durable settings (fsync on) the server would have in production.
  VELMORA_BENCH_POSTGRES_ONLY=1 VELMORA_PG_DURABLE=1 exec "$repo/server/tests/with_postgres.sh" "$0" "$@"
fi
postgres_scaling "ranking input" "$bench/ranking_input.lua" "$seconds"
