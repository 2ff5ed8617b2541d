#!/usr/bin/env bash
# Installs what the build needs from Debian's packages (as root) and builds into build/: everything,
# tests, benchmarks' and fuzzers' tools included. With --program, only what building and running the
# application needs, and the application alone; build/ is then configured only when it has no
# configuration yet, since the build itself configures again when a CMakeLists.txt has changed.
set -euo pipefail
cd "$(dirname "$0")/.."

program_packages=(
  cmake ninja-build g++
  qt6-base-dev libgl-dev fonts-dejavu-core
)
test_packages=(
  pkg-config libx11-dev libxcb1-dev
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth x11-apps imagemagick libtiff-tools
  dbus at-spi2-core python3-pyatspi
  clang time
)

updated=false
install_missing() {
  local installed missing=()
  # One query for all, matched in the shell: the run command's second start is meant to cost little.
  # A package that dpkg does not know is missing too.
  installed=$'\n'$(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "$@" 2>/dev/null || true)$'\n'
  for p in "$@"; do
    [[ $installed == *$'\n'"$p ii "$'\n'* ]] || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    if [ "$updated" = false ]; then
      apt-get update -qq
      updated=true
    fi
    apt-get install -y -qq "${missing[@]}"
  fi
}

if [ "${1:-}" = --program ]; then
  install_missing "${program_packages[@]}"
  if [ ! -f build/CMakeCache.txt ] || [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRANTWELL_TESTS=OFF
  fi
  # Ninja runs cmake again by itself first when a CMakeLists.txt has changed.
  exec ninja -C build brantwell
fi

install_missing "${program_packages[@]}" "${test_packages[@]}"
# The sanitizer and fuzzer runtimes of the clang that is installed, whichever version that is.
clang_major=$(clang --version | sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p' | head -n 1)
if [ -z "$clang_major" ]; then
  echo "Could not read clang's version from: $(clang --version | head -n 1)" >&2
  exit 1
fi
install_missing "libclang-rt-${clang_major}-dev"

# The tests are asked for by name: a build folder that the run command configured has them off.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRANTWELL_TESTS=ON
cmake --build build -j "$(nproc)"
