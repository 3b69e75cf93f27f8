#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test; then runs the
# whole suite again in a build with the address and undefined-behaviour sanitizers, and last
# each fuzz target briefly with libFuzzer, the same runs every time (scripts/fuzz.sh --brief).
# The tests run under a virtual X display (Xvfb with Mesa's software OpenGL), so the window
# tests draw real frames on machines without a screen or a graphics card. Run as root, it also
# installs the Debian package it builds, plays it headless and removes it. $KESTREL_JOBS limits
# the parallel jobs (default: all processors).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="${KESTREL_BUILD_DIR:-$root/build}"
jobs="${KESTREL_JOBS:-$(nproc)}"
export KESTREL_JOBS="$jobs"
display=(xvfb-run -a -s "-screen 0 1280x720x24")
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

KESTREL_BUILD_DIR="$build" bash "$root/scripts/build.sh" -DKESTREL_WERROR=ON
# As root (CI) the package test also installs the Debian package, plays it and removes it.
if [ "$(id -u)" -eq 0 ]; then export KESTREL_INSTALL_PACKAGE=1; fi
"${display[@]}" ctest --test-dir "$build" --output-on-failure --parallel "$jobs"

KESTREL_BUILD_DIR="$build-sanitize" KESTREL_BUILD_TYPE=Debug bash "$root/scripts/build.sh" \
  -DKESTREL_WERROR=ON -DKESTREL_SANITIZE=ON -DKESTREL_BENCH=OFF
if ! "${display[@]}" ctest --test-dir "$build-sanitize" --output-on-failure --parallel "$jobs" |
  tee "$build-sanitize/ctest.log"; then
  # LeakSanitizer's tracer itself sometimes crashes while it stops a process's threads at exit
  # (Mesa's render threads among them), after every test in the process passed. Only a run with
  # that crash is tried once more, and only its failed tests.
  grep -q "LeakSanitizer has encountered a fatal error" "$build-sanitize/ctest.log" || exit 1
  "${display[@]}" ctest --test-dir "$build-sanitize" --output-on-failure --rerun-failed
fi

KESTREL_BUILD_DIR="$build" bash "$root/scripts/fuzz.sh" --brief
