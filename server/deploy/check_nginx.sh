#!/usr/bin/env bash
# Starts Debian's nginx with velmora-site.conf on loopback, with a throw-away self-signed
# certificate, in front of two velmora-server processes sharing one database, and sends requests
# through it: the API (both processes must answer), the static site with and without gzip, a body
# over the limit, a burst over the rate limit, the pages that stay private.
#   server/deploy/check_nginx.sh [PATH/TO/velmora-server]
# Exit status 0 when every check passes, 1 when one fails, 77 when nginx is not installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=${1:-$here/../../build/release/server/velmora-server}
nginx=$(command -v nginx || true)
[ -z "$nginx" ] && [ -x /usr/sbin/nginx ] && nginx=/usr/sbin/nginx
if [ -z "$nginx" ]; then
  echo "check_nginx: nginx is not installed (tools/setup.sh installs nginx-light); skipped" >&2
  exit 77
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/velmora-nginx.XXXXXX")
pids=()
cleanup() {
  [ -f "$dir/nginx.pid" ] && kill "$(cat "$dir/nginx.pid")" 2>/dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
# nginx's workers may run as another user: they read the site and write their temporary files here.
chmod 755 "$dir"
mkdir -p "$dir/web" "$dir/tmp"
chmod 777 "$dir/tmp"

failures=0
check() {  # description, then a command that must succeed
  local what=$1
  shift
  if "$@"; then
    echo "ok   $what"
  else
    echo "FAIL $what" >&2
    failures=$((failures + 1))
  fi
}
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# Two server processes over one database file.
ports=()
for i in 1 2; do
  port=$(free_port)
  "$exe" --listen "127.0.0.1:$port" --db "$dir/server.sqlite" --threads 16 2>"$dir/server$i.log" &
  pids+=($!)
  ports+=("$port")
done
for port in "${ports[@]}"; do
  for _ in $(seq 300); do
    curl -sf "http://127.0.0.1:$port/healthz" >/dev/null && break
    sleep 0.05
  done
done

# The certificate, the static site and the site file with this run's addresses and paths.
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost \
  -keyout "$dir/key.pem" -out "$dir/cert.pem" >/dev/null 2>&1
for i in $(seq 200); do echo "<p>Velmora Hold'em, line $i of the page that is sent compressed</p>"; done >"$dir/web/index.html"
gzip -9 -k "$dir/web/index.html"
printf '\0asm\1\0\0\0' >"$dir/web/game.wasm"
chmod -R a+rX "$dir/web"
https=$(free_port)
http=$(free_port)
sed -e "s|server 127.0.0.1:8081|server 127.0.0.1:${ports[0]}|" \
    -e "s|server 127.0.0.1:8082|server 127.0.0.1:${ports[1]}|" \
    -e "s|listen 443 ssl http2;|listen 127.0.0.1:$https ssl http2;|" \
    -e "s|listen 80;|listen 127.0.0.1:$http;|" \
    -e "/listen \[::\]/d" \
    -e "s|/etc/ssl/velmora/fullchain.pem|$dir/cert.pem|" \
    -e "s|/etc/ssl/velmora/privkey.pem|$dir/key.pem|" \
    -e "s|root /srv/velmora/web;|root $dir/web;|" \
    "$here/velmora-site.conf" >"$dir/site.conf"
cat >"$dir/nginx.conf" <<CONF
worker_processes 1;
pid $dir/nginx.pid;
error_log $dir/error.log warn;
events { worker_connections 512; }
http {
    access_log $dir/access.log;
    client_body_temp_path $dir/tmp/body;
    proxy_temp_path $dir/tmp/proxy;
    fastcgi_temp_path $dir/tmp/fastcgi;
    uwsgi_temp_path $dir/tmp/uwsgi;
    scgi_temp_path $dir/tmp/scgi;
    include $dir/site.conf;
}
CONF
if ! "$nginx" -p "$dir" -e "$dir/error.log" -c "$dir/nginx.conf" -t >"$dir/test.log" 2>&1; then
  cat "$dir/test.log" >&2
  exit 1
fi
"$nginx" -p "$dir" -e "$dir/error.log" -c "$dir/nginx.conf"
for _ in $(seq 100); do [ -s "$dir/nginx.pid" ] && break; sleep 0.05; done

site="https://127.0.0.1:$https"
c() { curl -sk --max-time 10 "$@"; }
code() { c -o /dev/null -w '%{http_code}' "$@"; }

version='{"package_name":"kr.co.quarvel.velmora","store":"google"}'
member='{"user_id":"nginx-check","user_name":"Check","phone_model":"","sdk_version":"","game_version":"","store":""}'
rank='{"user_id":"nginx-check","score0":0,"score1":123456}'
check "the API answers through TLS" \
  grep -q '"result_code":"200"' <(c "$site/api/version_check.php" -d "$version")
# Round robin sends these to both processes: the member report on one is seen by the other.
for _ in 1 2 3 4; do c "$site/api/version_check.php" -d "$version" >/dev/null; done
check "a member report and a ranking input with its secret, on either process" bash -c '
  m=$(curl -sk "$1/api/velmora/member.php" -H "Authorization: Bearer nginx-secret" -d "$2")
  r1=$(curl -sk "$1/api/velmora/ranking_input.php" -H "Authorization: Bearer nginx-secret" -d "$3")
  r2=$(curl -sk "$1/api/velmora/ranking_input.php" -H "Authorization: Bearer nginx-secret" -d "$3")
  for a in "$m" "$r1" "$r2"; do grep -q "\"result_code\":\"200\"" <<<"$a" || exit 1; done
  grep -q "\"result_msg\":\"ranked\"" <<<"$r1$r2"' _ "$site" "$member" "$rank"
for i in 0 1; do
  check "server process $((i + 1)) answered requests through the site" bash -c '
    n=$(curl -s "http://127.0.0.1:$1/metrics" | awk "/^velmora_requests_total\\{endpoint=\"version_check\"/ {s += \$NF} END {print s + 0}")
    [ "$n" -gt 0 ]' _ "${ports[$i]}"
done

check "the static page goes out pre-compressed to a client that accepts gzip" bash -c '
  h=$(curl -sk -H "Accept-Encoding: gzip" -D - -o "$2/got.gz" "$1/")
  grep -qi "^content-encoding: gzip" <<<"$h" && cmp -s "$2/got.gz" "$2/web/index.html.gz"' _ "$site" "$dir"
check "and plain to one that does not" bash -c '
  h=$(curl -sk -D - -o "$2/got.html" "$1/index.html")
  ! grep -qi "^content-encoding" <<<"$h" && cmp -s "$2/got.html" "$2/web/index.html"' _ "$site" "$dir"
check "the game's code is application/wasm" bash -c '
  curl -sk -D - -o /dev/null "$1/game.wasm" | grep -qi "^content-type: application/wasm"' _ "$site"

head -c 100000 /dev/zero | tr '\0' 'x' >"$dir/big.json"
check "a body over 64 KiB is refused (413) by nginx" test "$(code "$site/api/velmora/game_data_save.php" --data-binary @"$dir/big.json")" = 413
check "plain HTTP is sent to HTTPS" test "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$http/")" = 301
check "the metrics and readiness pages stay private" bash -c '
  [ "$(curl -sk -o /dev/null -w "%{http_code}" "$1/metrics")" = 404 ] &&
  [ "$(curl -sk -o /dev/null -w "%{http_code}" "$1/readyz")" = 404 ] &&
  [ "$(curl -sk -o /dev/null -w "%{http_code}" "$1/healthz")" = 200 ]' _ "$site"

# 300 requests at once from one address: the burst allowance passes, the rest are told to slow down.
urls=()
for _ in $(seq 300); do urls+=(-o /dev/null "$site/api/version_check.php"); done
c --no-progress-meter -Z --parallel-max 30 -w '%{http_code}\n' -d "$version" "${urls[@]}" >"$dir/burst.txt" || true
check "a burst over the rate limit is answered 429 beyond its allowance" bash -c '
  ok=$(grep -c "^200$" "$1"); slow=$(grep -c "^429$" "$1")
  [ "$ok" -ge 100 ] && [ "$slow" -ge 1 ] && [ $((ok + slow)) -eq 300 ]' _ "$dir/burst.txt"

if [ "$failures" -ne 0 ]; then
  echo "check_nginx: $failures check(s) failed; the end of nginx's error log:" >&2
  tail -n 20 "$dir/error.log" >&2
  exit 1
fi
echo "check_nginx: every check passed"
