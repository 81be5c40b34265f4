#!/usr/bin/env bash
# Soak tests, for anyone to run by hand (they take minutes, so they are not part of tools/test.sh):
#
#   tools/soak/soak.sh hands N [--jobs J] [--cpus LIST] [--builds release,asan]
#       plays N headless hands in each build (release, and the ASan + UBSan build), visits spread
#       over every room, VIP stake and autoplay policy, and checks every hand log and the saved game
#       with check_hand_log.py; any sanitizer report counts as a violation.
#   tools/soak/soak.sh kill N [--jobs J] [--cpus LIST] [--max-wait S]
#       SIGKILLs a playing game N times at random moments and checks the saved game after each kill:
#       the file's integrity, all four records, the money equal to a value the game saved, and a
#       restart seating the player with exactly that money.
#
# Both print one line per violation and a summary, and exit 1 on any violation. Build first:
# cmake --build --preset release (and --preset asan for hands).
set -euo pipefail
cd "$(dirname "$0")/../.."
exec python3 tools/soak/soak.py "$@"
