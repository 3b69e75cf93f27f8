#!/usr/bin/env bash
# Installs what is missing, builds and starts the game in its window on the menu (the first
# scene of the build list). Arguments go to the game. Where there is no display, or the window
# cannot open, it says so in one line and lets the autopilot play mission 1 headless, telling
# what happens as it plays.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
build="${KESTREL_BUILD_DIR:-$root/build}"
if [ $# -gt 0 ]; then
  exec "$build/kestrelwatch" "$@"
fi
# The autopilot's mission goes to a scratch save: it must not touch the player's progress.
autoplay() {
  local save code=0
  save="$(mktemp -d)"
  "$build/kestrelwatch" --headless --level 1 --autoplay --narrate --seconds 600 \
    --save "$save/progress.db" || code=$?
  rm -rf "$save"
  return "$code"
}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here: the autopilot plays mission 1 headless instead of the window."
  autoplay
  exit
fi
code=0
"$build/kestrelwatch" || code=$?
if [ "$code" -eq 3 ]; then
  echo "The window could not be opened: the autopilot plays mission 1 headless instead."
  autoplay
  exit
fi
exit "$code"
