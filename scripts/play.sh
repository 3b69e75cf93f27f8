#!/usr/bin/env bash
# Installs what is missing, builds and starts the game. Arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
build="${KESTREL_BUILD_DIR:-$root/build}"
if [ $# -eq 0 ]; then
  set -- --headless --scene Demo --seconds 5
fi
exec "$build/kestrelwatch" "$@"
