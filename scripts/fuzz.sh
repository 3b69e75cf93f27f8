#!/usr/bin/env bash
# Fuzzes every reader of outside bytes: builds the fuzz targets with clang's libFuzzer and the
# address and undefined-behaviour sanitizers (into build-fuzz/ beside the build folder), then
# runs each for SECONDS (default 60), starting from its seeds (the shipped files) and its stored
# regressions (fuzz/regressions/<target>/), which run first. Prints one line of figures per
# target; exits 1 when a target found something (the input is in build-fuzz/findings/<target>/).
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#   scripts/fuzz.sh --brief [TARGET...]
#
# --brief is the test command's run: each target a fixed number of runs from random seed 1,
# from its seeds and regressions only, keeping no corpus, so that the same code gives the same
# run on every machine.
#
# $KESTREL_FUZZ_JOBS targets run at once (default 2); $KESTREL_JOBS limits the build's jobs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
brief=0
seconds=60
if [ "${1:-}" = "--brief" ]; then
  brief=1
  shift
elif [ $# -gt 0 ]; then
  seconds="$1"
  shift
fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene prefab navmesh settings push_log rewards_state command_line)
build="${KESTREL_BUILD_DIR:-$root/build}-fuzz"
jobs="${KESTREL_FUZZ_JOBS:-2}"

# The brief run's length per target: a few seconds each on the development machine.
declare -A brief_runs=(
  [scene]=1500 [prefab]=800 [navmesh]=3000 [settings]=20000 [push_log]=20000
  [rewards_state]=3000 [command_line]=300000
)

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 -DKESTREL_FUZZ=ON -DKESTREL_WERROR=ON \
  -DKESTREL_TESTS=OFF -DKESTREL_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz --parallel "${KESTREL_JOBS:-$(nproc)}"

export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
# Inputs go through files; a memory-backed folder keeps that from costing the disk.
if [ -z "${TMPDIR:-}" ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

run() {
  local target="$1"
  local findings="$build/findings/$target"
  rm -rf "$findings"
  mkdir -p "$findings" "$build/logs"
  local inputs
  inputs="$(cat "$build/fuzz/$target.seeds" "$build/fuzz/$target.regressions" | sed '/^$/d' |
    paste -sd, -)"
  local how=(-seed=1 -runs="${brief_runs[$target]}")
  if [ "$brief" = 0 ]; then
    mkdir -p "$build/corpus/$target"
    how=(-max_total_time="$seconds" "$build/corpus/$target")
  fi
  "$build/fuzz/fuzz_$target" "${how[@]}" -timeout=60 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$findings/" ${inputs:+-seed_inputs="$inputs"} \
    >"$build/logs/$target.log" 2>&1 || true
}

for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run "$target" &
done
wait

stat() { sed -n "s/^stat::$1: *//p" "$log" | tail -1; }
found=0
for target in "${targets[@]}"; do
  log="$build/logs/$target.log"
  cov="$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)"
  features="$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)"
  corpus="$(grep -o 'corp: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)"
  findings="$(find "$build/findings/$target" -type f | wc -l)"
  echo "fuzz $target: $(stat number_of_executed_units) runs, $(stat average_exec_per_sec)" \
    "per second, coverage ${cov:-?} edges ${features:-?} features, corpus ${corpus:-?}," \
    "findings $findings"
  if [ "$findings" -gt 0 ] || ! grep -q '^stat::number_of_executed_units' "$log"; then
    found=1
    echo "  see $log and $build/findings/$target/"
  fi
done
exit "$found"
