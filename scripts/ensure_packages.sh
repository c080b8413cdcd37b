#!/usr/bin/env bash
# ensure_packages PKG...: installs the Debian packages that are missing, when run as root; otherwise prints the
# apt-get line to run and fails.
ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Run as root:"
    echo "  apt-get install -y ${missing[*]}"
    return 1
  fi
  echo "Installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

BUILD_PACKAGES=(cmake make g++ pkg-config nlohmann-json3-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libcurl4-openssl-dev libzip-dev zlib1g-dev libssl-dev fonts-dejavu-core)
TEST_PACKAGES=(libgtest-dev libgmock-dev python3 xvfb xdotool openbox x11-utils minisign nginx)
BENCH_PACKAGES=(libbenchmark-dev python3 nginx minisign libsqlite3-dev time)
FUZZ_PACKAGES=(clang libclang-rt-dev)
