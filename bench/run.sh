#!/usr/bin/env bash
# Configures the benchmarks in Release in build-bench, builds them and prints their figures against the baselines
# measured in the same run. Options after the script name go to the benchmark binary (e.g. --benchmark_filter=Scheduler).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure_packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DMODSHELF_BENCH=ON -DMODSHELF_TESTS=OFF >/dev/null
cmake --build build-bench -j "$(nproc 2>/dev/null || echo 2)" --target modshelf_bench
exec bench/compare.sh build-bench/bench/modshelf_bench "$@"
