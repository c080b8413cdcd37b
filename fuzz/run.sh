#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs every one of them (or those named) for SECONDS
# each (default 60), side by side, one core each. Usage: fuzz/run.sh [SECONDS] [NAME...], NAME as in
# fuzz/NAME_fuzz.cpp. Each target's corpus grows in build-fuzz/corpus/NAME, seeded from the folders listed in
# fuzz/NAME.seeds (one per line, from the top of the repo) and fed fuzz/NAME.dict when there is one; its output
# goes to build-fuzz/logs/NAME.log. An input that makes a target fail is written to build-fuzz/artifacts/ and the
# script exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure_packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
seconds=${1:-60}
shift || true
# JOBS limits the build on a shared machine.
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for source in fuzz/*_fuzz.cpp; do
    name=$(basename "$source" .cpp)
    names+=("${name%_fuzz}")
  done
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DMODSHELF_FUZZ=ON -DMODSHELF_TESTS=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target "${names[@]/%/_fuzz}"

mkdir -p build-fuzz/artifacts build-fuzz/logs
pids=()
for name in "${names[@]}"; do
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  args=(-max_total_time="$seconds" -artifact_prefix="build-fuzz/artifacts/$name-" -print_final_stats=1)
  [ -f "fuzz/$name.dict" ] && args+=(-dict="fuzz/$name.dict")
  seeds=()
  if [ -f "fuzz/$name.seeds" ]; then
    while read -r folder; do
      [ -n "$folder" ] && seeds+=("$folder")
    done <"fuzz/$name.seeds"
  fi
  "build-fuzz/fuzz/${name}_fuzz" "${args[@]}" "$corpus" "${seeds[@]}" >"build-fuzz/logs/$name.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!names[@]}"; do
  if wait "${pids[$i]}"; then
    echo "${names[$i]}: no finding; $(grep -E '^#[0-9]+.*DONE' "build-fuzz/logs/${names[$i]}.log" | tail -1)"
  else
    echo "${names[$i]}: FAILED, see build-fuzz/logs/${names[$i]}.log and build-fuzz/artifacts/"
    status=1
  fi
done
exit $status
