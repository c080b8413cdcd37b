#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs the rich-text target for SECONDS (default 60).
# Usage: fuzz/run.sh [SECONDS]. The corpus grows in build-fuzz/corpus/RichText; an input that makes the target
# fail is written to build-fuzz/artifacts/ and the script exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=$(nproc 2>/dev/null || echo 2)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DMODSHELF_FUZZ=ON -DMODSHELF_TESTS=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target RichText_fuzz

mkdir -p build-fuzz/corpus/RichText build-fuzz/artifacts
build-fuzz/fuzz/RichText_fuzz -max_total_time="$seconds" -dict=fuzz/RichText.dict \
  -artifact_prefix=build-fuzz/artifacts/ build-fuzz/corpus/RichText
