#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test; then runs the
# whole suite again in a build with the address and undefined-behaviour sanitizers.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="${KESTREL_BUILD_DIR:-$root/build}"
jobs="$(nproc)"

KESTREL_BUILD_DIR="$build" bash "$root/scripts/build.sh" -DKESTREL_WERROR=ON
ctest --test-dir "$build" --output-on-failure --parallel "$jobs"

KESTREL_BUILD_DIR="$build-sanitize" KESTREL_BUILD_TYPE=Debug bash "$root/scripts/build.sh" \
  -DKESTREL_WERROR=ON -DKESTREL_SANITIZE=ON -DKESTREL_BENCH=OFF
ctest --test-dir "$build-sanitize" --output-on-failure --parallel "$jobs"
