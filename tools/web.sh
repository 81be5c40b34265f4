#!/usr/bin/env bash
# The game in a browser: builds the WebAssembly game (its libraries are built once from Debian's source
# packages and kept in build/web/deps) and serves the page, its data and the game server's API from one
# origin with velmora-server on 127.0.0.1.
#
#   ./tools/web.sh [--port P]     build, then serve at http://127.0.0.1:P/ (default 8080)
#   ./tools/web.sh --build-only   build the page into build/web/game/site/ and stop
set -euo pipefail
cd "$(dirname "$0")/.."

port=8080
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port=${2:?--port needs a number}; shift 2 ;;
    --port=*) port=${1#--port=}; shift ;;
    --build-only) serve=0; shift ;;
    -h|--help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown argument '$1' (try --help)" >&2; exit 2 ;;
  esac
done
case "$port" in ''|*[!0-9]*) echo "web.sh: --port needs a number, not '$port'" >&2; exit 2 ;; esac

export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4}
bash tools/setup.sh test

# Native parts: the asset generator's pictures and sounds (packed into the page's data) and the server.
cmake --preset release >/dev/null
native_targets=(velmora_assets)
if cmake --build --preset release --target help 2>/dev/null | grep -q '^velmora-server:'; then
  native_targets+=(velmora-server)
fi
cmake --build --preset release --target "${native_targets[@]}"

bash tools/web/deps.sh build/web/deps
source tools/web/env.sh
cmake --preset web >/dev/null
cmake --build --preset web

site=build/web/game/site
cp src/app/web/manifest.*.webmanifest "$site/"
cp build/release/server/promotion/icon_velmora.png "$site/icon-256.png"
# The build's files under names that carry a hash of their contents: the server lets the browser keep
# them for a year, and a new build's page names new files, so it never mixes with an older build's.
# The page learns the names (and the sizes, for its progress bar) from the map written into it.
plain=(velmora.js velmora.wasm velmora.data lobby.js lobby.data table.js table.data sounds.js sounds.data)
hashed=()
map=""
for f in "${plain[@]}"; do
  name="${f%.*}.$(sha256sum "$site/$f" | cut -c1-16).${f##*.}"
  [ -f "$site/$name" ] || cp "$site/$f" "$site/$name"
  hashed+=("$name")
  map+="\"$f\": {\"file\": \"$name\", \"size\": $(stat -c %s "$site/$f")}, "
done
# What earlier builds left under their hashed names goes.
for f in "$site"/*.*.*; do
  base=$(basename "$f" .gz)
  [[ "$base" =~ \.[0-9a-f]{16}\.(js|wasm|data)$ ]] || continue
  printf '%s\n' "${hashed[@]}" | grep -qxF "$base" || rm -f "$f"
done
replace_if_changed() { if cmp -s "$1.new" "$1"; then rm "$1.new"; else mv "$1.new" "$1"; fi; }
sed "s|/\*@BUILD_FILES@\*/{}|{${map%, }}|" src/app/web/index.html > "$site/index.html.new"
replace_if_changed "$site/index.html"
# The installable page: its manifests (one a language), its icon, and the service worker that keeps this
# build for later visits, named after a hash of the build's files so that a new build replaces it.
kept=(index.html "${hashed[@]}" manifest.en.webmanifest manifest.ko.webmanifest icon-256.png)
build_id=$(cd "$site" && cat "${kept[@]}" | sha256sum | cut -c1-16)
kept_list=$(printf "'%s', " "${kept[@]}")
sed -e "s/@BUILD@/$build_id/" -e "s/@FILES@/${kept_list%, }/" src/app/web/sw.js > "$site/sw.js.new"
replace_if_changed "$site/sw.js"

# Precompressed copies for clients that accept gzip (the server sends FILE.gz in place of FILE).
for f in "$site"/index.html "$site"/sw.js "$site"/*.webmanifest "${hashed[@]/#/$site/}"; do
  if [ ! -f "$f.gz" ] || [ "$f" -nt "$f.gz" ]; then gzip -9 -n -k -f "$f"; fi
done
first=(index.html velmora.js velmora.wasm velmora.data)
first_gz=0
for f in index.html "${hashed[@]:0:3}"; do first_gz=$((first_gz + $(stat -c %s "$site/$f.gz"))); done
echo "web.sh: the page is in $site; before the intro it downloads $first_gz bytes compressed" \
  "(${first[*]}), then lobby, table and sounds in the background"
[ -f build/web/game/browser_assets/sizes.txt ] &&
  awk '{ before[$1] += $3; after[$1] += $4 } END { for (p in before) printf "web.sh: pictures and sounds of %-6s %9d bytes as drawn, %9d as sent\n", p, before[p], after[p] }' \
    build/web/game/browser_assets/sizes.txt | LC_ALL=C sort
[ "$serve" = 1 ] || exit 0

server=build/release/server/velmora-server
if [ ! -x "$server" ]; then
  echo "web.sh: velmora-server is not part of this build, so the page cannot be served" >&2
  exit 1
fi
mkdir -p build/web/server
"$server" --listen "127.0.0.1:$port" --db build/web/server/velmora.sqlite --base-path /api/ --static "$site" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' INT TERM
for _ in $(seq 1 100); do
  if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; exit 1; fi
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then break; fi
  sleep 0.1
done
echo "serving at http://127.0.0.1:$port/"
wait "$pid"
