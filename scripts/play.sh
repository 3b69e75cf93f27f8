#!/usr/bin/env bash
# Installs what is missing, builds and starts the game in its window on the menu (the first
# scene of the build list). Arguments go to the game. Where there is no display it says so and
# runs the headless demo instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
build="${KESTREL_BUILD_DIR:-$root/build}"
if [ $# -gt 0 ]; then
  exec "$build/kestrelwatch" "$@"
fi
demo=(--headless --scene Demo --seconds 5)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here: running the headless demo instead of the window."
  exec "$build/kestrelwatch" "${demo[@]}"
fi
code=0
"$build/kestrelwatch" || code=$?
if [ "$code" -eq 3 ]; then
  echo "The window could not be opened: running the headless demo instead."
  exec "$build/kestrelwatch" "${demo[@]}"
fi
exit "$code"
