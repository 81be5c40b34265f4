#!/usr/bin/env bash
# Checks the Debian packages of build/packages/ (made by tools/package.sh): lintian finds no errors,
# the desktop entry and the metainfo validate, systemd accepts the service, the game unpacked into a
# scratch root plays hands with its files found there, and the server unpacked the same way answers.
set -euo pipefail
cd "$(dirname "$0")/../.."
game_deb=$(ls build/packages/velmora_*.deb)
server_deb=$(ls build/packages/velmora-server_*.deb)
version=$(dpkg-deb -f "$game_deb" Version)
fail() {
  echo "check_packages: $*" >&2
  exit 1
}

root=$(mktemp -d)
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi
  rm -rf "$root"
}
trap cleanup EXIT

echo "== lintian"
# Warnings are printed (the README lists the ones kept and why); an error fails the check.
lintian --fail-on error --tag-display-limit 0 "$game_deb" "$server_deb"

dpkg-deb -x "$game_deb" "$root"
dpkg-deb -x "$server_deb" "$root"

echo "== desktop entry and metainfo"
desktop-file-validate "$root/usr/share/applications/kr.co.quarvel.velmora.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/kr.co.quarvel.velmora.metainfo.xml"

echo "== systemd unit"
# The unit as packaged with its program and option file looked up in the scratch root; systemd only
# warns of an unknown setting, so any message fails the check.
mkdir -p "$root/check"
sed -e "s|/usr/bin/velmora-server|$root/usr/bin/velmora-server|" -e "s|=/etc/velmora-server/|=$root/etc/velmora-server/|" \
  "$root/lib/systemd/system/velmora-server.service" >"$root/check/velmora-server.service"
verify=$(MANPATH="$root/usr/share/man" systemd-analyze verify "$root/check/velmora-server.service" 2>&1) \
  || fail "systemd-analyze verify: $verify"
[ -z "$verify" ] || fail "systemd-analyze verify: $verify"

echo "== the unpacked game"
# Run from inside the scratch root, so nothing of the source tree or a build folder can be found.
[ "$("$root/usr/games/velmora" --version)" = "velmora v $version" ] || fail "the game's version is not $version"
data="$root/home/data"
mkdir -p "$data"
(cd "$root" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 "$root/usr/games/velmora" --headless --offline \
  --data-dir "$data" --room 0 --hands 3 --autoplay call --seed 5 --log "$root/hands.jsonl" 2>"$root/game.err") \
  || { cat "$root/game.err" >&2; fail "the unpacked game did not play its hands"; }
hands=$(grep -c '"ev":"hand_end"' "$root/hands.jsonl" || true)
[ "$hands" = 3 ] || fail "the unpacked game played $hands hands, not 3"
if grep -i "missing\|cannot" "$root/game.err"; then fail "the unpacked game did not find all its files"; fi
[ "$(cd "$root" && "$root/usr/games/velmora-tool" eval As Ks Qs Js 10s 2d 3c | head -c 1)" != "" ] \
  || fail "the unpacked velmora-tool did not answer"

echo "== the unpacked server"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
(cd "$root" && exec "$root/usr/bin/velmora-server" --listen "127.0.0.1:$port" --db "$root/server.sqlite" \
  --config "$root/etc/velmora-server/config.json" 2>"$root/server.err") &
server_pid=$!
for _ in $(seq 100); do
  if curl -s -o /dev/null "http://127.0.0.1:$port/"; then break; fi
  sleep 0.1
done
reply=$(curl -s -X POST -H 'Content-Type: application/json' \
  -d '{"package_name":"kr.co.quarvel.velmora","store":"google"}' "http://127.0.0.1:$port/api/version_check.php")
echo "$reply" | grep -q '"result_code":"200"' || { cat "$root/server.err" >&2; fail "the server answered: $reply"; }
picture=$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$port/api/pictures/icon_velmora.png")
[ "$picture" = 200 ] || fail "the server's promotion picture answered $picture"
[ "$("$root/usr/bin/velmora-server" --version)" = "velmora-server $version" ] || fail "the server's version is not $version"
echo "packages checked: $(basename "$game_deb") $(basename "$server_deb")"
