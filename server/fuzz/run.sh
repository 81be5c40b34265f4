#!/usr/bin/env bash
# Builds the request-reading fuzz target with clang's libFuzzer (+ ASan and UBSan) and runs it.
#   server/fuzz/run.sh [SECONDS]   (default 15; the build lands in build/server-fuzz/)
set -euo pipefail
seconds=${1:-15}
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
out="$repo/build/server-fuzz"
mkdir -p "$out/corpus"

cxx=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$cxx" ]; then
  echo "server fuzz: clang++ is not installed (tools/setup.sh installs clang and libfuzzer-14-dev)" >&2
  exit 1
fi

src="$repo/server/src"
# Every server source but the ones that speak HTTP or start the process: a new storage or packet file is
# taken up without a list to keep.
sources=("$here/fuzz_requests.cpp" "$repo/src/core/money.cpp" "$repo"/src/protocol/*.cpp)
for f in "$src"/*.cpp; do
  case "$(basename "$f")" in
    main.cpp | http_server.cpp | request_front.cpp | site_pages.cpp | static_files.cpp | embedded_server.cpp) ;;
    *) sources+=("$f") ;;
  esac
done
binary="$out/fuzz_requests"
rebuild=0
[ -x "$binary" ] || rebuild=1
for f in "${sources[@]}" "$src"/*.hpp "$repo"/src/protocol/*.hpp; do
  [ "$f" -nt "$binary" ] && rebuild=1
done
if [ "$rebuild" -eq 1 ]; then
  echo "server fuzz: building $binary" >&2
  "$cxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$src" -I"$repo/src" $(pkg-config --cflags libpq) "${sources[@]}" -o "$binary" -lsqlite3 $(pkg-config --libs libpq) -pthread
fi

# Seeds: one packet of every endpoint, the first byte choosing the endpoint.
seed() { printf "\\$(printf '%03o' "$1")%s" "$2" > "$out/corpus/seed_$1"; }
seed 0 '{"package_name":"kr.co.quarvel.velmora","adult_check":"0","global_check":"0","store":"google"}'
seed 1 '{"package_name":"kr.co.quarvel.velmora","store":"google"}'
seed 2 '{"store":"google","package_name":"p","user_id":"fuzz"}'
seed 3 '{"store":"google","package_name":"p","user_id":"fuzz","recommend_id":"computer:0001"}'
seed 4 '{"user_id":"u","user_name":"n","phone_model":"m","sdk_version":"","game_version":"v 1.2.1","store":"google"}'
seed 195 '{"user_id":"fuzz","score0":1,"score1":2345678901234567890}'
seed 6 '{"user_id":""}'
seed 197 '{"user_id":"fuzz","save_data":"{\"game_money\":\"100\",\"coffer_money\":\"\",\"item\":3}"}'
seed 198 '{"user_id":"fuzz","save_data":"{\"game_money\":\"5\",\"coffer_money\":\"7\",\"item\":0}"}'
seed 199 '{"user_id":"fuzz"}'
# Requests as a connection sends them: a body with its length, one in chunks with a trailer, two back
# to back.
printf 'POST /api/x HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n\r\nhello' > "$out/corpus/seed_http_length"
printf 'POST /api/x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5;e=1\r\nhello\r\n0\r\nT: 1\r\n\r\n' \
  > "$out/corpus/seed_http_chunked"
printf 'GET / HTTP/1.1\r\nExpect: 100-continue\r\n\r\nGET /b HTTP/1.0\n\n' > "$out/corpus/seed_http_two"
# A member report with a field nested 300,000 levels deep, and a backup whose save_data is: the reader
# refuses both before any value is built (built, they would overflow the stack).
deep() { head -c "$1" /dev/zero | tr '\0' '['; head -c "$1" /dev/zero | tr '\0' ']'; }
{ printf '\004{"user_id":"u","user_name":"n","phone_model":"m","sdk_version":"","game_version":"v 1.2.1","store":"google","x":'
  deep 300000; printf '}'; } > "$out/corpus/seed_deep_body"
{ printf '\306{"user_id":"fuzz","save_data":"'; deep 300000; printf '"}'; } > "$out/corpus/seed_deep_save"

# ASan's leak check stays on; the run stops at the first fault and leaves a crash file in $out.
cd "$out"
"$binary" -max_total_time="$seconds" -max_len=1048576 -timeout=10 -print_final_stats=1 corpus 2>&1 |
  grep -E "^Done [0-9]+ runs|stat::number_of_executed_units|stat::average_exec_per_sec|ERROR|SUMMARY|crash-|Test unit" || true
# grep only filters the report; the fuzzer's own status decides.
exit "${PIPESTATUS[0]}"
