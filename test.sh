#!/usr/bin/env bash
# Builds and runs every test: the unit tests, the scenarios and the start-up refusals, then the same again under
# ThreadSanitizer and under AddressSanitizer with UBSan (with the float-to-integer checks GCC leaves out of it).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/ensure_packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

jobs=$(nproc 2>/dev/null || echo 2)
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DMODSHELF_TESTS=ON -DMODSHELF_WERROR=$werror "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

echo "== build and tests"
run_suite build
echo "== ThreadSanitizer"
TSAN_OPTIONS="halt_on_error=1" run_suite build-tsan -DMODSHELF_SANITIZE=thread -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== AddressSanitizer and UBSan"
ASAN_OPTIONS="detect_leaks=1" LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" UBSAN_OPTIONS="print_stacktrace=1" \
  run_suite build-asan -DMODSHELF_SANITIZE=address,undefined,float-cast-overflow
