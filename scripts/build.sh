#!/usr/bin/env bash
# Configures and builds into build/ (or $KESTREL_BUILD_DIR) with $KESTREL_JOBS parallel jobs
# (default: all processors). Extra arguments go to cmake.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KESTREL_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${KESTREL_BUILD_TYPE:-RelWithDebInfo}" "$@"
cmake --build "$build" --parallel "${KESTREL_JOBS:-$(nproc)}"
