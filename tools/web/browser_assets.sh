#!/usr/bin/env bash
# The browser's copy of the generated pictures and sounds, in the packages the page downloads one
# after another: "boot" (what the intro shows, downloaded before the game starts), then "lobby" (the
# lobby's pictures, the card designs, the portraits and the house advertisements), "table" (the play
# table's) and "sounds", fetched in the background while the intro shows.
#
#   browser_assets.sh GENERATED_DIR OUT_DIR
#
# The atlases are reduced to a palette of at most 256 colours with their transparency (pngquant,
# dithered; a sheet it cannot hold at that quality stays as it is), the sounds re-encoded at
# 22,050 Hz and a lower Vorbis quality (sox). OUT_DIR/<package>/ mirrors GENERATED_DIR's layout;
# OUT_DIR/sizes.txt lists every file's bytes before and after.
set -euo pipefail
gen=${1:?usage: browser_assets.sh GENERATED_DIR OUT_DIR}
out=${2:?usage: browser_assets.sh GENERATED_DIR OUT_DIR}
for tool in pngquant sox; do
  command -v "$tool" >/dev/null || { echo "browser_assets.sh: $tool is missing (tools/setup.sh test installs it)" >&2; exit 1; }
done

package_of() {
  case "$1" in
    atlases/ui.*|atlases/ui_intro.*|Texture/*) echo boot ;;
    atlases/ui_table.*) echo table ;;
    atlases/*) echo lobby ;;
    Audio/*) echo sounds ;;
    *) echo none ;;
  esac
}

rm -rf "$out.new"
mkdir -p "$out.new"
sizes="$out.new/sizes.txt"
(cd "$gen" && find atlases Texture Audio -type f \( -name '*.png' -o -name '*.json' -o -name '*.ogg' \) | LC_ALL=C sort) |
while read -r rel; do
  pkg=$(package_of "$rel")
  [ "$pkg" = none ] && continue
  dest="$out.new/$pkg/$rel"
  mkdir -p "$(dirname "$dest")"
  case "$rel" in
    *.png)
      # Exit 98/99: the result would be larger or below the quality; the PNG is kept as drawn.
      pngquant --quality=70-95 --speed 3 --strip --skip-if-larger --output "$dest" -- "$gen/$rel" 2>/dev/null ||
        cp "$gen/$rel" "$dest" ;;
    *.ogg)
      sox "$gen/$rel" -r 22050 -C 0 "$dest" 2>/dev/null || cp "$gen/$rel" "$dest"
      [ "$(stat -c %s "$dest")" -lt "$(stat -c %s "$gen/$rel")" ] || cp "$gen/$rel" "$dest" ;;
    *) cp "$gen/$rel" "$dest" ;;
  esac
  echo "$pkg $rel $(stat -c %s "$gen/$rel") $(stat -c %s "$dest")" >> "$sizes"
done
rm -rf "$out"
mv "$out.new" "$out"
awk '{ before[$1] += $3; after[$1] += $4 } END { for (p in before) printf "browser_assets.sh: %-6s %9d -> %9d bytes\n", p, before[p], after[p] }' \
  "$out/sizes.txt" | LC_ALL=C sort
